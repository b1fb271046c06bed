/*
 * Runs the game in a desktop window and turns the outcome into messages and an exit code.
 * AddWindowFlags binds the options to the caller's WindowFlags, which must therefore live until
 * the parse is done. RunWindowMode then combines those flags with the WindowRun into loop options,
 * hands them to Desktop::RunWindowed and blocks until the loop reports back.
 */
#include "apps/quizzaroo/WindowMode.h"

#include "backends/desktop/DesktopLoop.h"
#include "platform/runtime/Runtime.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>

// An empty variable counts as unset, and a null or empty argv0 falls back to the plain program
// name, so the messages always have a command to show.
std::string LaunchCommand(const char* argv0) {
    const char* launcher = std::getenv(kLaunchCommandVariable);
    if (launcher && *launcher) return launcher;
    return argv0 && *argv0 ? argv0 : "quizzaroo";
}

void AddWindowFlags(CLI::App& app, WindowFlags& flags) {
    app.add_option("--screenshot", flags.screenshot,
                   "Write the last frame to this PNG file (with --frames N)");
    app.add_flag("--stats", flags.stats, "Print frame time figures when the game ends");
    // Checked during the parse, so a size outside 64 to 8192 stops the program before a window is
    // opened.
    app.add_option("--width", flags.width, "Window width in pixels")->check(CLI::Range(64, 8192));
    app.add_option("--height", flags.height, "Window height in pixels")->check(CLI::Range(64, 8192));
}

int RunWindowMode(Engine::Runtime& runtime, const WindowFlags& flags, const WindowRun& run) {
    Desktop::WindowOptions window;
    window.width = flags.width;
    window.height = flags.height;
    Desktop::LoopOptions loop;
    loop.maxFrames = run.frames;
    loop.screenshotPath = flags.screenshot;
    // Without a limit the last frame would come only when the window closes. A count given by the
    // caller is kept.
    if (!flags.screenshot.empty() && loop.maxFrames == 0) loop.maxFrames = 60;
    if (run.fixedStep || !flags.screenshot.empty()) {
        // A target rate of 0 or less gives no usable step, so 60 is assumed: 1/60 is about 0.0167
        // s a frame, while a target of 30 gives about 0.0333 s.
        const int fps = runtime.targetFrameRate > 0 ? runtime.targetFrameRate : 60;
        loop.fixedStep = 1.0f / static_cast<float>(fps);
    }
    loop.stats = flags.stats;
    loop.boot = run.boot;
    loop.afterFrame = run.afterFrame;

    const Desktop::LoopReport report = Desktop::RunWindowed(runtime, window, loop);
    switch (report.result) {
    case Desktop::LoopResult::NoDisplay:
        std::fprintf(stderr, "quizzaroo: no display found (%s); run `%s --headless --autoplay` instead\n",
                     report.detail.c_str(), run.command.c_str());
        // Returns at once, skipping the statistics, since no frame was drawn.
        return kWindowNoDisplay;
    case Desktop::LoopResult::NoGl:
        std::fprintf(stderr,
                     "quizzaroo: cannot draw on this display (%s); run `%s --headless --autoplay` instead\n",
                     report.detail.c_str(), run.command.c_str());
        return kWindowNoGl;
    case Desktop::LoopResult::ScreenshotFailed:
        std::fprintf(stderr, "quizzaroo: no screenshot: %s\n", report.detail.c_str());
        // Goes on to the statistics, because the game itself did run; the failure shows in the
        // exit code at the end.
        break;
    case Desktop::LoopResult::Ok:
        if (!flags.screenshot.empty())
            std::fprintf(stderr, "quizzaroo: wrote %s\n", flags.screenshot.c_str());
        break;
    }
    if (flags.stats) {
        std::printf("window %dx%d, %s\nfirst frame shown %.0f ms after start\n%s", flags.width, flags.height,
                    report.context.c_str(), 1000.0 * report.firstFrameSeconds, report.times.Report().c_str());
        std::fflush(stdout);
    }
    // The two display failures have already returned, so only a failed screenshot or success is
    // left.
    return report.result == Desktop::LoopResult::ScreenshotFailed ? kWindowScreenshotFailed : kWindowOk;
}
