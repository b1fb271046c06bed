#pragma once
// The frame loop of the browser game: a WebGL 2 context on the page's canvas drawn by the
// desktop's GL renderer, the browser's touches, mouse and keys into the engine's input, the
// canvas kept at the size the page gives it (in device pixels), sound through OpenAL on Web
// Audio once the player first touches the page, and one frame per animation frame. As on the
// desktop, a frame advances the game by the real time since the last one (the runtime runs
// its fixed physics steps inside), or by a fixed step for the built-in player, which may run
// several steps per animation frame and draws only the last.
//
// Start() returns at once; the browser calls the frames from then on.
#include "backends/desktop/FrameTimes.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {
class Runtime;
}

namespace Web {

struct LoopOptions {
    // The canvas, as a CSS selector.
    std::string canvas = "#canvas";
    // > 0: each step advances the game by this much instead of the real clock.
    float fixedStep = 0.0f;
    // Steps per animation frame with a fixed step (the built-in player's pace).
    int stepsPerFrame = 1;
    // Frame timings, printed every `statsEvery` frames.
    bool stats = false;
    int statsEvery = 600;
    // Once the context and renderer exist, before the first frame: build the game.
    std::function<void()> boot;
    // After every frame; false stops the loop.
    std::function<bool(uint64_t frame)> afterFrame;
    // Once when the loop stops (the game quit, or afterFrame said so).
    std::function<void()> finished;
};

enum class StartResult { Ok, NoWebGl2 };

// `detail` says why WebGL 2 could not be had.
StartResult Start(Engine::Runtime& runtime, const LoopOptions& options, std::string* detail);

// Seconds since the page started loading (the browser's performance clock).
double SecondsSinceLoad();

// ---- pieces of the input path, kept apart to be tested ----

// The engine's key for a KeyboardEvent.code ("ArrowLeft", "KeyA", ...); KeyCode::None as int
// (0) for keys the game does not use.
int KeyForCode(const char* code);

// A point in CSS pixels from the canvas's top-left corner to engine screen pixels (device
// pixels from the bottom-left corner).
void CssToScreen(double x, double y, double cssWidth, double cssHeight, int width, int height, float& outX,
                 float& outY);

} // namespace Web
