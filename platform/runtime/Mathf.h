/*
 * Declares the engine's math as static functions and constants, so there is no object to create
 * and no state kept here. The short ones are inline and serve as building blocks for the rest:
 * interpolation clamps its factor through Clamp01, and stepping takes its direction from Sign.
 */
#pragma once
// Float and vector helpers with the engine's contracts (angles in degrees).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>

namespace Engine {

class Mathf {
public:
    static constexpr float PI = 3.14159274f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 57.29578f;
    // The smallest positive float (a denormal), as engine code compares against it.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The lower bound is tested first, so it wins when min exceeds max. A NaN fails both tests and
    // passes through unchanged.
    static float Clamp(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }
    static int Clamp(int v, int min, int max) { return v < min ? min : (v > max ? max : v); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    // A factor outside 0 to 1 stops at the nearer end: Lerp(10, 20, 1.5) gives 20, where
    // LerpUnclamped gives 25.
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float InverseLerp(float a, float b, float v);
    static float MoveTowards(float current, float target, float maxDelta);
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    static float DeltaAngle(float current, float target);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static float LerpAngle(float a, float b, float t);
    static float SmoothStep(float from, float to, float t);
    static bool Approximately(float a, float b);
    // Zero counts as positive, so the result is 1 or -1 and never 0.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    // Halves go to the even neighbour.
    static float Round(float f);
    static int RoundToInt(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);

    // Critically damped smoothing (the published game-programming-gems formula).
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed = Infinity, float deltaTime = -1.0f);
    // The caller keeps currentVelocity from one call to the next, as it is both read and updated.
    // A negative deltaTime, the default, stands for the current frame's delta.
    static glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& currentVelocity,
                                float smoothTime, float maxSpeed = Infinity, float deltaTime = -1.0f);

    static glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);
    static glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
        return a + (b - a) * Clamp01(t);
    }
    static glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t) {
        return a + (b - a) * Clamp01(t);
    }
    static glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) {
        return a + (b - a) * Clamp01(t);
    }
};

} // namespace Engine
