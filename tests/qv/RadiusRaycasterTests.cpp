/*
 * Checks which single UI element a touch selects when elements may be hit a little outside their
 * own rectangle. World builds canvases with a raycaster each and one handler; Cast sends a pointer
 * position through the handler and returns the name of the element chosen. The first test covers
 * the ranking within one canvas, the second what is left out and what state a cast leaves behind,
 * the third the ranking between canvases.
 */
#include "tests/ui/PagesKit.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "qv/RadiusTouchUI.h"

using namespace Engine;
using Priority = RadiusTouchUI::Priority;

namespace {

// One element to build. The tables fill it by position in braces, so the order of the fields
// matters.
struct Element {
    const char* name;
    glm::vec2 centre;
    glm::vec2 size{200, 100};
    bool touch = false; // carries a RadiusTouchUI (defaults: radius 35)
    Priority priority = Priority::Normal;
    float inner = 0.0f; // inner border offset on every side (own area), when not 0
};

// rt must stay the first member: the initialiser of handler already creates a game object and
// needs the Runtime alive.
struct World {
    Runtime rt;
    RadiusRaycastHandler* handler = GameObject::Create("Handler")->AddComponent<RadiusRaycastHandler>();

    RadiusRaycaster* MakeCanvas(const char* name, int order) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->SetSortingOrder(order);
        return go->AddComponent<RadiusRaycaster>();
    }
    Image* Add(RadiusRaycaster* caster, const Element& e) {
        GameObject* go = GameObject::Create(e.name, caster->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // With both anchors in the canvas's lower left corner, centre is a position in the
        // pointer's coordinates and the size delta is the full size.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta(e.size);
        rt->SetAnchoredPosition(e.centre);
        Image* img = go->AddComponent<Image>();
        if (e.touch) {
            auto* t = go->AddComponent<RadiusTouchUI>();
            t->m_priority = e.priority;
            if (e.inner != 0.0f) {
                t->m_useInnerBorderOffset = true;
                t->m_innerBorderOffsetLeft = t->m_innerBorderOffsetTop = e.inner;
                t->m_innerBorderOffsetRight = t->m_innerBorderOffsetBottom = e.inner;
            }
        }
        return img;
    }
    // The name of the one element the handler answers, "" for none.
    std::string Cast(glm::vec2 at) {
        PointerEventData e;
        e.position = at;
        std::vector<RaycastResult> hits;
        handler->Raycast(e, hits);
        EXPECT_LE(hits.size(), 1u);
        return hits.empty() ? "" : hits.front().gameObject->name();
    }
};

} // namespace

TEST(RadiusRaycaster, PicksOneElementOfACanvas) {
    struct Case {
        const char* what;
        bool globalOverload;
        std::vector<Element> elements; // in draw order
        glm::vec2 pointer;
        const char* hit;
    };
    // A is 200 x 100 around (300, 300): x 200..400, y 250..350. B sits just above it.
    const Element A{"A", {300, 300}, {200, 100}, true};
    const Element B{"B", {300, 430}, {200, 100}, true}; // y 380..480
    Element bHigh = B;
    bHigh.priority = Priority::High;
    Element aLow = A;
    aLow.priority = Priority::Low;
    const Element plainA{"P", {300, 300}};
    const Element overA{"Over", {320, 300}, {200, 100}, true};
    // Over spans x 220..420; a negative offset of 40 on each side moves the edges inwards.
    Element shrunkOver = overA;
    shrunkOver.inner = -40.0f; // own area x 260..380
    // Priority is compared first, and a plain element ranks below High and above Low. Between
    // equals an own area that holds the pointer wins, then the nearer own area, then the higher
    // depth. At y = 360 A is 10 away and B 20, so A wins; at 372 they are 22 and 8 away, so B
    // does. At 347 B is reached only through its radius, as 380 - 35 = 345.
    const Case cases[] = {
        {"20 units left of a touch button hits", false, {A}, {180, 300}, "A"},
        {"40 units left misses", false, {A}, {160, 300}, ""},
        {"a plain element is hit only inside", false, {plainA}, {199, 300}, ""},
        {"global radius: 8 beside hits", true, {plainA}, {192, 300}, "P"},
        {"global radius: 12 beside misses", true, {plainA}, {188, 300}, ""},
        {"High beats Normal even inside the Normal's own area", false, {A, bHigh}, {300, 347}, "B"},
        {"equal priority: the own area holding the pointer wins", false, {A, B}, {300, 347}, "A"},
        {"neither holds it: the nearer own area wins (A)", false, {A, B}, {300, 360}, "A"},
        {"neither holds it: the nearer own area wins (B)", false, {A, B}, {300, 372}, "B"},
        {"both hold it: the higher depth wins", false, {A, overA}, {300, 300}, "Over"},
        {"both hold it, other draw order", false, {overA, A}, {300, 300}, "A"},
        {"the inner border shrinks the own area", false, {A, shrunkOver}, {230, 300}, "A"},
        {"Low loses to a plain element", false, {plainA, aLow}, {300, 300}, "P"},
        {"High beats a plain element", false, {plainA, bHigh}, {300, 347}, "B"},
        {"global overload ranks plain elements by own area", true, {plainA, B}, {300, 355}, "P"},
    };
    for (const Case& c : cases) {
        // A new World for each row, so no element of an earlier row can be hit.
        World w;
        RadiusRaycaster* caster = w.MakeCanvas("Canvas", 0);
        caster->m_globalRadiusOverload = c.globalOverload;
        for (const Element& e : c.elements)
            w.Add(caster, e);
        EXPECT_EQ(w.Cast(c.pointer), c.hit) << c.what;
    }
}

