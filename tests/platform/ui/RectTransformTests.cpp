/*
 * Checks where a rectangle ends up from its anchors, pivot, size and anchored position, and
 * whether it follows later changes to its parent. The tests build small parent and child trees,
 * change one of them, and read corners or sizes straight back without ticking the runtime, so the
 * results must be current at the moment they are read. Hit tests cover screen points both with no
 * camera and through one.
 */
#include "UIKit.h"

#include "platform/render/Camera.h"
#include "platform/ui/RectTransformUtility.h"

using namespace Engine;
using UIKit::ExpectNear;

namespace {
// A 400 x 200 parent with its pivot at its centre, at the world origin.
RectTransform* MakeParent() {
    GameObject* p = GameObject::Create("Parent");
    auto* rt = p->AddComponent<RectTransform>();
    // Anchors and pivot stay at their defaults, so the rectangle spans x -200 to 200 and y -100 to
    // 100. The corner values in the tests are worked out from these numbers.
    rt->SetSizeDelta({400, 200});
    return rt;
}
RectTransform* MakeChild(RectTransform* parent) {
    return GameObject::Create("Child", parent)->AddComponent<RectTransform>();
}
} // namespace

TEST(RectTransform, AnchorsPivotAndSizePlaceTheRectangle) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        glm::vec3 bottomLeft, topRight; // world corners
    };
    // clang-format off
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {-50, -25, 0}, {50, 25, 0}},
        {"offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {30, -10}, {-20, -35, 0}, {80, 15, 0}},
        {"top-left corner, pivot at its own top-left", {0, 1}, {0, 1}, {0, 1}, {80, 40}, {10, -5},
         {-190, 55, 0}, {-110, 95, 0}},
        {"stretched, inset by 20", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, {-180, -80, 0}, {180, 80, 0}},
        {"stretched across, fixed height at the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 0},
         {-200, -100, 0}, {200, -70, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A new runtime for each case keeps the objects of one case out of the next.
        Runtime rt;
        RectTransform* child = MakeChild(MakeParent());
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        // The size is the span between the anchors plus this delta: a full stretch over the 400 x
        // 200 parent with {-40, -40} gives 360 x 160.
        child->SetSizeDelta(c.sizeDelta);
        // Offsets the pivot from the anchor. In the top-left case the anchor is at (-200, 100), so
        // {10, -5} puts the pivot at (-190, 95); 80 x 40 hung from its own top-left then reaches
        // down to y 55 and across to x -110.
        child->SetAnchoredPosition(c.anchored);
        SCOPED_TRACE(c.what);
        // Corner 0 is the bottom left and corner 2 the top right.
        const auto w = child->GetWorldCorners();
        ExpectNear(w[0], c.bottomLeft);
        ExpectNear(w[2], c.topRight);
        ExpectNear(child->anchoredPosition(), c.anchored);
    }
}

TEST(RectTransform, ResizedParentKeepsChildrenOnTheirAnchors) {
    Runtime rt;
    RectTransform* parent = MakeParent();
    RectTransform* corner = MakeChild(parent); // 20 in from the top-right corner
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetSizeDelta({40, 40});
    corner->SetAnchoredPosition({-40, -40});
    RectTransform* fill = MakeChild(parent);
    fill->Stretch();
    RectTransform* inner = MakeChild(fill); // child of a stretched child follows too
    inner->SetAnchors({0, 0}, {0, 0});
    inner->SetSizeDelta({10, 10});
    inner->SetAnchoredPosition({5, 5});

    // The parent now spans -500 to 500 by -300 to 300. The corner child's centre is at (500 - 40,
    // 300 - 40) = (460, 260), and half its size of 40 puts its top right at (480, 280).
    parent->SetSizeDelta({1000, 600});
    ExpectNear(corner->anchoredPosition(), {-40, -40});
    ExpectNear(corner->GetWorldCorners()[2], {480, 280, 0});
    ExpectNear(fill->GetWorldCorners()[0], {-500, -300, 0});
    ExpectNear(inner->GetWorldCorners()[0], {-500, -300, 0});

    // A new pivot keeps the element's anchored position; its rectangle moves instead.
    parent->SetPivot({0, 0});
    // The parent's origin is now its bottom-left corner, so it spans 0 to 1000 by 0 to 600, and
    // the corner child's top right is at (960 + 20, 560 + 20).
    ExpectNear(parent->anchoredPosition(), {0, 0});
    ExpectNear(parent->GetWorldCorners()[0], {0, 0, 0});
    ExpectNear(corner->GetWorldCorners()[2], {980, 580, 0});
    // Moving the plain transform moves the anchored position with it.
    corner->SetLocalPosition(corner->localPosition() + glm::vec3(-100, 0, 0));
    ExpectNear(corner->anchoredPosition(), {-140, -40});
}

TEST(RectTransform, ContainsScreenPointDirectlyAndThroughACamera) {
    Runtime rt;
    RectTransform* r = MakeParent();
    // With a null camera, world units are read as screen pixels. The rectangle covers x 340 to 740
    // and y 860 to 1060, and the points below lie one pixel to either side of those edges.
    r->SetPosition({540, 960, 0}); // 400 x 200 around the screen centre
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(r, {540, 960}, nullptr));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(r, {341, 861}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(r, {339, 960}, nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(r, {540, 1061}, nullptr));
    glm::vec2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, {600, 900}, nullptr, local));
    // Local points are measured from the pivot: 600 - 540 = 60 and 900 - 960 = -60.
    ExpectNear(local, {60, -60});

    // Seen by a camera 10 units in front of the element, looking at it.
    Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->transform()->SetPosition({540, 960, -10});
    const glm::vec2 centre(cam->WorldToScreenPoint({540, 960, 0}));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(r, centre, cam));
    // 210 units to the right is 10 past the half width of 200.
    const glm::vec2 outside(cam->WorldToScreenPoint({540 + 210, 960, 0}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(r, outside, cam));
    // Behind the camera the plane cannot be hit.
    r->SetPosition({540, 960, -20});
    // The same screen point hit a moment ago; the one change is that the element now lies at z
    // -20, behind the camera at z -10.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(r, centre, cam));
}

// A stretched child's rectangle is its parent's: it follows a resized parent and a new one.
TEST(RectTransform, StretchedRectFollowsParentSizeAndParentChanges) {
    Runtime rt;
    auto* small = GameObject::Create("Small")->AddComponent<RectTransform>();
    small->SetSizeDelta({100.0f, 50.0f});
    auto* big = GameObject::Create("Big")->AddComponent<RectTransform>();
    big->SetSizeDelta({400.0f, 300.0f});
    auto* child = GameObject::Create("Child", small)->AddComponent<RectTransform>();
    child->Stretch();
    // The rectangle is read before each change on purpose: a width cached here and not refreshed
    // would fail the next check.
    EXPECT_FLOAT_EQ(child->rect().width, 100.0f);
    small->SetSizeDelta({120.0f, 50.0f});
    EXPECT_FLOAT_EQ(child->rect().width, 120.0f);
    // The anchors now refer to the new parent, so the child becomes 400 x 300 without another call
    // to Stretch.
    child->SetParent(big, false);
    EXPECT_FLOAT_EQ(child->rect().width, 400.0f);
    EXPECT_FLOAT_EQ(child->rect().height, 300.0f);
}
