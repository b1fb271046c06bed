#pragma once
// The game in a desktop window, for main: the window's command-line flags, and the run.
//
//   WindowFlags flags;
//   AddWindowFlags(app, flags);              // --screenshot FILE, --stats, --width, --height
//   ...
//   WindowRun run;
//   run.frames = options.frames;              // 0: until the window closes or the game quits
//   run.fixedStep = options.autoplay;         // the bot plays on the fixed step, as headless
//   run.boot = [&] { Content::BootGame(runtime, dataDir); };
//   run.command = LaunchCommand(argv[0]);
//   return RunWindowMode(runtime, flags, run);
//
// Without a display (or a GL context) it says so, points to the headless autoplay (started
// the way the player started this run), and answers a non-zero exit code; nothing is drawn
// and the boot callback is not called.
#include <cstdint>
#include <functional>
#include <string>

namespace CLI {
class App;
}
namespace Engine {
class Runtime;
}

struct WindowFlags {
    std::string screenshot; // PNG of the last frame
    bool stats = false;     // frame time figures at exit
    int width = 540;
    int height = 960;
};

struct WindowRun {
    // 0 runs until the window closes or the game quits; a screenshot without a count takes
    // the 60th frame.
    uint64_t frames = 0;
    // Each frame advances the game by one step of the target frame rate instead of the real
    // clock (screenshots always run so, to be repeatable).
    bool fixedStep = false;
    // Builds the game once the window, renderer and sound are up.
    std::function<void()> boot;
    // After every frame; false ends the run.
    std::function<bool(uint64_t frame)> afterFrame;
    // How the player started the game, for the messages that say how to start it otherwise.
    std::string command = "quizzaroo";
};

enum WindowExit { kWindowOk = 0, kWindowNoDisplay = 3, kWindowNoGl = 4, kWindowScreenshotFailed = 5 };

// A launcher script names itself in this variable, so that the messages name the script
// rather than the binary it runs.
inline constexpr const char* kLaunchCommandVariable = "QZ_LAUNCH_COMMAND";
// $QZ_LAUNCH_COMMAND when set, otherwise the program's own path as it was run.
std::string LaunchCommand(const char* argv0);

void AddWindowFlags(CLI::App& app, WindowFlags& flags);
// Messages go to stderr, statistics to stdout.
int RunWindowMode(Engine::Runtime& runtime, const WindowFlags& flags, const WindowRun& run);