TEST(RadiusRaycaster, SkipsWhatCannotBeHitAndRestoresLayouts) {
    World w;
    RadiusRaycaster* caster = w.MakeCanvas("Canvas", 0);
    Image* img = w.Add(caster, {"A", {300, 300}, {200, 100}, true});
    auto* rt = img->rectTransform();
    EXPECT_EQ(w.Cast({300, 300}), "A");
    // A cast enlarges the rectangle for its test, so position and size are compared with the
    // values given before it.
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(300, 300)) << "the grown rectangle is put back";
    EXPECT_EQ(rt->sizeDelta(), glm::vec2(200, 100));

    img->raycastTarget = false;
    EXPECT_EQ(w.Cast({300, 300}), "");
    img->raycastTarget = true;
    img->cull = true; // depth -1
    // The depth changes to -1 only when the canvas is updated in a tick, hence a tick after each
    // change of cull.
    w.rt.Tick(0.016f);
    EXPECT_EQ(img->depth(), -1);
    EXPECT_EQ(w.Cast({300, 300}), "");
    img->cull = false;
    w.rt.Tick(0.016f);
    img->transform()->SetLocalEulerAngles({0, 180, 0}); // faces away
    EXPECT_EQ(w.Cast({300, 300}), "");
    caster->ignoreReversedGraphics = false;
    EXPECT_EQ(w.Cast({300, 300}), "A");
    caster->ignoreReversedGraphics = true;
    img->transform()->SetLocalEulerAngles({0, 0, 0});

    EXPECT_EQ(w.Cast({-5, 300}), "") << "a pointer off the screen";
    caster->SetEnabled(false);
    // Disabling takes the raycaster off the handler's list at once, without a tick, and enabling
    // lists it again.
    EXPECT_TRUE(w.handler->m_enabledList.empty());
    EXPECT_EQ(w.Cast({300, 300}), "") << "no raycaster listed, no hit";
    caster->SetEnabled(true);
    EXPECT_EQ(w.Cast({300, 300}), "A");
    // Casting must not use up or enlarge the handler's pool, whether the casts hit or missed.
    EXPECT_EQ(w.handler->m_pool.size(), static_cast<size_t>(RadiusRaycastHandler::kPoolSize));
}

TEST(RadiusRaycaster, ChoosesAcrossCanvases) {
    struct Case {
        const char* what;
        int order1, order2;
        glm::vec2 two;      // where canvas 2's element is ("One" is around (300, 300))
        bool fillerOnFirst; // a graphic drawn before "One" raises its depth to 1
        glm::vec2 pointer;
        const char* hit;
    };
    // Here the own area counts before the canvas order: at y = 347 One holds the pointer and beats
    // order 5, and at 372 Two is 8 away against 22 for One. Order decides only when both hold the
    // pointer. On equal orders the lower depth wins, the reverse of the rule within one canvas.
    const Case cases[] = {
        {"the own area holding the pointer beats a higher canvas",
         0,
         5,
         {300, 430},
         false,
         {300, 347},
         "One"},
        {"neither holds it: the nearer wins", 5, 0, {300, 430}, false, {300, 372}, "Two"},
        {"both hold it: the higher sorting order wins", 1, 2, {300, 300}, false, {300, 300}, "Two"},
        {"equal orders: the lower depth wins", 3, 3, {300, 300}, true, {300, 300}, "Two"},
        {"equal orders and depths: the first listed stays", 3, 3, {300, 300}, false, {300, 300}, "One"},
    };
    for (const Case& c : cases) {
        World w;
        RadiusRaycaster* first = w.MakeCanvas("C1", c.order1);
        RadiusRaycaster* second = w.MakeCanvas("C2", c.order2);
        // Added before One so that it takes depth 0, and placed far from every pointer in the
        // table so that it is never hit itself.
        if (c.fillerOnFirst) w.Add(first, {"Filler", {900, 1800}, {10, 10}});
        w.Add(first, {"One", {300, 300}, {200, 100}, true});
        w.Add(second, {"Two", c.two, {200, 100}, true});
        EXPECT_EQ(w.Cast(c.pointer), c.hit) << c.what;
    }
}
