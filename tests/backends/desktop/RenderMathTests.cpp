/*
 * Checks the maths that places things on screen against values worked out by hand or by a second
 * route. Some tests call plain functions on matrices and vectors; the others create a runtime
 * first, then game objects whose transforms and camera feed the functions under test. Together
 * they fix the conventions the drawing relies on: which way depth, winding and limb swings run,
 * and what degenerate input such as a zero distance, a flattened scale or a NaN angle gives.
 */
#include "backends/desktop/MeshGen.h"
#include "backends/desktop/RenderMath.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace Desktop;
using Engine::GameObject;

namespace {

// Drops w without dividing by it, so it suits only matrices that move, turn and scale; the
// projection tests divide for themselves.
glm::vec3 Apply(const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

TEST(Bend, GrowsWithTheSquareOfTheDepth) {
    const glm::vec3 kDefault(0.0f, -1.5f, 0.0f);
    struct Case {
        glm::vec3 offset;
        float distance, depth;
        glm::vec3 expected;
    };
    // The result is the offset times the square of depth over distance. At depth 100 with distance
    // 50 that is 2 squared, so -1.5 becomes -6; at 5 over 10 it is a quarter, so 2 becomes 0.5. A
    // distance of zero or less gives no bend.
    const Case cases[] = {
        {kDefault, 50.0f, 0.0f, {0.0f, 0.0f, 0.0f}},   // at the camera: no displacement
        {kDefault, 50.0f, 50.0f, {0.0f, -1.5f, 0.0f}}, // 50 ahead with the default bend: 1.5 down
        {kDefault, 50.0f, 100.0f, {0.0f, -6.0f, 0.0f}}, {{2.0f, 0.0f, 0.0f}, 10.0f, 5.0f, {0.5f, 0.0f, 0.0f}},
        {kDefault, 0.0f, 50.0f, {0.0f, 0.0f, 0.0f}}, // no distance, no bend
        {kDefault, -5.0f, 50.0f, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
        ExpectNear(BendOffset(c.offset, c.distance, c.depth), c.expected);
}

TEST(Projection, MatchesTheCamerasOwnViewportMapping) {
    Engine::Runtime runtime;
    Engine::Screen::SetSize(540, 960);
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition({1.0f, 3.0f, -8.0f});
    go->transform()->SetEulerAngles({15.0f, 10.0f, 0.0f});
    auto* cam = go->AddComponent<Engine::Camera>();
    cam->fieldOfView = 70.0f;
    // Points go through the view first and the projection second, so the product is written in
    // reverse.
    const glm::mat4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();

    for (const glm::vec3 p :
         {glm::vec3(0, 0, 0), glm::vec3(3, 1, 5), glm::vec3(-2, -1, 20), glm::vec3(0.5f, 4, 2)}) {
        SCOPED_TRACE(p.x + p.y + p.z);
        const glm::vec4 clip = vp * glm::vec4(p, 1.0f);
        // Dividing by a w of zero or less would give a meaningless or mirrored point, so the test
        // stops instead.
        ASSERT_GT(clip.w, 0.0f); // in front
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        const glm::vec3 viewport = cam->WorldToViewportPoint(p);
        // Clip space runs from -1 to 1 and the viewport from 0 to 1, hence the half scale and half
        // shift.
        EXPECT_NEAR(0.5f * ndc.x + 0.5f, viewport.x, 1e-4f);
        EXPECT_NEAR(0.5f * ndc.y + 0.5f, viewport.y, 1e-4f);
        // Depth is held to OpenGL's range of -1 to 1.
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
    // Right is right and up is up on screen.
    const glm::vec3 ahead = go->transform()->position() + 10.0f * go->transform()->forward();
    auto ndc = [&](glm::vec3 p) {
        const glm::vec4 c = vp * glm::vec4(p, 1.0f);
        return glm::vec2(c.x, c.y) / c.w;
    };
    EXPECT_NEAR(ndc(ahead).x, 0.0f, 1e-4f);
    EXPECT_NEAR(ndc(ahead).y, 0.0f, 1e-4f);
    EXPECT_GT(ndc(ahead + go->transform()->right()).x, 0.1f);
    EXPECT_GT(ndc(ahead + go->transform()->up()).y, 0.1f);
}

TEST(Projection, OutwardFacesShowClockwise) {
    // The renderer treats clockwise as front-facing: the box face towards a camera that looks
    // along +z must come out clockwise, the far face anticlockwise.
    Engine::Runtime runtime;
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition({0.0f, 0.0f, -5.0f});
    auto* cam = go->AddComponent<Engine::Camera>();
    const glm::mat4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
    const MeshData box = MakeBox();
    // Counted so that the test cannot pass by skipping a face: each side of the undivided box has
    // two triangles.
    int near = 0, far = 0;
    for (size_t t = 0; t < box.indices.size(); t += 3) {
        const glm::vec3 n = box.vertices[box.indices[t]].normal;
        // Leaves out the four sides, whose normals have no z part.
        if (std::fabs(n.z) < 0.5f) continue;
        glm::vec2 s[3];
        for (int k = 0; k < 3; ++k) {
            const glm::vec4 c =
                vp * glm::vec4(box.vertices[box.indices[t + static_cast<size_t>(k)]].position, 1.0f);
            s[k] = glm::vec2(c) / c.w;
        }
        // Twice the signed area, with y up: negative is clockwise. The corners (0,0), (0,1), (1,0)
        // give 0 * 0 - 1 * 1 = -1.
        const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
        if (n.z < 0.0f) {
            EXPECT_LT(area, 0.0f);
            ++near;
        } else {
            EXPECT_GT(area, 0.0f);
            ++far;
        }
    }
    EXPECT_EQ(near, 2);
    EXPECT_EQ(far, 2);
}

TEST(Pose, LimbsSwingAboutTheirTopEnd) {
    Engine::Runtime runtime;
    GameObject* leg = GameObject::Create("LegL");
    leg->transform()->SetLocalPosition({0.2f, 0.5f, 0.0f});
    leg->transform()->SetLocalScale({1.0f, 2.0f, 1.0f});
    const glm::vec3 hip(0.0f, 0.25f, 0.0f), foot(0.0f, -0.25f, 0.0f); // ends of a 0.5-tall mesh, unscaled
    struct Case {
        float degrees;
        glm::vec3 foot; // in the parent's space
    };
    // The scale of 2 puts the hip at 0.5 + 0.25 * 2 = 1 and the foot at 0.5 - 0.25 * 2 = 0, so the
    // leg is 1 long. It keeps that length at 90 degrees, reaching z = 1, because the swing comes
    // after the scale; the other order would give 0.5.
    const Case cases[] = {
        {0.0f, {0.2f, 0.0f, 0.0f}},
        {90.0f, {0.2f, 1.0f, 1.0f}},   // forward: straight out along +z, at hip height
        {-90.0f, {0.2f, 1.0f, -1.0f}}, // backward
        {180.0f, {0.2f, 2.0f, 0.0f}},  // straight up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const glm::mat4 m = SwungLimbMatrix(*leg->transform(), c.degrees, hip);
        ExpectNear(Apply(m, hip), {0.2f, 1.0f, 0.0f}); // the hip stays put
        ExpectNear(Apply(m, foot), c.foot);
    }
    // Names match exactly, case included; anything else is no limb and gets no swing.
    EXPECT_EQ(LimbFromName("ArmR"), Limb::ArmR);
    EXPECT_EQ(LimbFromName("armr"), Limb::None);
    // Four different angles, so that a mixed-up side or limb shows.
    Engine::Pose pose;
    pose.leftArm = 1.0f;
    pose.rightArm = 2.0f;
    pose.leftLeg = 3.0f;
    pose.rightLeg = 4.0f;
    EXPECT_EQ(SwingOf(pose, Limb::ArmL), 1.0f);
    EXPECT_EQ(SwingOf(pose, Limb::LegR), 4.0f);
    EXPECT_EQ(SwingOf(pose, Limb::None), 0.0f);
}

TEST(Pose, TheBodyLeansForwardAndLifts) {
    Engine::Runtime runtime;
    GameObject* body = GameObject::Create("Runner");
    body->transform()->SetLocalPosition({0.0f, 0.0f, 10.0f});
    Engine::Pose pose;
    pose.lean = 30.0f;
    pose.lift = 0.5f;
    const glm::mat4 m = PosedRootMatrix(*body->transform(), pose);
    ExpectNear(Apply(m, glm::vec3(0.0f)), {0.0f, 0.5f, 10.0f});
    // The lean turns about the root's own origin. A head 2 up, leaning 30 degrees (0.5235988
    // radians), moves 2 * 0.5 = 1 forward to z = 11, and its height is 0.5 + 2 * 0.866, about
    // 2.23.
    const glm::vec3 head = Apply(m, {0.0f, 2.0f, 0.0f});
    EXPECT_NEAR(head.z, 10.0f + 2.0f * std::sin(0.5235988f), 1e-4f);
    EXPECT_NEAR(head.y, 0.5f + 2.0f * std::cos(0.5235988f), 1e-4f);
    pose.lean = NAN; // a broken pose shows the plain transform
    pose.lift = 0.0f;
    ExpectNear(Apply(PosedRootMatrix(*body->transform(), pose), {0.0f, 2.0f, 0.0f}), {0.0f, 2.0f, 10.0f});
}

TEST(RenderMath, NormalsStayPerpendicularUnderUnevenScale) {
    // The turn applies to points before the stretch, so the stretch is not along the mesh's own
    // axes and skews it. Normals put through this matrix unchanged would no longer stand at right
    // angles to the surface.
    const glm::mat4 model =
        glm::rotate(glm::scale(glm::mat4(1.0f), {1.0f, 4.0f, 0.5f}), 0.7f, glm::vec3(0, 0, 1));
    const glm::vec3 n = glm::normalize(glm::vec3(1, 1, 0)), tangent(1, -1, 0);
    const glm::vec3 tn = NormalMatrix(model) * n;
    const glm::vec3 tt = glm::mat3(model) * tangent;
    EXPECT_NEAR(glm::dot(glm::normalize(tn), glm::normalize(tt)), 0.0f, 1e-5f);
    // A scale of zero has no inverse; the result is a zero matrix, not infinities or NaN that
    // would spread into the lighting.
    EXPECT_EQ(NormalMatrix(glm::scale(glm::mat4(1.0f), {1.0f, 0.0f, 1.0f})), glm::mat3(0.0f));
}

TEST(RenderMath, SpheresOutsideTheViewAreCulled) {
    const glm::mat4 p = glm::perspective(glm::radians(60.0f), 0.5625f, 0.3f, 100.0f);
    struct Case {
        glm::vec3 centre; // view space, looking down -z
        float radius;
        bool visible;
    };
    // A sphere is visible if part of it may reach into the view. The one 150 away with radius 60
    // comes back to 90, inside the far plane at 100. At depth 10 the view is about 3.25 wide to
    // each side, so the centre at x = 7 is outside, but its side plane is only about 3.6 away,
    // less than the radius of 5.
    const Case cases[] = {
        {{0, 0, -10}, 1.0f, true},   {{0, 0, 10}, 1.0f, false},   {{0, 0, -150}, 1.0f, false},
        {{0, 0, -150}, 60.0f, true}, {{30, 0, -10}, 1.0f, false}, {{7, 0, -10}, 5.0f, true},
        {{0, 0, 0.5f}, 1.0f, true}, // straddling the camera
    };
    for (const Case& c : cases)
        EXPECT_EQ(SphereVisible(p, c.centre, c.radius), c.visible) << c.centre.x << "," << c.centre.z;
}
