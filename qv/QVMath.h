#pragma once
// QV::Math: the small stepping and smoothing curves the motion code uses every frame,
// and QV::Tween, the classic Penner easing equations.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace QV {

class Math {
public:
    static constexpr float PIf = 3.1415927f;

    static float SmoothStep(float t);
    static float SmoothStepFast(float t);
    static float SmoothIn(float t) { return SmoothStep(t); }
    static float SmoothOut(float t) { return SmoothStep(1.0f - t); }
    static float SmoothInOutFactor(float fTime, float fStartIn, float fInDelta, float fStartOut,
                                   float fOutDelta);

    // These answer the step to add, not the new value.
    static float StepToDesiredValue(float fCurr, float fDesired, float fMaxStep);
    static glm::vec3 StepToDesiredVector3(const glm::vec3& vCurr, const glm::vec3& vDesired, float fMaxStep);
    static glm::vec4 StepToDesiredColor(const glm::vec4& cCurr, const glm::vec4& cDesired, float fMaxStep);

    static float Random01();
    // The damped "pop" scale: starts at 1 -/+ 0.7071 * scaleAmp, rests at 1 from 1/3 s on.
    static float ScaleHandler2(bool bZoomOut, float fTimer, float scaleAmp);
    // Segments p1-p2 and p3-p4 in the x-y plane; touching ends count.
    static bool LineSegmentsIntersection(const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                                         const glm::vec3& p4, glm::vec3& intersection);
};

namespace Tween {
// t: time, b: start value, c: change, d: duration.
#define QV_TWEEN_CLASS(Name)                                                                                 \
    struct Name {                                                                                            \
        static float EaseIn(float t, float b, float c, float d);                                             \
        static float EaseOut(float t, float b, float c, float d);                                            \
        static float EaseInOut(float t, float b, float c, float d);                                          \
    };
QV_TWEEN_CLASS(Back)
QV_TWEEN_CLASS(Bounce)
QV_TWEEN_CLASS(Circ)
QV_TWEEN_CLASS(Cubic)
QV_TWEEN_CLASS(Elastic)
QV_TWEEN_CLASS(Expo)
QV_TWEEN_CLASS(Quad)
QV_TWEEN_CLASS(Quart)
QV_TWEEN_CLASS(Quint)
QV_TWEEN_CLASS(Sine)
#undef QV_TWEEN_CLASS
struct Linear {
    static float EaseNone(float t, float b, float c, float d) { return c * t / d + b; }
    static float EaseIn(float t, float b, float c, float d) { return c * t / d + b; }
    static float EaseOut(float t, float b, float c, float d) { return c * t / d + b; }
    static float EaseInOut(float t, float b, float c, float d) { return c * t / d + b; }
};
} // namespace Tween

} // namespace QV
