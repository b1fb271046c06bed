/*
 * Pins the curve, step, intersection and easing functions to values that can be worked out by
 * hand. They are plain functions of their arguments, so no Runtime is needed and the tests can run
 * in any order.
 */
#include "qv/QVMath.h"

#include <gtest/gtest.h>

using QV::Math;

TEST(QVMath, SmoothCurvesClampAndMatchTheirPolynomials) {
    struct Case {
        float t, smooth, fast;
    };
    // At t = 0.25 the smooth column is 6t^5 - 15t^4 + 10t^3 = 0.103515625 and the fast one 3t^2 -
    // 2t^3 = 0.15625. Inputs outside 0..1 give the value at the nearer end.
    const Case cases[] = {{-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.25f, 0.103515625f, 0.15625f},
                          {0.5f, 0.5f, 0.5f},  {1.0f, 1.0f, 1.0f}, {2.0f, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Math::SmoothStep(c.t), c.smooth) << c.t;
        EXPECT_FLOAT_EQ(Math::SmoothStepFast(c.t), c.fast) << c.t;
    }
    EXPECT_FLOAT_EQ(Math::SmoothOut(0.25f), Math::SmoothStep(0.75f));
}

TEST(QVMath, SmoothInOutFactorRisesHoldsAndFalls) {
    // In over [1, 2], out over [4, 5].
    EXPECT_EQ(Math::SmoothInOutFactor(1.0f, 1, 1, 4, 1), 0.0f);
    // Halfway through a ramp a symmetric curve gives 0.5, on the way in at 1.5 and on the way out
    // at 4.5.
    EXPECT_FLOAT_EQ(Math::SmoothInOutFactor(1.5f, 1, 1, 4, 1), 0.5f);
    EXPECT_FLOAT_EQ(Math::SmoothInOutFactor(3.0f, 1, 1, 4, 1), 1.0f);
    EXPECT_FLOAT_EQ(Math::SmoothInOutFactor(4.5f, 1, 1, 4, 1), 0.5f);
    EXPECT_EQ(Math::SmoothInOutFactor(5.0f, 1, 1, 4, 1), 0.0f);
}

TEST(QVMath, StepsAreClampedDifferences) {
    // The result is the step to add, not the new value: 10 - 0 is cut to 3, while 4 - 5 = -1 is
    // within the limit and stays.
    EXPECT_FLOAT_EQ(Math::StepToDesiredValue(0, 10, 3), 3.0f);
    EXPECT_FLOAT_EQ(Math::StepToDesiredValue(5, 4, 3), -1.0f);
    const glm::vec3 v = Math::StepToDesiredVector3({0, 0, 0}, {0, 4, 0}, 1.5f);
    EXPECT_FLOAT_EQ(v.y, 1.5f);
    // Equal points have no direction to scale, and the answer must be a zero step, not a division
    // by zero length.
    EXPECT_EQ(Math::StepToDesiredVector3({1, 1, 1}, {1, 1, 1}, 1.0f), glm::vec3(0.0f));
    // The difference has length 5 and is scaled to length 1: 3/5 and 4/5.
    const glm::vec4 c = Math::StepToDesiredColor({0, 0, 0, 0}, {3, 4, 0, 0}, 1.0f);
    EXPECT_FLOAT_EQ(c.x, 0.6f);
    EXPECT_FLOAT_EQ(c.y, 0.8f);
    EXPECT_EQ(Math::StepToDesiredColor({0, 0, 0, 0}, {0.1f, 0, 0, 0}, 1.0f), glm::vec4(0.1f, 0, 0, 0));
}

TEST(QVMath, PopCurveStartsOffsetWobblesAndRestsAtOne) {
    for (float a : {0.0f, 0.3f, 1.0f}) {
        EXPECT_FLOAT_EQ(Math::ScaleHandler2(true, 0.5f, a), 1.0f);
        EXPECT_EQ(Math::ScaleHandler2(true, -0.1f, a), 0.0f);
        // The starting offset is a times the square root of one half: for a = 0.3 the scale starts
        // near 0.788 when the flag is true and near 1.212 when false.
        EXPECT_NEAR(Math::ScaleHandler2(true, 0.0f, a), 1.0f - 0.70710677f * a, 1e-5f);
        EXPECT_NEAR(Math::ScaleHandler2(false, 0.0f, a), 1.0f + 0.70710677f * a, 1e-5f);
    }
    EXPECT_FLOAT_EQ(Math::ScaleHandler2(false, 1.0f / 3.0f + 1e-4f, 0.5f), 1.0f);
    EXPECT_NE(Math::ScaleHandler2(false, 0.1f, 0.5f), 1.0f);
}

TEST(QVMath, SegmentIntersection) {
    glm::vec3 hit;
    // The segments lie at different depths and still meet, because only x and y count; the hit
    // comes back with z = 0.
    EXPECT_TRUE(Math::LineSegmentsIntersection({0, 0, 5}, {2, 2, 5}, {0, 2, 0}, {2, 0, 0}, hit));
    EXPECT_EQ(hit, glm::vec3(1, 1, 0));
    EXPECT_TRUE(Math::LineSegmentsIntersection({0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 3, 0}, hit))
        << "touching";
    EXPECT_FALSE(Math::LineSegmentsIntersection({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, hit))
        << "parallel";
    // The call before left its touching point in hit, so the zero shows that a miss overwrites it.
    EXPECT_EQ(hit, glm::vec3(0.0f));
    EXPECT_FALSE(Math::LineSegmentsIntersection({0, 0, 0}, {1, 1, 0}, {3, 0, 0}, {2, 1, 0}, hit)) << "apart";
}

TEST(QVTween, EasingsHitTheirEndsAndLinearIsLinear) {
    using namespace QV::Tween;
    using Fn = float (*)(float, float, float, float);
    const Fn fns[] = {
        Back::EaseIn,      Back::EaseOut,    Back::EaseInOut, Bounce::EaseIn,   Bounce::EaseOut,
        Bounce::EaseInOut, Circ::EaseIn,     Circ::EaseOut,   Circ::EaseInOut,  Cubic::EaseIn,
        Cubic::EaseOut,    Cubic::EaseInOut, Elastic::EaseIn, Elastic::EaseOut, Elastic::EaseInOut,
        Expo::EaseIn,      Expo::EaseOut,    Expo::EaseInOut, Quad::EaseIn,     Quad::EaseOut,
        Quad::EaseInOut,   Quart::EaseIn,    Quart::EaseOut,  Quart::EaseInOut, Quint::EaseIn,
        Quint::EaseOut,    Quint::EaseInOut, Sine::EaseIn,    Sine::EaseOut,    Sine::EaseInOut};
    for (Fn f : fns) {
        EXPECT_NEAR(f(0, 2, 10, 4), 2.0f, 0.02f);
        EXPECT_NEAR(f(4, 2, 10, 4), 12.0f, 0.02f);
    }
    // Arguments are time, start, change and duration: 2 + 10 * 1/4 = 4.5. Below, (2/4)^2 = 0.25
    // and 1 - (1 - 2/4)^3 = 0.875.
    EXPECT_FLOAT_EQ(Linear::EaseNone(1, 2, 10, 4), 4.5f);
    EXPECT_FLOAT_EQ(Quad::EaseIn(2, 0, 1, 4), 0.25f);
    EXPECT_FLOAT_EQ(Cubic::EaseOut(2, 0, 1, 4), 0.875f);
}
