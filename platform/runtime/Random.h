#pragma once
// The engine's uniform random source (xorshift128). Integer ranges exclude the upper
// bound, float ranges include both ends, `value` lies in [0, 1]. Seeded from a setting,
// so a headless run with the same seed and inputs repeats exactly. The state belongs to the
// current runtime: a new runtime starts from kInitialState until seeded.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class Random {
public:
    struct State {
        uint32_t x, y, z, w;
        bool operator==(const State&) const = default;
    };
    static constexpr State kInitialState{123456789u, 362436069u, 521288629u, 88675123u};

    static void InitState(uint32_t seed);
    static State GetState();
    static void SetState(const State& state);

    // [min, max) for ints; with max < min the range is (max, min].
    static int Range(int min, int max);
    // [min, max], both ends included.
    static float Range(float min, float max);
    static float value();
    static glm::vec2 insideUnitCircle();
    static glm::vec3 insideUnitSphere();
    static glm::vec3 onUnitSphere();
    static glm::quat rotation();

    // Raw 32 bits, for code that needs its own distribution.
    static uint32_t NextUInt();
};

} // namespace Engine
