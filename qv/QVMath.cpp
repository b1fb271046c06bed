/*
 * Computes smoothing factors, capped steps towards a target, a damped pop scale, a 2D segment
 * crossing and the easing curves. All of it is stateless, so callers keep the time and the current
 * value themselves. The smooth steps clamp their input, but the easing equations do not: callers
 * should keep t between 0 and d, and d above zero because the equations divide by it.
 */
#include "qv/QVMath.h"

#include "platform/runtime/Random.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <glm/geometric.hpp>

namespace QV {
namespace {
constexpr float kSmallest = FLT_TRUE_MIN; // the smallest positive float
float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
} // namespace

// The quintic 6t^5 - 15t^4 + 10t^3, whose slope and curvature are both zero at 0 and 1.
// SmoothStepFast is the cheaper cubic, with only the slope zero at the ends.
float Math::SmoothStep(float t) {
    t = Clamp01(t);
    return t * t * t * (10.0f + t * (6.0f * t - 15.0f));
}

float Math::SmoothStepFast(float t) {
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

// Multiplies a rise by a fall, so overlapping ramps blend without a jump. With a start of 0, an
// in-delta of 1, an out-start of 3 and an out-delta of 1, times 0.5 and 3.5 both give 0.5. A zero
// delta never reaches its division: the early return or the 1.0 branch catches it first.
float Math::SmoothInOutFactor(float fTime, float fStartIn, float fInDelta, float fStartOut, float fOutDelta) {
    if (fTime <= fStartIn || fTime >= fStartOut + fOutDelta) return 0.0f;
    const float a = fTime < fStartIn + fInDelta ? SmoothStep((fTime - fStartIn) / fInDelta) : 1.0f;
    const float b = fTime >= fStartOut ? SmoothStep(1.0f - (fTime - fStartOut) / fOutDelta) : 1.0f;
    return a * b;
}

// fMaxStep must not be negative, since clamp needs its lower bound at or below its upper one.
float Math::StepToDesiredValue(float fCurr, float fDesired, float fMaxStep) {
    return std::clamp(fDesired - fCurr, -fMaxStep, fMaxStep);
}

glm::vec3 Math::StepToDesiredVector3(const glm::vec3& vCurr, const glm::vec3& vDesired, float fMaxStep) {
    const glm::vec3 d = vDesired - vCurr;
    const float dist = glm::length(d);
    // Already there: without this the division below would be 0/0. Otherwise the step keeps its
    // direction and is cut to fMaxStep, so an offset of (3, 4, 0) with a maximum of 2 gives (1.2,
    // 1.6, 0).
    if (dist <= kSmallest) return glm::vec3(0.0f);
    return d / dist * std::min(fMaxStep, dist);
}

// Treats the four channels as one vector, so they change in proportion and arrive together. Within
// reach the whole difference is returned, which ends exactly on the target.
glm::vec4 Math::StepToDesiredColor(const glm::vec4& cCurr, const glm::vec4& cDesired, float fMaxStep) {
    const glm::vec4 d = cDesired - cCurr;
    const float len = glm::length(d);
    if (len < kSmallest) return glm::vec4(0.0f);
    if (len > fMaxStep) return d / len * fMaxStep;
    return d;
}

float Math::Random01() { return Engine::Random::Range(0.0f, 1.0f); }

float Math::ScaleHandler2(bool bZoomOut, float fTimer, float scaleAmp) {
    // Negative time is the waiting period of a zoom-out pop and keeps the object at scale zero.
    if (bZoomOut && fTimer < 0.0f) return 0.0f;
    // x falls from 1 to 0 over 1/3 s and damps the sine, so the result rests at exactly 1
    // afterwards. With bZoomOut and an amplitude of 0.4 the scale is about 0.72 at time 0 and
    // overshoots to about 1.27 at 0.1 s.
    const float x = std::max(1.0f + fTimer * -20.0f * 0.15f, 0.0f);
    const float w = std::sin((1.0f - x / 2.0f) * PIf * 5.5f);
    return bZoomOut ? 1.0f - scaleAmp * x * w : 1.0f + scaleAmp * x * w;
}

// Solves p1 + t * d1 = p3 + u * d2 with cross products and accepts t and u from 0 to 1. The
// segments (0,0)-(2,2) and (0,2)-(2,0) give den -8, t and u 0.5, and the point (1,1). The output
// is zeroed before the points are read, so it must not be one of the inputs.
bool Math::LineSegmentsIntersection(const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                                    const glm::vec3& p4, glm::vec3& intersection) {
    intersection = glm::vec3(0.0f);
    const float d1x = p2.x - p1.x, d1y = p2.y - p1.y;
    const float d2x = p4.x - p3.x, d2y = p4.y - p3.y;
    const float den = d1x * d2y - d1y * d2x;
    // Parallel segments answer false, even when they overlap on one line, and so does a segment of
    // zero length.
    if (den == 0.0f) return false;
    const float u = (d1y * (p3.x - p1.x) - d1x * (p3.y - p1.y)) / den;
    if (u < 0.0f || u > 1.0f) return false;
    const float t = ((p3.x - p1.x) * d2y - (p3.y - p1.y) * d2x) / den;
    if (t < 0.0f || t > 1.0f) return false;
    intersection = glm::vec3(p1.x + d1x * t, p1.y + d1y * t, 0.0f);
    return true;
}

// ---- Penner easing equations ----
namespace Tween {
namespace {
constexpr float kPi = Math::PIf;
} // namespace

float Back::EaseIn(float t, float b, float c, float d) {
    // s sets how far the curve swings past its range; this value gives about 10% of c.
    const float s = 1.70158f;
    t /= d;
    return c * t * t * ((s + 1) * t - s) + b;
}
float Back::EaseOut(float t, float b, float c, float d) {
    const float s = 1.70158f;
    t = t / d - 1;
    return c * (t * t * ((s + 1) * t + s) + 1) + b;
}
float Back::EaseInOut(float t, float b, float c, float d) {
    // Each half covers only c / 2, so s is enlarged to keep the swing near 10% of the whole
    // change.
    float s = 1.70158f * 1.525f;
    t /= d / 2;
    if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
    t -= 2;
    return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}

// Four parabolas with the same steepness; 7.5625 is 2.75 squared, so the first reaches b + c at t
// = 1 / 2.75. The later ones dip to 0.75, 0.9375 and 0.984375 of c before touching b + c again.
float Bounce::EaseOut(float t, float b, float c, float d) {
    t /= d;
    if (t < 1 / 2.75f) return c * (7.5625f * t * t) + b;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return c * (7.5625f * t * t + 0.75f) + b;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return c * (7.5625f * t * t + 0.9375f) + b;
    }
    t -= 2.625f / 2.75f;
    return c * (7.5625f * t * t + 0.984375f) + b;
}
float Bounce::EaseIn(float t, float b, float c, float d) { return c - EaseOut(d - t, 0, c, d) + b; }
// Runs each half at double time and half height with a start value of 0; b is added afterwards so
// that it is not halved too.
float Bounce::EaseInOut(float t, float b, float c, float d) {
    if (t < d / 2) return EaseIn(t * 2, 0, c, d) * 0.5f + b;
    return EaseOut(t * 2 - d, 0, c, d) * 0.5f + c * 0.5f + b;
}

// Follows a quarter circle. A t beyond d makes the root's argument negative and the result NaN.
float Circ::EaseIn(float t, float b, float c, float d) {
    t /= d;
    return -c * (std::sqrt(1 - t * t) - 1) + b;
}
float Circ::EaseOut(float t, float b, float c, float d) {
    t = t / d - 1;
    return c * std::sqrt(1 - t * t) + b;
}
float Circ::EaseInOut(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
    t -= 2;
    return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
}

float Cubic::EaseIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t + b;
}
float Cubic::EaseOut(float t, float b, float c, float d) {
    t = t / d - 1;
    return c * (t * t * t + 1) + b;
}
float Cubic::EaseInOut(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t + b;
    // Moves the second half to -1..0, where the curve ends flat. Both halves give b + c / 2 at the
    // middle, so they join without a jump.
    t -= 2;
    return c / 2 * (t * t * t + 2) + b;
}

float Elastic::EaseIn(float t, float b, float c, float d) {
    // The exact ends are returned directly, because the decaying sine has not quite died out at
    // its quiet end and would leave an error of about 0.0005 * c.
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + c;
    // p is the length of one swing, and a quarter of it as phase shift puts the sine at -1 where
    // the swing is strongest.
    const float p = d * 0.3f, s = p / 4;
    t -= 1;
    return -(c * std::pow(2.0f, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
}
float Elastic::EaseOut(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d;
    if (t == 1) return b + c;
    const float p = d * 0.3f, s = p / 4;
    return c * std::pow(2.0f, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) + c + b;
}
float Elastic::EaseInOut(float t, float b, float c, float d) {
    if (t == 0) return b;
    t /= d / 2;
    if (t == 2) return b + c;
    const float p = d * (0.3f * 1.5f), s = p / 4;
    if (t < 1) {
        t -= 1;
        return -0.5f * (c * std::pow(2.0f, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
    }
    t -= 1;
    return c * std::pow(2.0f, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) * 0.5f + c + b;
}

float Expo::EaseIn(float t, float b, float c, float d) {
    // 2^-10 is not zero, so without the special case the curve would start about 0.001 * c away
    // from b.
    return t == 0 ? b : c * std::pow(2.0f, 10 * (t / d - 1)) + b;
}
float Expo::EaseOut(float t, float b, float c, float d) {
    return t == d ? b + c : c * (-std::pow(2.0f, -10 * t / d) + 1) + b;
}
float Expo::EaseInOut(float t, float b, float c, float d) {
    if (t == 0) return b;
    if (t == d) return b + c;
    t /= d / 2;
    if (t < 1) return c / 2 * std::pow(2.0f, 10 * (t - 1)) + b;
    t -= 1;
    return c / 2 * (-std::pow(2.0f, -10 * t) + 2) + b;
}

float Quad::EaseIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t + b;
}
float Quad::EaseOut(float t, float b, float c, float d) {
    t /= d;
    return -c * t * (t - 2) + b;
}
float Quad::EaseInOut(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t + b;
    // Shifts by 1 rather than 2 because the second half reuses the t * (t - 2) form of EaseOut.
    t -= 1;
    return -c / 2 * (t * (t - 2) - 1) + b;
}

float Quart::EaseIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t * t + b;
}
float Quart::EaseOut(float t, float b, float c, float d) {
    t = t / d - 1;
    return -c * (t * t * t * t - 1) + b;
}
float Quart::EaseInOut(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t + b;
    t -= 2;
    // An even power loses the sign of the shifted t, hence the negated c here where the cubic and
    // quintic versions add.
    return -c / 2 * (t * t * t * t - 2) + b;
}

float Quint::EaseIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t * t * t + b;
}
float Quint::EaseOut(float t, float b, float c, float d) {
    t = t / d - 1;
    return c * (t * t * t * t * t + 1) + b;
}
float Quint::EaseInOut(float t, float b, float c, float d) {
    t /= d / 2;
    if (t < 1) return c / 2 * t * t * t * t * t + b;
    t -= 2;
    return c / 2 * (t * t * t * t * t + 2) + b;
}

float Sine::EaseIn(float t, float b, float c, float d) { return -c * std::cos(t / d * (kPi / 2)) + c + b; }
float Sine::EaseOut(float t, float b, float c, float d) { return c * std::sin(t / d * (kPi / 2)) + b; }
float Sine::EaseInOut(float t, float b, float c, float d) { return -c / 2 * (std::cos(kPi * t / d) - 1) + b; }

} // namespace Tween
} // namespace QV
