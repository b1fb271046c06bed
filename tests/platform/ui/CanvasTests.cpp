/*
 * Builds small canvas trees in a live Runtime and checks where elements land on screen, in which
 * order they draw and which canvas, group and scaler they answer to. A test creates its Runtime
 * first and its objects after it. Changes of screen size, scaler and sibling order are checked
 * after a Tick. Activation, reparenting, sorting order and group settings are checked straight
 * away, so those answers must not wait for a frame.
 */
#include "UIKit.h"

#include "platform/render/Camera.h"
#include "platform/runtime/Debug.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/UISystem.h"

using namespace Engine;
using UIKit::ExpectNear;

// The factors come from width / 1080 and height / 1920. Expand takes the smaller: 1920x1080 gives
// 1.778 and 0.5625, so 0.5625. Shrink takes the larger: 1080x2400 gives 1 and 1.25, so 1.25.
// Matching blends the two by `match`: 2160x1920 gives 2 and 1, and halfway is their geometric
// mean, 1.41421.
TEST(CanvasScaler, KeepsTheReferenceLayoutOnAnyScreen) {
    struct Case {
        int w, h;
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float factor;
    };
    using M = CanvasScaler::ScreenMatchMode;
    // clang-format off
    const Case cases[] = {
        {1080, 1920, M::Expand, 0, 1.0f},    {540, 960, M::Expand, 0, 0.5f},
        {1920, 1080, M::Expand, 0, 0.5625f}, // landscape: the height decides
        {1080, 2400, M::Expand, 0, 1.0f},    // tall phone: the width decides
        {1080, 2400, M::Shrink, 0, 1.25f},   {2160, 1920, M::MatchWidthOrHeight, 0, 2.0f},
        {2160, 1920, M::MatchWidthOrHeight, 1, 1.0f}, {2160, 1920, M::MatchWidthOrHeight, 0.5f, 1.41421f},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A new Runtime for each case keeps the previous canvas out of the next one.
        Runtime rt;
        Screen::SetSize(c.w, c.h);
        Canvas* canvas = UIKit::MakeCanvas();
        CanvasScaler* s = canvas->gameObject()->AddComponent<CanvasScaler>();
        s->screenMatchMode = c.mode;
        s->matchWidthOrHeight = c.match;
        rt.Tick(0.016f);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " mode " << static_cast<int>(c.mode));
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f);
        // The canvas covers the screen exactly, whatever its size in reference pixels.
        const auto corners = canvas->rectTransform()->GetWorldCorners();
        ExpectNear(corners[0], {0, 0, 0}, 1e-2f);
        ExpectNear(corners[2], {static_cast<float>(c.w), static_cast<float>(c.h), 0}, 1e-2f);
        // In reference pixels the canvas grows where the screen has room to spare: 1920x1080 at
        // 0.5625 is 3413.33 by 1920.
        ExpectNear(canvas->rectTransform()->rect().size(), glm::vec2(c.w, c.h) / c.factor, 1e-2f);
    }
}

TEST(Canvas, ScreenResizeKeepsAnchoredElementsInPlace) {
    Runtime rt;
    Canvas* canvas = UIKit::MakeCanvas();
    canvas->gameObject()->AddComponent<CanvasScaler>();
    GameObject* go = GameObject::Create("TopRight", canvas->transform());
    auto* r = go->AddComponent<RectTransform>();
    // Both anchors sit on the parent's top right corner. A 100-unit square centred 50 units in
    // from there touches the corner exactly, which is why corner 2 is compared with the screen
    // size.
    r->SetAnchors({1, 1}, {1, 1});
    r->SetSizeDelta({100, 100});
    r->SetAnchoredPosition({-50, -50});
    rt.Tick(0.016f);
    ExpectNear(r->GetWorldCorners()[2], {1080, 1920, 0});
    Screen::SetSize(720, 1600); // a narrower window
    rt.Tick(0.016f);
    ExpectNear(r->GetWorldCorners()[2], {720, 1600, 0}, 1e-2f);
    // The position is in reference units, so a resize changes the scale (here to 0.6667) and
    // leaves this value alone.
    ExpectNear(r->anchoredPosition(), {-50, -50});
}

