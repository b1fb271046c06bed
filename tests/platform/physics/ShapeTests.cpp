// The narrow phase on its own: how deep two shapes overlap and which way they part.
#include "platform/physics/Shapes.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

using namespace Engine::PhysicsShapes;

namespace {

// The default quaternion is the identity, since glm takes w first. Sizes are half extents, so {1,
// 0.5, 1} makes a box 2 wide and 1 high.
WorldShape Box(const glm::vec3& c, const glm::vec3& half, const glm::quat& q = glm::quat(1, 0, 0, 0)) {
    return MakeBox(c, glm::mat3_cast(q), half);
}
// A capsule whose core segment has no length is a sphere.
WorldShape Sphere(const glm::vec3& c, float r) { return MakeCapsule(c, r, 0.0f); }
glm::quat About(const glm::vec3& axis, float degrees) { return glm::angleAxis(glm::radians(degrees), axis); }

// Constants in one file are initialised from top to bottom, and these feed each other: kTilt needs
// kX, kTiltUp needs kTilt, and the case table needs the shapes.
const glm::vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);
const float kS = std::sqrt(0.5f);
const glm::quat kTilt = About(kX, 30.0f);
// The direction the ramp's top face looks in: y turned 30 degrees about x, roughly (0, 0.866,
// 0.5).
const glm::vec3 kTiltUp = kTilt * kY;
const WorldShape kSlab = Box({0, 0, 0}, {1.0f, 0.5f, 1.0f});
const WorldShape kRamp = Box({0, 0, 0}, {3.0f, 0.5f, 3.0f}, kTilt);

struct ContactCase {
    const char* name;
    WorldShape a, b;
    // Positive for an overlap, zero for touching, negative for the gap between shapes that are
    // apart.
    float depth;
    // Unit length, pointing from b towards a.
    glm::vec3 normal;
};

class Narrowphase : public ::testing::TestWithParam<ContactCase> {};

TEST_P(Narrowphase, DepthAndNormal) {
    const ContactCase& c = GetParam();
    const Contact got = Collide(c.a, c.b);
    EXPECT_NEAR(got.depth, c.depth, 1e-4f);
    EXPECT_NEAR(got.normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(got.normal.y, c.normal.y, 1e-4f);
    EXPECT_NEAR(got.normal.z, c.normal.z, 1e-4f);
    // Swapping the shapes flips the normal and keeps the depth.
    const Contact back = Collide(c.b, c.a);
    EXPECT_NEAR(back.depth, c.depth, 1e-4f);
    EXPECT_NEAR(glm::dot(back.normal, c.normal), -1.0f, 1e-4f);
}

// The slab's top is at y 0.5. At its edge (1, 0.5) the sphere's centre is 0.3 away in both x and
// y, so 0.424 in all, and a radius of 0.5 leaves a depth of 0.076. The sunk capsule reaches down
// to 0.2 - (0.5 + 0.5) = -0.8, which is 1.8 below the box top at 1.
const ContactCase kCases[] = {
    {"sphere on top", Sphere({0, 0.9f, 0}, 0.5f), kSlab, 0.1f, kY},
    {"sphere at an edge", Sphere({1.3f, 0.8f, 0}, 0.5f), kSlab, 0.5f - 0.3f * std::sqrt(2.0f), {kS, kS, 0}},
    {"sphere apart", Sphere({0, 3.0f, 0}, 0.5f), kSlab, -2.0f, kY},
    {"capsule standing in", MakeCapsule({0, 1.4f, 0}, 0.5f, 0.5f), kSlab, 0.1f, kY},
    {"capsule against a side", MakeCapsule({1.4f, 0.3f, 0}, 0.5f, 0.5f), kSlab, 0.1f, kX},
    {"capsule sunk in", MakeCapsule({0, 0.2f, 0}, 0.5f, 0.5f), Box({0, 0, 0}, {3, 1, 3}), 1.8f, kY},
    {"capsules side by side", MakeCapsule({0, 0, 0}, 0.5f, 1.0f), MakeCapsule({0.8f, 0.5f, 0}, 0.5f, 1.0f),
     0.2f, -kX},
    {"capsules stacked", MakeCapsule({0, 3, 0}, 0.5f, 1.0f), MakeCapsule({0, 0, 0}, 0.5f, 1.0f), 0.0f, kY},
    {"box on box", Box({0.2f, 0.9f, 0}, {0.5f, 0.5f, 0.5f}), kSlab, 0.1f, kY},
    {"turned box on box", Box({0, 0.9f, 0}, {0.5f, 0.4f, 0.5f}, About(kY, 45)), kSlab, 0.0f, kY},
    {"box on its edge", Box({0, 0.5f + kS - 0.1f, 0}, {0.5f, 0.5f, 0.5f}, About(kZ, 45)), kSlab, 0.1f, kY},
    {"sphere on a ramp", Sphere(kTiltUp*(0.5f + 0.45f), 0.5f), kRamp, 0.05f, kTiltUp},
    {"capsule on a ramp", MakeCapsule(kTiltUp*(0.5f + 0.45f) + glm::vec3(0, 0.6f, 0), 0.5f, 0.6f), kRamp,
     0.05f, kTiltUp},
};

INSTANTIATE_TEST_SUITE_P(Shapes, Narrowphase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ContactCase>& p) {
                             // Test names may not hold spaces, so "sphere on top" becomes
                             // "sphere_on_top". Case names must stay distinct after this.
                             std::string n = p.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(Narrowphase, BoundsCoverTurnedBoxesAndCapsules) {
    // The quarter turn swaps the x and z half extents: x spans 1 ± 0.5 and z spans 3 ± 1.
    const Aabb b = Box({1, 2, 3}, {1.0f, 0.5f, 0.5f}, About(kY, 90)).Bounds();
    EXPECT_NEAR(b.min.x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.max.z, 4.0f, 1e-5f);
    // The half segment and the radius add up along y, giving 1 ± (0.5 + 0.5).
    const Aabb c = MakeCapsule({0, 1, 0}, 0.5f, 0.5f).Bounds();
    EXPECT_EQ(c.min, glm::vec3(-0.5f, 0.0f, -0.5f));
    EXPECT_EQ(c.max, glm::vec3(0.5f, 2.0f, 0.5f));
}

} // namespace
