/*
 * Checks the short-lived text popups, the modal text box and the sliding tip, mostly by stepping
 * time and noting when something fades, moves or disappears. The popup tests build a small pool
 * under an owner and let its handler choose which popup to show. The text box test borrows the
 * page manager from PageRoot, because closing the box has to open another page. The tip test
 * builds its own canvas and joins the text and the movement helper to the handler by hand.
 */
#include "PagesKit.h"

#include "content/ui/UIRoot.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "qv/QVMovOnEnable.h"
#include "ui/QVLocalizerText.h"
#include "ui/QVText.h"
#include "ui/TextPopup.h"
#include "ui/UITextPopupMenu.h"
#include "ui/UITipHandler.h"
#include "ui/theLocalizer.h"

using namespace Engine;
using PagesKit::kFrame;

namespace {
// Finer than a 60th of a second, so the 0.015 tolerances on the measured times amount to one and a
// half steps.
constexpr float kStep = 0.01f;

// Creates n popups as children of the owner. Call it before adding the handler: the tests never
// pass the pool over, yet expect the handler to serve these objects in this order.
template <class Popup> std::vector<Popup*> MakePool(GameObject& owner, int n) {
    BuildScope scope;
    std::vector<Popup*> out;
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("Popup" + std::to_string(i), owner.transform());
        go->AddComponent<RectTransform>();
        go->AddComponent<CanvasGroup>();
        go->AddComponent<RichText>();
        out.push_back(go->AddComponent<Popup>());
    }
    return out;
}
} // namespace

TEST(TextPopup, HoldsThenFadesOutByOnePointFifteenSeconds) {
    Runtime rt;
    GameObject* owner = GameObject::Create("Popups");
    std::vector<TextPopup*> pool = MakePool<TextPopup>(*owner, 2);
    TextPopupHandler* handler = owner->AddComponent<TextPopupHandler>();
    EXPECT_FALSE(pool[0]->gameObject()->activeSelf()) << "the pool starts hidden";

    TextPopup* p = handler->ShowText("GREAT!", 1.0f);
    ASSERT_EQ(p, pool[0]);
    EXPECT_EQ(p->m_text->text(), "GREAT!");
    // Each popup grows from nothing, so a zero scale marks a fresh start; the restart check at the
    // end relies on it.
    EXPECT_EQ(p->transform()->localScale(), glm::vec3(0.0f));
    // A goneAt of -1 means "still there". If the popup outlives the two seconds, that value fails
    // the lower limit below.
    float t = 0.0f, lastOpaque = 0.0f, goneAt = -1.0f;
    while (t < 2.0f && goneAt < 0.0f) {
        rt.Tick(kStep);
        t += kStep;
        if (!p->gameObject()->activeSelf())
            goneAt = t;
        else if (p->m_canvasGroup->alpha >= 1.0f - kStep - 1e-4f)
            lastOpaque = t;
    }
    // Alpha counts as full down to about 0.99, one step of fading, so this finds the end of the
    // hold. A hold of 0.65 s and a fade of 0.5 s make up the 1.15 s.
    EXPECT_NEAR(lastOpaque, 0.65f, 0.015f);
    // Gone once the fade drops below one frame's time, a little before 1.15 s.
    EXPECT_GT(goneAt, 1.05f);
    EXPECT_LE(goneAt, 1.15f);

    // Busy pool: the next free one, then the first again from scratch.
    EXPECT_EQ(handler->ShowText("A", 1), pool[0]);
    EXPECT_EQ(handler->ShowText({1, 2, 3}, "B", glm::vec4(1), 1), pool[1]);
    EXPECT_EQ(pool[1]->transform()->position(), glm::vec3(1, 2, 3));
    // Only 0.3 s, so neither popup has finished, and popup 0 has visibly grown before it is
    // restarted.
    for (int i = 0; i < 30; ++i)
        rt.Tick(kStep);
    EXPECT_NE(pool[0]->transform()->localScale(), glm::vec3(0.0f));
    EXPECT_EQ(handler->ShowText("C", 1), pool[0]);
    EXPECT_EQ(pool[0]->transform()->localScale(), glm::vec3(0.0f)) << "a restarted popup starts over";
    EXPECT_EQ(pool[0]->m_text->text(), "C");
}

TEST(QVTextPopup, RisesAndIsGoneAfterOneSecond) {
    Runtime rt;
    GameObject* owner = GameObject::Create("Popups");
    std::vector<QVTextPopup*> pool = MakePool<QVTextPopup>(*owner, 1);
    QVTextPopupHandler* handler = owner->AddComponent<QVTextPopupHandler>();
    rt.Tick(kStep);
    EXPECT_EQ(QVTextPopupHandler::I.Get(), handler);
    EXPECT_FALSE(pool[0]->gameObject()->activeSelf());

    // Starts at height 5 in red. The red channel must stay at 1 while only alpha falls.
    QVTextPopup* p = handler->ShowText({0, 5, 0}, "+10", {1, 0, 0, 1}, 2.0f);
    ASSERT_EQ(p, pool[0]);
    float t = 0.0f, lastOpaque = 0.0f, goneAt = -1.0f;
    float lastY = 5.0f;
    while (t < 2.0f && goneAt < 0.0f) {
        rt.Tick(kStep);
        t += kStep;
        if (!p->gameObject()->activeSelf()) {
            goneAt = t;
            // Leaves before the height check, which applies only while the popup is showing.
            break;
        }
        EXPECT_GE(p->transform()->position().y, lastY);
        lastY = p->transform()->position().y;
        EXPECT_EQ(p->m_text->color.x, 1.0f);
        if (p->m_text->color.w >= 1.0f - kStep - 1e-4f) lastOpaque = t;
    }
    EXPECT_NEAR(lastOpaque, 0.5f, 0.015f);
    EXPECT_NEAR(goneAt, 1.0f, 0.015f);
    EXPECT_GT(lastY, 5.5f);
    owner->GetComponent<QVTextPopupHandler>()->SetEnabled(false);
    Object::Destroy(owner);
    rt.Tick(kStep);
    // The singleton reference must be empty once its owner is destroyed and a frame has passed.
    EXPECT_FALSE(QVTextPopupHandler::I);
}

