/*
 * Checks how a camera maps between world, viewport and screen points, and which camera counts as
 * the main one. Each case builds a fresh Runtime first, then a camera on a new object, and
 * compares results with positions worked out by hand or with the inverse mapping. Screen points
 * are in pixels, with the depth along the view direction as z.
 */
#include "tests/platform/ui/UIKit.h"

#include "platform/render/Camera.h"

using namespace Engine;
using UIKit::ExpectNear;

TEST(Camera, ScreenAndWorldPointsRoundTrip) {
    struct Case {
        const char* what;
        bool ortho;
        glm::vec3 position, euler;
    };
    // clang-format off
    const Case cases[] = {
        {"perspective at the origin", false, {0, 0, 0}, {0, 0, 0}},
        {"perspective, moved and turned", false, {4, 2, -10}, {20, 35, 0}},
        {"orthographic, turned", true, {1, 5, 0}, {0, -90, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        Runtime rt;
        // Names the case in any failure below, since all cases share the same checks.
        SCOPED_TRACE(c.what);
        Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
        cam->orthographic = c.ortho;
        cam->transform()->SetPosition(c.position);
        cam->transform()->SetEulerAngles(c.euler);
        // The screen centre at depth d lies d units straight ahead.
        ExpectNear(cam->ScreenToWorldPoint({540, 960, 7}), c.position + cam->transform()->forward() * 7.0f);
        // Two opposite corners of the 1080 x 1920 screen and a point inside it, each at a
        // different depth.
        for (const glm::vec3 s : {glm::vec3(0, 0, 5), glm::vec3(1080, 1920, 20), glm::vec3(200, 1500, 1)}) {
            const glm::vec3 world = cam->ScreenToWorldPoint(s);
            ExpectNear(cam->WorldToScreenPoint(world), s, 2e-3f);
            // The ray through a screen point passes through its world points.
            const Ray ray = cam->ScreenPointToRay(glm::vec2(s));
            // Projects the point onto the ray. For a point off the ray, GetPoint would give the
            // nearest point on it instead, and the comparison would fail.
            const float along = glm::dot(world - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(along), world, 2e-3f);
        }
    }
}

TEST(Camera, ViewportFollowsTheScreenAndFieldOfView) {
    Runtime rt;
    Screen::SetSize(1000, 2000);
    Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
    cam->fieldOfView = 90.0f; // half height at depth d is d
    // With a half height of 10 at depth 10, y = 10 is the top edge, so viewport y is 1.
    ExpectNear(cam->WorldToViewportPoint({0, 10, 10}), {0.5f, 1.0f, 10.0f});
    // The aspect of 0.5 makes the half width 5 at this depth, so x = 5 lands on the right edge at
    // pixel 1000.
    ExpectNear(cam->WorldToScreenPoint({5, 0, 10}), {1000, 1000, 10});
    cam->rect = {0.5f, 0.0f, 0.5f, 1.0f}; // the right half of the screen
    EXPECT_EQ(cam->pixelWidth(), 500);
    // Screen points still count from the whole screen: the view covers x from 500 to 1000, so its
    // centre is at 750.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 3}), {750, 1000, 3});
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Runtime rt;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = GameObject::Create("Other")->AddComponent<Camera>();
    GameObject* mainGo = GameObject::Create("Main");
    mainGo->SetTag("MainCamera");
    Camera* mainCam = mainGo->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), mainCam);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    mainCam->SetEnabled(false);
    // The other camera is still enabled but has no tag, so it does not step in.
    EXPECT_EQ(Camera::main(), nullptr);
    other->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), other);
}
