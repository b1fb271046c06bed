// Free flight: throws follow their parabola and land where ballistics puts them.
#include "PhysicsKit.h"

#include <cmath>
#include <glm/geometric.hpp>

using namespace Engine;

namespace {

// The launch velocity that reaches `target` from `origin` after `time` seconds under `g`.
glm::vec3 LaunchVelocity(const glm::vec3& origin, const glm::vec3& target, float time, const glm::vec3& g) {
    // Solves target = origin + v * time + g * time² / 2 for v, so time must not be zero. From (0,
    // 1, 0) to (0, 0.25, 8) in 1 second under -20, y is -0.75 + 10 = 9.25 and z is 8.
    return (target - origin) / time - 0.5f * g * time;
}

// Targets on the floor have y 0.25, the ball's radius, because the path is that of its centre.
struct ThrowCase {
    glm::vec3 origin, target;
    float time;
    glm::vec3 gravity;
    bool onFloor; // the target lies on the floor, where the ball should come down
};

class Throw : public PhysicsWorldTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(Throw, FollowsTheParabolaAndLandsOnTarget) {
    const ThrowCase tc = GetParam();
    Physics::SetGravity(tc.gravity);
    if (tc.onFloor) Floor(1, 40.0f);
    GameObject* ball = Ball("Ball", tc.origin);
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    rb->SetMass(2.0f);
    const glm::vec3 v0 = LaunchVelocity(tc.origin, tc.target, tc.time, Physics::gravity());
    // An impulse changes velocity by itself divided by mass. With a mass of 2, multiplying and
    // dividing back are exact in floating point, so the next check can compare without tolerance.
    rb->AddForce(v0 * rb->mass(), ForceMode::Impulse); // leaves with exactly v0
    EXPECT_EQ(rb->velocity(), v0);

    glm::vec3 landing(0.0f);
    // Both live outside the loop because the callback runs inside Frames and reads the current
    // step by reference. A landedStep of -1 means no contact yet.
    int landedStep = -1, step = 0;
    Log(ball).onEnter = [&](const Collision& c) {
        if (landedStep < 0) {
            landing = c.point;
            landedStep = step;
        }
    };
    // Rounding matters, since a time such as 1.3 divided by 0.02 may come out just under 65 and
    // would be cut to 64.
    const int steps = static_cast<int>(std::lround(tc.time / 0.02f));
    for (step = 1; step <= steps + 5 && landedStep < 0; ++step) {
        Frames(1);
        // Leaves before the path check, because contact has already bent the path on the landing
        // step.
        if (landedStep >= 0) break;
        const float t = 0.02f * static_cast<float>(step);
        // The exact parabola is expected at every step. Moving by the updated velocity alone would
        // drift by g * 0.02 * t / 2, about 0.098 after one second, far over the allowed 0.001.
        const glm::vec3 expected = tc.origin + v0 * t + 0.5f * tc.gravity * t * t;
        ASSERT_LT(glm::length(ball->transform()->position() - expected), 1e-3f) << "step " << step;
    }
    const float reach = glm::length(tc.target - tc.origin);
    if (tc.onFloor) {
        ASSERT_GE(landedStep, 0) << "never came down";
        // Only x and z are compared: the contact point lies on the floor at y 0, while the target
        // is the ball's centre at 0.25.
        EXPECT_LT(glm::length(glm::vec2(landing.x - tc.target.x, landing.z - tc.target.z)), 0.01f * reach);
        EXPECT_NEAR(landing.y, 0.0f, 1e-3f);
        EXPECT_LE(std::abs(landedStep - steps), 1);
    } else {
        EXPECT_EQ(landedStep, -1);
    }
}

const glm::vec3 kEarth(0.0f, -9.81f, 0.0f);

INSTANTIATE_TEST_SUITE_P(Throws, Throw,
                         ::testing::Values(ThrowCase{{0, 1, 0}, {0, 3, 10}, 1.9f, kEarth, false},
                                           ThrowCase{{0, 1, 0}, {4, 0.25f, 12}, 1.3f, kEarth, true},
                                           ThrowCase{{-2, 2, 0}, {1, 0.25f, 3}, 0.6f, kEarth, true},
                                           ThrowCase{{0, 1, 0}, {0, 0.25f, 8}, 1.0f, {0, -20, 0}, true}));

TEST_F(PhysicsWorldTest, FastSmallBallStillCrossesAThinTrigger) {
    Physics::SetGravity({0.0f, 0.0f, 0.0f});
    // At 20 units per second the ball moves 0.4 a step, twenty times the hoop's thickness of 0.02.
    // Thirty steps must still take it to exactly 12, since a trigger does not slow it.
    GameObject* hoop = Box("Hoop", {0.0f, 1.0f, 5.13f}, {1.0f, 1.0f, 0.02f}, true);
    GameObject* ball = Ball("Ball", {0.0f, 1.0f, 0.0f}, 0.1f);
    ball->GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, 20.0f});
    Frames(30);
    EXPECT_EQ(Log(hoop).calls, (std::vector<std::string>{"tenter:Ball", "texit:Ball"}));
    EXPECT_NEAR(ball->transform()->position().z, 12.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, ConstraintsAndGravitySwitchShapeTheFlight) {
    GameObject* a = Ball("A", {0.0f, 5.0f, 0.0f});
    GameObject* b = Ball("B", {3.0f, 5.0f, 0.0f});
    Rigidbody* ra = a->GetComponent<Rigidbody>();
    Rigidbody* rbB = b->GetComponent<Rigidbody>();
    // Gravity and the velocity given along x and y must both be dropped, while z runs free: 2
    // units per second for 50 steps of 0.02 gives 2.
    ra->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionX);
    ra->SetVelocity({2.0f, 2.0f, 2.0f});
    rbB->SetUseGravity(false);
    rbB->SetVelocity({0.0f, 0.0f, 1.0f});
    rbB->AddForce({0.0f, 0.0f, 4.0f}, ForceMode::Force); // one step of 4 N on 1 kg
    Frames(50);
    EXPECT_EQ(a->transform()->position().x, 0.0f);
    EXPECT_EQ(a->transform()->position().y, 5.0f);
    EXPECT_NEAR(a->transform()->position().z, 2.0f, 1e-4f);
    // The force counts for one step only and adds 4 * 0.02 = 0.08. If it lasted for all 50 steps,
    // the speed would reach 5.
    EXPECT_NEAR(rbB->velocity().z, 1.0f + 4.0f * 0.02f, 1e-5f);
    EXPECT_NEAR(b->transform()->position().y, 5.0f, 1e-6f);
}

} // namespace
