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
#include "progress/UserData.h"
#include "progress/UserStorage.h"

#ifdef QZ_HAVE_CLI_COMMANDS
#include "apps/cli/SaveCommands.h"
#endif

#include <CLI/CLI.hpp>
#include <cstdio>
#include <limits>
#include <string>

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
        // A player in the window is told, in a message box, when progress is not being kept.
        UserStorage::s_showSaveProblems = true;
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
    // The numbers are read as typed and checked after the parse (ReadCount and friends), so
    // that a bad one is named plainly.
    std::string frames, races, accuracy, level;
    app.add_flag("--headless", options.headless, "Run without a window, with a fixed frame step");
    app.add_option("--frames", frames, "Stop after N frames (0: until the game quits)");
    app.add_option("--seed", options.seed, "Seed of the engine's random source");
    app.add_option("--data-dir", options.dataDir,
                   "Folder of saves and events (default $XDG_DATA_HOME/quizzaroo)")
        ->check(
            [](const std::string& dir) {
                return dir.empty() ? std::string("must name a folder (leave it out for the default one)")
                                   : std::string();
            },
            "FOLDER");
    app.add_flag("--in-memory", options.inMemory,
                 "Keep the save in memory for this run: the data folder is neither read nor written");
    app.add_flag("--autoplay", options.autoplay, "A built-in player plays the races");
    app.add_option("--races", races, "Races the built-in player plays (default 1)");
    app.add_option("--accuracy", accuracy, "Chance that the built-in player picks the right gate (0 to 1)");
    app.add_flag("--json", options.json, "With --autoplay: one JSON object per race");
    app.add_flag("--no-sprint", options.noSprint,
                 "With --autoplay: sprint only when the hold lesson asks for it");
    app.add_option("--level", level, "Start from this level, round 0 (the save is changed)");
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

    std::string error;
    const auto given = [&app](const char* name) { return app.count(name) > 0; };
    if (given("--frames")) error = ReadCount("--frames", frames, options.frames);
    if (error.empty() && given("--races"))
        error = ReadWhole("--races", races, 1, std::numeric_limits<int>::max(), options.races);
    if (error.empty() && given("--accuracy")) error = ReadFraction("--accuracy", accuracy, options.accuracy);
    if (error.empty() && given("--level"))
        error = ReadWhole("--level", level, 1, UserData::MAX_LEVEL, options.level);
    // Options of the built-in player mean nothing without it; a run that ignored them would
    // not be the run that was asked for.
    const struct {
        const char* name;
        const char* does;
    } playerOptions[] = {
        {"--json", "it prints the built-in player's race reports"},
        {"--races", "it is how many races the built-in player plays"},
        {"--accuracy", "it is how often the built-in player picks the right gate"},
        {"--no-sprint", "it changes how the built-in player runs"},
    };
    for (const auto& o : playerOptions)
        if (error.empty() && given(o.name) && !options.autoplay)
            error = std::string(o.name) + " needs --autoplay (" + o.does + ")";
    if (!error.empty()) return app.exit(CLI::ValidationError(error));
    return RunGame(options, argc > 0 ? argv[0] : nullptr);
}