TEST(Canvas, CameraCanvasFillsTheViewAtItsPlaneDistance) {
    Runtime rt;
    Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    // Placed away from the origin, so a canvas that ignored the camera's position would miss the
    // corners.
    cam->transform()->SetPosition({3, 4, -20});
    Canvas* canvas = UIKit::MakeCanvas();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 50;
    rt.Tick(0.016f);
    const auto corners = canvas->rectTransform()->GetWorldCorners();
    // The third component is the distance in front of the camera, so 50 confirms the plane
    // distance as well.
    ExpectNear(cam->WorldToScreenPoint(corners[0]), {0, 0, 50}, 0.05f);
    ExpectNear(cam->WorldToScreenPoint(corners[2]), {1080, 1920, 50}, 0.05f);
    EXPECT_EQ(CanvasEventCamera(canvas), cam);
    canvas->worldCamera = nullptr; // without its camera it behaves as an overlay
    EXPECT_EQ(CanvasEventCamera(canvas), nullptr);
}

TEST(Canvas, NumbersGraphicsInDrawOrder) {
    Runtime rt;
    Canvas* canvas = UIKit::MakeCanvas();
    Image* back = UIKit::MakeImageAt(*canvas->gameObject(), "Back", {100, 100}, {50, 50});
    Image* front = UIKit::MakeImageAt(*back->gameObject(), "Front", {10, 10}, {5, 5});
    Image* culled = UIKit::MakeImageAt(*canvas->gameObject(), "Culled", {100, 100}, {50, 50});
    culled->cull = true;
    Image* last = UIKit::MakeImageAt(*canvas->gameObject(), "Last", {100, 100}, {50, 50});
    // Numbers run parent first, then children, then the next sibling. The culled image gets -1 and
    // uses up no number, so "Last" is 2 and not 3, yet it still counts among the canvas's four
    // graphics.
    EXPECT_EQ(back->depth(), 0);
    EXPECT_EQ(front->depth(), 1);
    EXPECT_EQ(culled->depth(), -1);
    EXPECT_EQ(last->depth(), 2);
    EXPECT_EQ(canvas->graphics().size(), 4u);

    // Hiding an element takes it out; moving one to the front renumbers at the next frame.
    back->gameObject()->SetActive(false);
    EXPECT_EQ(back->depth(), -1);
    // Hiding the parent takes its child out too, and the remaining image moves up to 0 without a
    // Tick.
    EXPECT_EQ(front->depth(), -1);
    EXPECT_EQ(last->depth(), 0);
    back->gameObject()->SetActive(true);
    back->transform()->SetAsLastSibling();
    rt.Tick(0.016f);
    EXPECT_EQ(last->depth(), 0);
    EXPECT_EQ(back->depth(), 1);

    // A nested canvas draws its own subtree.
    Canvas* nested = front->gameObject()->AddComponent<Canvas>();
    EXPECT_EQ(front->canvas(), nested);
    EXPECT_EQ(front->depth(), 0);
    // "Front" now belongs to the nested canvas, where numbering starts again at 0; "Back",
    // "Culled" and "Last" remain here.
    EXPECT_EQ(canvas->graphics().size(), 3u);
    EXPECT_FALSE(nested->isRootCanvas());
    EXPECT_EQ(nested->rootCanvas(), canvas);
}

TEST(Canvas, SortingAndRenderOrders) {
    Runtime rt;
    Canvas* a = UIKit::MakeCanvas("A", 5);
    Canvas* b = UIKit::MakeCanvas("B", 2);
    Canvas* c = UIKit::MakeCanvas("C", 40000);
    EXPECT_EQ(c->sortingOrder(), Canvas::kMaxSortingOrder);
    // Orders outside the allowed range are clamped at either end. C therefore sorts first, ahead
    // of B with 2 and A with 5, whatever the order of creation.
    c->SetSortingOrder(-40000);
    EXPECT_EQ(c->sortingOrder(), Canvas::kMinSortingOrder);
    EXPECT_EQ(c->renderOrder(), 0);
    EXPECT_EQ(b->renderOrder(), 1);
    EXPECT_EQ(a->renderOrder(), 2);
}