TEST(UITextPopupMenu, ClosesOnlyThroughGotItAndOpensTheNextPage) {
    PagesKit::PageRoot pages; // a manager with test pages; the popup comes from the UI root layout
    // Added to a root that is already running; the instance must be available straight away, with
    // no frame between.
    UIRoot::BuildTextPopupMenu(*pages.root);
    UITextPopupMenu* menu = UITextPopupMenu::instance.Get();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsModalUI());
    EXPECT_FALSE(menu->gameObject()->activeSelf());

    menu->ShowText("Answer by swiping.", "OK", pages.a);
    PagesKit::Frames(pages.rt, 30);
    EXPECT_EQ(menu->m_popupText->GetText(), "Answer by swiping.");
    EXPECT_EQ(menu->m_buttonText->GetText(), "OK");
    EXPECT_FALSE(menu->m_crownRule->activeSelf());

    // Neither the backdrop nor the box itself may close it, so both are tapped before the button
    // is.
    PagesKit::Tap(pages.rt, {540, 1800}); // the backdrop
    PagesKit::Tap(pages.rt, PagesKit::ScreenCentre(menu->m_bar.Get()));
    EXPECT_TRUE(menu->IsEnabled()) << "only its button closes it";
    Button* gotIt = nullptr;
    for (const auto& b : menu->m_buttons)
        if (UIPage::IsName(b.Get(), "GotItButton")) gotIt = b.Get();
    ASSERT_NE(gotIt, nullptr);
    PagesKit::Tap(pages.rt, PagesKit::ScreenCentre(gotIt));
    // A tap steps just two frames, far fewer than a page's usual fade-out, so the box must skip
    // that fade.
    EXPECT_FALSE(menu->gameObject()->activeSelf()) << "closed and hidden at once";
    EXPECT_TRUE(pages.a->IsEnabled()) << "then the page it was given";

    // No page follows this time. The text from the earlier call must be cleared and the rule panel
    // shown in its place.
    menu->ShowCrownRule(nullptr);
    PagesKit::Frames(pages.rt, 2);
    EXPECT_EQ(menu->m_popupText->GetText(), "");
    EXPECT_EQ(menu->m_buttonText->GetText(), "GOT IT");
    EXPECT_TRUE(menu->m_crownRule->activeSelf());
    const QVLocalizerText* rule = menu->m_crownRule->GetComponentInChildren<QVLocalizerText>();
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetLabel(), theLocalizer::I()->GetText("MENU_CROWN_RULE_TEXT"));
    // Guards the comparison above, which two empty strings would also satisfy.
    EXPECT_FALSE(rule->GetLabel().empty());
}

TEST(UITipHandler, SlidesInAndOutAgain) {
    Runtime rt;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    GameObject* tip = nullptr;
    UITipHandler* handler = nullptr;
    {
        BuildScope scope;
        tip = GameObject::Create("Tip", canvas->transform());
        tip->AddComponent<RectTransform>();
        RichText* text = tip->AddComponent<RichText>();
        QVUIMovOnEnable* mov = tip->AddComponent<QVUIMovOnEnable>();
        // The tip waits 800 units to the left and rests at x 0, which is why the checks below look
        // for an x near 0.
        mov->m_offsetOut = {-800, 0};
        mov->m_speedFactor = 0.1f;
        handler = canvas->AddComponent<UITipHandler>();
        handler->m_tipText = text;
        handler->m_movHelper = mov;
    }
    EXPECT_FALSE(tip->activeSelf());
    handler->ShowReviewTimeTip();
    EXPECT_TRUE(tip->activeSelf());
    EXPECT_EQ(handler->m_tipText->text(), "REVIEW TIME!");
    PagesKit::Frames(rt, 60); // 1 s
    EXPECT_TRUE(tip->activeSelf());
    EXPECT_NEAR(dynamic_cast<RectTransform*>(tip->transform())->anchoredPosition().x, 0.0f, 1.0f);
    PagesKit::Frames(rt, 40); // 1.67 s: not yet
    EXPECT_NEAR(dynamic_cast<RectTransform*>(tip->transform())->anchoredPosition().x, 0.0f, 1.0f);
    // This makes 150 frames, or 2.5 s, leaving 0.75 s after the 1.75 s mark for the tip to slide
    // out and go inactive.
    PagesKit::Frames(rt, 50);
    EXPECT_FALSE(tip->activeSelf()) << "slid out after 1.75 s";
}
