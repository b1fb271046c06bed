#pragma once
// The frame loop of the desktop game: opens the window, puts the GL renderer and OpenAL
// sound (or silence) under the runtime, boots the game, then runs frames on the real clock
// at the target frame rate until the window closes or the game quits. It can also run a
// fixed number of frames on a fixed step and keep the last one as a PNG, and time every
// frame.
#include "backends/desktop/FrameTimes.h"
#include "backends/desktop/Window.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {
class Runtime;
}

namespace Desktop {

struct LoopOptions {
    // 0 runs until the window closes or the game quits.
    uint64_t maxFrames = 0;
    // > 0: each frame advances the game by this step instead of the real clock, and frames
    // run as fast as they draw (screenshots, autoplay).
    float fixedStep = 0.0f;
    // Written after the last frame (maxFrames), or the frame in which the game quits.
    std::string screenshotPath;
    bool stats = false;
    // Once the window, renderer and sound exist, before the first frame: build the game.
    std::function<void()> boot;
    // After every frame; false stops the loop.
    std::function<bool(uint64_t frame)> afterFrame;
};

enum class LoopResult { Ok, NoDisplay, NoGl, ScreenshotFailed };

struct LoopReport {
    LoopResult result = LoopResult::Ok;
    std::string detail; // why it failed, in GLFW's or GL's words
    uint64_t frames = 0;
    double firstFrameSeconds = 0; // process start to the first frame shown
    std::string context;          // the GL version and renderer
    FrameTimes times;             // filled with `stats`
};

LoopReport RunWindowed(Engine::Runtime& runtime, const WindowOptions& window, const LoopOptions& loop);

// Seconds since the process started (as near as the program can tell).
double SecondsSinceStart();

} // namespace Desktop
