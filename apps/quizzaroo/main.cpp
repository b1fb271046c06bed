// quizzaroo: the game, and the tool commands that work on its data.
#include "apps/quizzaroo/AppOptions.h"
#include "apps/quizzaroo/BankCommand.h"
#include "apps/quizzaroo/HeadlessGame.h"
#ifdef QZ_HAVE_WINDOW
#include "apps/quizzaroo/WindowMode.h"
#include "platform/services/Url.h"
#endif
#include "platform/runtime/Debug.h"
#include "platform/runtime/Resources.h"

#ifdef QZ_HAVE_CLI_COMMANDS
#include "apps/cli/SaveCommands.h"
#endif

#include <CLI/CLI.hpp>
#include <cstdio>

namespace {

#ifdef QZ_HAVE_WINDOW
WindowFlags g_window;

int RunWindowed(const AppOptions& options, const char* argv0) {
    GameSession session(options);
    WindowRun run;
    run.command = LaunchCommand(argv0);
    run.frames = options.frames;
    run.fixedStep = options.autoplay; // the bot plays on the fixed step, as headless
    run.boot = [&session] {
        session.Boot();
        // Store pages and web addresses open in the desktop's browser.
        Engine::Url::SetOpener(Engine::Url::DesktopOpener());
    };
    const int windowCode = RunWindowMode(session.runtime(), g_window, run);
    return windowCode != kWindowOk ? windowCode : session.Finish();
}
#endif

int RunGame(const AppOptions& options, [[maybe_unused]] const char* argv0) {
#ifdef QZ_HAVE_WINDOW
    if (!options.headless) return RunWindowed(options, argv0);
#else
    if (!options.headless) std::fprintf(stderr, "quizzaroo: built without a window; running headless.\n");
#endif
    return RunHeadlessGame(options);
}

} // namespace

int main(int argc, char** argv) {
    Engine::Resources::DiscoverRoot(argc > 0 ? argv[0] : nullptr);

    CLI::App app{"Quizzaroo: a racing quiz game"};
    // The game's options are taken after a tool command too (`save show --data-dir DIR`);
    // the subcommands added below inherit this.
    app.fallthrough();
    app.set_version_flag("--version", std::string("quizzaroo ") + QZ_VERSION);
    AppOptions options;
    app.add_flag("--headless", options.headless, "Run without a window, with a fixed frame step");
    app.add_option("--frames", options.frames, "Stop after N frames (0: until the game quits)");
    app.add_option("--seed", options.seed, "Seed of the engine's random source");
    app.add_option("--data-dir", options.dataDir,
                   "Folder of saves and events (default $XDG_DATA_HOME/quizzaroo)");
    app.add_flag("--autoplay", options.autoplay, "A built-in player plays the races");
    app.add_option("--races", options.races, "Races the built-in player plays (default 1)")
        ->check(CLI::PositiveNumber);
    app.add_option("--accuracy", options.accuracy, "Chance that the built-in player picks the right gate")
        ->check(CLI::Range(0.0f, 1.0f));
    app.add_flag("--json", options.json, "With --autoplay: one JSON object per race");
    app.add_flag("--no-sprint", options.noSprint,
                 "With --autoplay: sprint only when the hold lesson asks for it");
    app.add_option("--level", options.level, "Start from this level, round 0 (the save is changed)")
        ->check(CLI::PositiveNumber);
    app.add_option(
           "--ads", options.ads,
           "Adverts of the local SDK: house (the game's own), never (none ready) or fail (kept in the save)")
        ->check(CLI::IsMember({"house", "never", "fail"}));
    app.require_subcommand(0, 1);

#ifdef QZ_HAVE_WINDOW
    AddWindowFlags(app, g_window);
#endif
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
    return RunGame(options, argc > 0 ? argv[0] : nullptr);
}
