#pragma once
// The engine clock: scaled and unscaled time, frame and fixed-step deltas.
// Inside FixedUpdate `deltaTime` is the fixed step, as game code expects.
#include <cstdint>

namespace Engine {

class Time {
public:
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float realtimeSinceStartup();
    static float maximumDeltaTime();
    static uint64_t frameCount();
};

class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool isQuitting();
    // Asks the frame loop to stop after the current frame.
    static void Quit();
    static bool quitRequested();
    // Whether the game's window has focus; a front end reports changes (a lost focus pauses).
    static bool isFocused();
    static void SetFocused(bool focused);
};

} // namespace Engine
