// quizzaroo: the game, and the tool commands that work on its data.
#include "apps/quizzaroo/AppOptions.h"
#include "apps/quizzaroo/BankCommand.h"
#include "backends/headless/HeadlessLoop.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Runtime.h"

#ifdef QZ_HAVE_CLI_COMMANDS
#include "apps/cli/SaveCommands.h"
#endif

#include <CLI/CLI.hpp>
#include <cstdio>

namespace {

int RunGame(const AppOptions& options) {
    Engine::Random::InitState(options.seed);
    Engine::Runtime runtime;
    if (!options.headless) {
        std::fprintf(stderr, "quizzaroo: this build has no window yet; running headless.\n");
    }
    Headless::LoopOptions loop;
    loop.maxFrames = options.frames > 0 ? options.frames : 60;
    const uint64_t frames = Headless::RunLoop(runtime, loop);
    std::printf("ran %llu frames (%.2f s of game time)\n", static_cast<unsigned long long>(frames),
                static_cast<double>(runtime.time().time));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Engine::Resources::DiscoverRoot(argc > 0 ? argv[0] : nullptr);

    CLI::App app{"Quizzaroo: a racing quiz game"};
    app.set_version_flag("--version", std::string("quizzaroo ") + QZ_VERSION);
    AppOptions options;
    app.add_flag("--headless", options.headless, "Run without a window, with a fixed frame step");
    app.add_option("--frames", options.frames, "Stop after N frames (0: until the game quits)");
    app.add_option("--seed", options.seed, "Seed of the engine's random source");
    app.add_option("--data-dir", options.dataDir, "Folder of saves and events (default $XDG_DATA_HOME/quizzaroo)");
    app.require_subcommand(0, 1);

    AddBankCommands(app);
#ifdef QZ_HAVE_CLI_COMMANDS
    AddSaveCommands(app, [&options] { return ResolveDataDir(options); });
#endif

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (!app.get_subcommands().empty()) return 0; // a tool command ran in its callback
    return RunGame(options);
}
