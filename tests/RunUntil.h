#pragma once
// Steps a booted game frame by frame until something holds, as the scenario tests wait.
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"

#include <functional>

// Frames of `step` until `done` holds or `seconds` of game time pass; whether it held.
inline bool RunUntil(Engine::Runtime& rt, const std::function<bool()>& done, float seconds,
                     float step = 1.0f / 60.0f) {
    const float end = Engine::Time::time() + seconds;
    while (Engine::Time::time() < end) {
        if (done()) return true;
        rt.Tick(step);
    }
    return done();
}