// Each runtime lists its own canvases; one switched off while another runtime is current
// still leaves its own runtime's list.
TEST(Canvas, EnabledCanvasesAreListedPerRuntime) {
    Runtime first;
    Canvas* mine = UIKit::MakeCanvas("First");
    ScopedLogCapture quiet; // the second runtime warns that it replaces the first
    Runtime second;
    EXPECT_TRUE(Canvas::AllCanvases().empty());
    Canvas* theirs = UIKit::MakeCanvas("Second");
    // This canvas belongs to the first runtime while the second is current, so it must be taken
    // off the first one's list and leave the second one's alone.
    mine->gameObject()->SetActive(false);
    ASSERT_EQ(Canvas::AllCanvases().size(), 1u);
    EXPECT_EQ(Canvas::AllCanvases()[0], theirs);
    // Ticking makes the first runtime current again, so the next line looks at its list.
    first.Tick(0.016f);
    EXPECT_TRUE(Canvas::AllCanvases().empty());
}

TEST(CanvasGroup, GatesAlphaInteractionAndRaycastsDownTheTree) {
    Runtime rt;
    Canvas* canvas = UIKit::MakeCanvas();
    CanvasGroup* outer = canvas->gameObject()->AddComponent<CanvasGroup>();
    Image* img = UIKit::MakeImageAt(*canvas->gameObject(), "Img", {0, 0}, {10, 10});
    img->color.w = 0.5f;
    CanvasGroup* inner = img->gameObject()->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    inner->alpha = 0.5f;
    // The image's own colour alpha counts as well: 0.5 * 0.5 * 0.5 = 0.125. Without the outer
    // group, further down, it is 0.25.
    EXPECT_FLOAT_EQ(img->inheritedAlpha(), 0.125f);
    EXPECT_TRUE(img->Raycast({0, 0}, nullptr));
    // One group that lets raycasts through is enough to stop hits on everything below it, although
    // the inner group still allows them.
    outer->blocksRaycasts = false;
    EXPECT_FALSE(img->Raycast({0, 0}, nullptr));
    EXPECT_FALSE(CanvasGroup::AllowsRaycasts(img->gameObject()));
    inner->ignoreParentGroups = true; // the outer group no longer counts
    EXPECT_TRUE(img->Raycast({0, 0}, nullptr));
    EXPECT_FLOAT_EQ(img->inheritedAlpha(), 0.25f);
    inner->interactable = false;
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(img->gameObject()));
    inner->SetEnabled(false); // a disabled group changes nothing
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(img->gameObject()));
    // Disabling the inner group also ends its ignoreParentGroups, so the outer group's setting
    // blocks raycasts again.
    EXPECT_FALSE(img->Raycast({0, 0}, nullptr));
}

// What a canvas keeps about the hierarchy above it (the canvas it belongs to, its scaler)
// follows every change there: switching the outer canvas, moving out and back, a scaler added.
TEST(Canvas, RootAndScalerFollowTheHierarchy) {
    Runtime rt;
    Canvas* outer = UIKit::MakeCanvas("Outer");
    GameObject* holder = GameObject::Create("Holder", outer->transform());
    Canvas* inner = holder->AddComponent<Canvas>();
    EXPECT_EQ(inner->rootCanvas(), outer);
    // A disabled canvas is passed over in the search for the root, so the inner one becomes its
    // own root until the outer is switched back on.
    outer->SetEnabled(false);
    EXPECT_TRUE(inner->isRootCanvas());
    outer->SetEnabled(true);
    EXPECT_FALSE(inner->isRootCanvas());
    holder->transform()->SetParent(nullptr);
    EXPECT_TRUE(inner->isRootCanvas());
    EXPECT_EQ(inner->rootCanvas(), inner);
    holder->transform()->SetParent(outer->transform());
    EXPECT_EQ(inner->rootCanvas(), outer);

    Screen::SetSize(540, 960);
    Canvas* late = UIKit::MakeCanvas("Late");
    rt.Tick(0.016f);
    // Half the reference size, but with no scaler the factor stays 1. This Tick comes before the
    // scaler is added, so a remembered "no scaler" has to be dropped.
    EXPECT_FLOAT_EQ(late->scaleFactor(), 1.0f);
    late->gameObject()->AddComponent<CanvasScaler>();
    rt.Tick(0.016f);
    EXPECT_FLOAT_EQ(late->scaleFactor(), 0.5f) << "a scaler added later takes effect";
}
