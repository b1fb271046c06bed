/*
 * Checks the random source and the float helpers against bounds and hand-worked numbers. The
 * random test draws many values to try the ranges, then seeds twice alike to show that a seed
 * fixes what follows. The damping test carries a velocity from call to call, so that velocity is
 * zeroed before each separate check.
 */
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Random.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Random, RangesKeepTheirContractsAndSeedsRepeat) {
    Random::InitState(42);
    // Bounds alone would pass for a source stuck on 1, so the flags prove that both ends, 0 and 2,
    // turn up.
    bool sawMinInt = false, sawMaxInt = false;
    for (int i = 0; i < 20000; ++i) {
        const int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawMinInt |= v == 0;
        sawMaxInt |= v == 2;
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        const float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_TRUE(sawMinInt && sawMaxInt);
    // An empty range gives back its bound, although 5 would otherwise be excluded as the upper
    // end.
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        const int v = Random::Range(10, 5); // reversed: (5, 10]
        ASSERT_GT(v, 5);
        ASSERT_LE(v, 10);
    }
    Random::InitState(7);
    const uint32_t a = Random::NextUInt();
    Random::InitState(7);
    EXPECT_EQ(Random::NextUInt(), a);
}

TEST(Mathf, RoundingGoesToEven) {
    // Ties go to the even neighbour: 2.5 gives 2, where rounding away from zero would give 3. 2.6
    // is no tie and goes to the nearest.
    const std::pair<float, int> cases[] = {{0.5f, 0},  {1.5f, 2},   {2.5f, 2},
                                           {-0.5f, 0}, {-1.5f, -2}, {2.6f, 3}};
    for (auto [in, out] : cases)
        EXPECT_EQ(Mathf::RoundToInt(in), out) << in;
}

TEST(Mathf, AngleAndStepHelpers) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
    // The plain difference of 340 wraps to the shorter way round, and the sign gives the
    // direction.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    // The short way from 350 to 10 runs up through 360, so a step of 5 gives 355 and not 345.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    // Equal ends would mean dividing by zero; the result is 0 instead.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    // Wraps upwards for negative input, where fmod would give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
    // 4 runs 1 past the length of 3 and comes back to 2.
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershootAndHonoursMaxSpeed) {
    float v = 0.0f, x = 0.0f;
    float prev = 0.0f;
    for (int i = 0; i < 300; ++i) {
        x = Mathf::SmoothDamp(x, 10.0f, v, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_LE(x, 10.0f);
        ASSERT_GE(x, prev);
        prev = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    // One step of the published formula, by hand.
    v = 0.0f;
    // Here omega is 4 and k is 0.4, so change + temp is -14 and e about 0.670, which puts the
    // result near 0.616.
    const float omega = 2.0f / 0.5f, dt = 0.1f, k = omega * dt;
    const float e = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
    const float change = -10.0f, temp = (0.0f + omega * change) * dt;
    EXPECT_NEAR(Mathf::SmoothDamp(0.0f, 10.0f, v, 0.5f, Mathf::Infinity, dt), 10.0f + (change + temp) * e,
                1e-5f);
    // Max speed clamps the distance considered to maxSpeed * smoothTime.
    v = 0.0f;
    // Only 5 of the 1000 units count. Without the clamp the same formula would move about 17
    // units, so a bound of 1 tells the two apart.
    const float limited = Mathf::SmoothDamp(0.0f, 1000.0f, v, 1.0f, 5.0f, 0.1f);
    EXPECT_LT(limited, 1.0f);
    glm::vec3 vv(0.0f);
    const glm::vec3 p = Mathf::SmoothDamp(glm::vec3(0), glm::vec3(0, 0, 10), vv, 0.3f, Mathf::Infinity, 0.1f);
    EXPECT_GT(p.z, 0.0f);
    EXPECT_LT(p.z, 10.0f);
}
