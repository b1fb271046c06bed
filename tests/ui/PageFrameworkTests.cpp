/*
 * Drives the page manager, its pages and the tab headers, then reads their public fields back.
 * Every test but the tab one starts from a PageRoot, navigates through the manager or switches a
 * page directly, and steps frames by hand. Where a check follows a call with no tick between them,
 * the effect has to be immediate; fades, slides, key presses and taps need frames first. The
 * manager and the raycast handler are reached through singletons and the sound switch is static,
 * so a test that changes the switch has to put it back.
 */
#include "PagesKit.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "progress/QVMusicSave.h"
#include "ui/UIMovHelper.h"
#include "ui/UITab.h"

using namespace Engine;
using namespace PagesKit;

namespace {
// Turns the stack's references into raw pointers so that one comparison covers both its content
// and its order. The oldest entry comes first and the current page last.
std::vector<UIPage*> Stack(const UIHandler& h) {
    std::vector<UIPage*> out;
    for (const auto& r : h.m_menuStack)
        out.push_back(r.Get());
    return out;
}
// Looks for the page's own raycaster in the handler's enabled list. This is checked apart from the
// component's enabled flag because the two have to change together when a modal page opens.
bool Listed(const UIPage* p) {
    const auto& list = RadiusRaycastHandler::I()->m_enabledList;
    return std::any_of(list.begin(), list.end(),
                       [p](const Ref<RadiusRaycaster>& r) { return r.Get() == p->m_raycaster.Get(); });
}
} // namespace

TEST(UIPage, EveryPageStartsHiddenAndDisabled) {
    PageRoot f;
    // An assertion, not an expectation: the index checks below make sense only with exactly these
    // four pages.
    ASSERT_EQ(f.ui().m_menus.size(), 4u);
    for (const auto& r : f.ui().m_menus) {
        SCOPED_TRACE(r->gameObject()->name());
        EXPECT_FALSE(r->gameObject()->activeSelf());
        EXPECT_FALSE(r->IsEnabled());
        EXPECT_FLOAT_EQ(r->m_canvasGroup->alpha, 0.0f);
    }
    // Indexes follow the order in which PageRoot builds the pages: A is 0, B is 1, the modal page
    // 2 and the plain one 3.
    EXPECT_EQ(f.a->GetIndex(), 0);
    EXPECT_EQ(f.plain->GetIndex(), 3);
    EXPECT_TRUE(f.modal->IsModalUI());
    EXPECT_FALSE(f.a->IsModalUI()) << "no DarkPanel";
    EXPECT_FALSE(f.plain->m_raycaster->enabled());
}

// Follows one running order counter through the whole test. Each opening uses two numbers, so A
// gets 2, B gets 4, B again 6, and A gets 8 when the pop returns to it. The steps depend on each
// other: an extra navigation in the middle shifts every later number.
TEST(UIHandler, StackAndSortingOrdersFollowNavigation) {
    PageRoot f;
    UIHandler& ui = f.ui();
    ui.GotoMenu<PageA>();
    EXPECT_EQ(Stack(ui), (std::vector<UIPage*>{f.a}));
    EXPECT_TRUE(ui.IsCurrMenu<PageA>());
    EXPECT_EQ(f.a->GetSortingOrder(), 2) << "one number when opened, one when enabled";
    EXPECT_TRUE(ui.IsMenuEnabled<PageA>());

    ui.GotoMenu<PageB>();
    EXPECT_EQ(Stack(ui), (std::vector<UIPage*>{f.a, f.b}));
    EXPECT_EQ(f.b->GetSortingOrder(), 4);
    EXPECT_FALSE(f.a->IsEnabled());
    EXPECT_TRUE(ui.IsMenuShowing<PageA>()) << "it fades out first";
    EXPECT_EQ(ui.m_lasMenu.Get(), f.b);

    // Taken just before the repeated call, so the check below counts that call alone and not the
    // first opening.
    const int enables = f.b->enables;
    ui.GotoMenu<PageB>(); // already current: one entry, re-sorted, re-activated
    EXPECT_EQ(Stack(ui), (std::vector<UIPage*>{f.a, f.b}));
    EXPECT_EQ(f.b->GetSortingOrder(), 6);
    EXPECT_EQ(f.b->enables, enables + 1);

    ui.PopMenu();
    EXPECT_EQ(Stack(ui), (std::vector<UIPage*>{f.a}));
    EXPECT_FALSE(f.b->IsEnabled());
    EXPECT_TRUE(f.a->IsEnabled());
    EXPECT_EQ(f.a->GetSortingOrder(), 8) << "popped back to: drawn on top again";
    // The manager's counter and the top page's order agree, so the pop draws from the same
    // sequence as an opening: 6 plus 2.
    EXPECT_EQ(ui.SortingOrder(), 8);

    ui.GotoMenu<PageB>(false, true); // replaces the current entry
    EXPECT_EQ(Stack(ui), (std::vector<UIPage*>{f.b}));
    ui.GotoMenu<PageA>(true, false); // replaces the whole stack
    EXPECT_EQ(Stack(ui), (std::vector<UIPage*>{f.a}));
    EXPECT_EQ(ui.GetUIPage<PageA>(), f.a);
    // B still exists under the root but has left the stack, and that is enough for this lookup to
    // return null.
    EXPECT_EQ(ui.GetUIPage<PageB>(), nullptr);

    ui.PopMenu();
    ui.PopMenu(); // empty: nothing
    EXPECT_TRUE(Stack(ui).empty());
    EXPECT_EQ(ui.GetCurrMenu(), nullptr);

    // A fixed order stays fixed.
    f.b->m_dontChangeOrder = true;
    // Read after the flag is set and compared with itself later, so the test does not depend on
    // which number B happened to hold.
    const int fixed = f.b->GetSortingOrder();
    ui.GotoMenu<PageB>();
    EXPECT_EQ(f.b->GetSortingOrder(), fixed);
    // A page already at the maximum keeps it when opened, even though its m_dontChangeOrder flag
    // was not set here.
    f.a->SetSortingOrder(Canvas::kMaxSortingOrder);
    ui.GotoMenu<PageA>();
    EXPECT_EQ(f.a->GetSortingOrder(), Canvas::kMaxSortingOrder);
    ui.UpdateSortingOrder<PageA>(); // the manager's own call ignores both rules
    EXPECT_EQ(f.a->GetSortingOrder(), ui.SortingOrder());
}

// Requests for a page the root does not hold must leave the stack empty and give null or "not
// showing". The null calls in the middle have no expectation of their own; they pass by returning.
TEST(UIHandler, UnknownClassesAndIndexes) {
    PageRoot f;
    UIHandler& ui = f.ui();
    ui.GotoMenu<NotInRoot>();
    ui.Show<NotInRoot>(true);
    ui.Enable<NotInRoot>(true);
    EXPECT_TRUE(Stack(ui).empty());
    EXPECT_EQ(ui.GetMenu<NotInRoot>(), nullptr);
    EXPECT_EQ(ui.GetMenuObj<NotInRoot>(), nullptr);
    EXPECT_FALSE(ui.IsMenuShowing<NotInRoot>());
    EXPECT_TRUE(ui.IsMenuNotShowing<NotInRoot>());
    EXPECT_EQ(ui.GetMenu<TestPage>(), nullptr) << "a base class matches no page";
    EXPECT_EQ(ui.GetMenu<PageA>(), f.a);
    ui.OnMenuEnable(nullptr);
    ui.OnMenuDisable(nullptr);
    ui.GotoMenu(static_cast<UIPage*>(nullptr), false);

    ui.GotoMenu(4); // the page count wraps to page 0
    EXPECT_TRUE(f.a->IsEnabled());
    EXPECT_TRUE(Stack(ui).empty()) << "opening by index leaves the stack alone";
    // With four pages, -1 wraps to index 3, the plain page. Page 0, opened by the previous call,
    // is switched off in turn.
    ui.GotoMenu(-1);
    EXPECT_TRUE(f.plain->IsEnabled());
    EXPECT_FALSE(f.a->IsEnabled());
}

TEST(UIHandler, HideAllMenusHidesAtOnce) {
    PageRoot f;
    UIHandler& ui = f.ui();
    ui.GotoMenu<PageA>();
    ui.GotoMenu<PageB>();
    // Enabled directly and not through GotoMenu, so hiding has to reach pages opened either way.
    f.modal->Enable(true);
    // No frame is stepped before the checks: the pages must be inactive on return, without the
    // fade that a normal close plays.
    ui.HideAllMenus();
    for (const auto& r : ui.m_menus)
        EXPECT_FALSE(r->gameObject()->activeSelf()) << r->gameObject()->name();
    EXPECT_TRUE(Stack(ui).empty());
    EXPECT_TRUE(ui.ActivedMenus().empty());
    EXPECT_FALSE(ui.HaveModalNode());
}

TEST(UIHandler, ModalPageSwitchesOffInputBeneathIt) {
    PageRoot f;
    UIHandler& ui = f.ui();
    ui.GotoMenu<PageA>();
    // Half a second, enough for A to finish most of its fade before its input is checked.
    Frames(f.rt, 30);
    EXPECT_TRUE(f.a->m_raycaster->enabled());
    EXPECT_TRUE(Listed(f.a));

    f.modal->Enable(true); // opened later: on top
    EXPECT_GT(f.modal->GetSortingOrder(), f.a->GetSortingOrder());
    EXPECT_TRUE(ui.HaveModalNode());
    // Input beneath the modal page goes off inside Enable itself, before any frame is stepped.
    EXPECT_FALSE(f.a->m_raycaster->enabled());
    EXPECT_FALSE(Listed(f.a));
    EXPECT_TRUE(Listed(f.modal));
    EXPECT_EQ(ui.ActivedMenus().front().Get(), f.modal);
    Frames(f.rt, 30);
    // Kept for the second tap after the modal page closes, so both taps hit the same point and
    // only the page above differs.
    const glm::vec2 play = ScreenCentre(f.playButton);
    Tap(f.rt, play);
    EXPECT_TRUE(f.a->clicks.empty()) << "the backdrop takes the press";

    // A page without input on top blocks nothing.
    f.plain->Enable(true);
    EXPECT_FALSE(f.plain->m_raycaster->enabled());
    EXPECT_TRUE(f.modal->m_raycaster->enabled());

    // Input returns to A at once. A closing page takes about half a second to fade, so the tap
    // below lands while the modal page is still visible.
    f.modal->Enable(false);
    EXPECT_TRUE(f.a->m_raycaster->enabled());
    EXPECT_FALSE(ui.HaveModalNode());
    Tap(f.rt, play);
    EXPECT_EQ(f.a->clicks, (std::vector<std::string>{"PlayButton"}));
}

TEST(UIPage, FadesInAndOutOnTheStatedTimes) {
    PageRoot f;
    f.a->Enable(true);
    int frames = 0;
    // The limit of 600 frames, ten seconds, makes a fade that never finishes fail the time check
    // instead of hanging the run.
    while (f.a->TransitionFactor() <= 0.9f && frames < 600) {
        f.rt.Tick(kFrame);
        ++frames;
    }
    // The tolerance allows 0.27 to 0.31 s, which at 60 frames a second means 17 or 18 frames.
    EXPECT_NEAR(frames * kFrame, 0.29f, 0.02f);
    EXPECT_FLOAT_EQ(f.a->m_canvasGroup->alpha, f.a->TransitionFactor());
    PagesKit::Frames(f.rt, 120);
    EXPECT_NEAR(f.a->TransitionFactor(), 1.0f, 1e-3f);

    f.a->Enable(false);
    frames = 0;
    while (f.a->gameObject()->activeSelf() && frames < 600) {
        f.rt.Tick(kFrame);
        ++frames;
    }
    // Measured until the object goes inactive, not until a given alpha; 29 to 31 frames are
    // accepted.
    EXPECT_NEAR(frames * kFrame, 0.50f, 0.02f);

    // Shown without input from nothing: hidden again on its next step.
    f.b->Show(true);
    f.rt.Tick(kFrame);
    EXPECT_FALSE(f.b->gameObject()->activeSelf());
}

TEST(UIPage, DisabledPageSlidesItsElementsOutWhileFading) {
    PageRoot f;
    GameObject* slide = UIBuild::MakeRect(*f.a->gameObject(), "Panel", {0, 0}, {100, 100});
    GameObject* marker = GameObject::Create("markerOut", slide->transform());
    marker->transform()->SetLocalPosition({0, -800, 0});
    UIMovHelper* mov = slide->AddComponent<UIMovHelper>();
    // The panel was added after the page had been built, so the page has to gather its moving
    // elements again before it can slide this one.
    f.a->SetUp(true);
    ASSERT_EQ(f.a->m_moveUIs.size(), 1u);
    const glm::vec3 home = slide->transform()->localPosition();

    f.a->Enable(true);
    EXPECT_EQ(slide->transform()->localPosition(), home + glm::vec3(0, -800, 0))
        << "each opening starts hidden";
    Frames(f.rt, 90);
    EXPECT_NEAR(slide->transform()->localPosition().y, home.y, 1.0f);
    EXPECT_TRUE(mov->IsShowing());

    f.a->Enable(false);
    // A quarter of a second is about half of the fade-out, so the page is still active and its
    // elements must still be moving.
    Frames(f.rt, 15);
    EXPECT_TRUE(f.a->gameObject()->activeSelf());
    EXPECT_LT(slide->transform()->localPosition().y, home.y - 100.0f) << "still stepped while it fades";
    EXPECT_FALSE(mov->IsShowing());

    mov->SetDir({1, 0.5f, 1});
    // The direction scales the hidden position component by component: with home at y 0, -800
    // times 0.5 gives -400.
    EXPECT_EQ(mov->GetOrgHidePosition(), (home + glm::vec3(0, -800, 0)) * glm::vec3(1, 0.5f, 1));
}

TEST(UIPage, BackKeyOnceShownAndOnlyWithInput) {
    PageRoot f;
    f.a->Enable(true);
    // Five frames are about 0.08 s, well before the 0.29 s at which a page passes 0.9 shown.
    Frames(f.rt, 5); // not shown enough yet
    InputScript::KeyPress(KeyCode::Escape);
    f.rt.Tick(kFrame);
    EXPECT_EQ(f.a->backs, 0);
    Frames(f.rt, 30);
    InputScript::KeyPress(KeyCode::Escape);
    f.rt.Tick(kFrame);
    EXPECT_EQ(f.a->backs, 1);
    f.rt.Tick(kFrame);
    EXPECT_EQ(f.a->backs, 1) << "one press, one call";

    f.plain->Enable(true);
    Frames(f.rt, 40);
    InputScript::KeyPress(KeyCode::Escape);
    f.rt.Tick(kFrame);
    EXPECT_EQ(f.plain->backs, 0) << "a page without input ignores the back key";
}

TEST(UIPage, ButtonsAreWiredToThePageOnceAndClickQuietlyWithSoundOff) {
    PageRoot f;
    // Wiring again with either argument must not add a second listener, or one tap would be
    // recorded twice.
    f.a->UpdateButtonOnClickedListenter(true);
    f.a->UpdateButtonOnClickedListenter(false);
    EXPECT_EQ(f.playButton->onClick.GetListenerCount(), 1);
    AudioSource* click = f.root->GetComponent<AudioSource>();
    // 4410 samples at 44100 a second last 0.1 s. A tap takes two frames, about 0.03 s, so the clip
    // is still playing when it is checked.
    click->clip = std::make_shared<AudioClip>("click", 44100, std::vector<float>(4410, 0.1f));

    f.a->Enable(true);
    Frames(f.rt, 30);
    Tap(f.rt, ScreenCentre(f.playButton));
    EXPECT_EQ(f.a->clicks, (std::vector<std::string>{"PlayButton"}));
    EXPECT_TRUE(click->isPlaying());
    // Stopped by hand so that the later check can only be about the second tap.
    click->Stop();
    EXPECT_TRUE(UIPage::IsName(f.playButton, "PlayButton"));
    EXPECT_FALSE(UIPage::IsName(f.playButton, "playbutton"));

    QVMusicSave::SoundIsOn = false;
    Tap(f.rt, ScreenCentre(f.playButton));
    // Restored right after the tap because the switch is static and outlives this test.
    QVMusicSave::SoundIsOn = true;
    EXPECT_EQ(f.a->clicks.size(), 2u);
    EXPECT_FALSE(click->isPlaying());
}

TEST(UIHandler, SecondManagerRemovesItself) {
    PageRoot f;
    UIHandler* first = UIHandler::I.Get();
    GameObject* again = Instantiate(Template("UIRoot2", [](GameObject& r) { r.AddComponent<UIHandler>(); }));
    Ref<GameObject> ref(again);
    // The duplicate is gone after one frame: its reference turns false, while the singleton still
    // points at the first manager.
    f.rt.Tick(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_EQ(UIHandler::I.Get(), first);
}

TEST(UITabButton, ActiveHeaderGrowsAndShowsItsList) {
    Runtime rt;
    GameObject* bar = GameObject::Create("Tabs");
    std::vector<UITabButton*> heads;
    std::vector<GameObject*> lists;
    for (int i = 0; i < 3; ++i) {
        GameObject* h = GameObject::Create("Head" + std::to_string(i), bar->transform());
        // An uneven starting scale shows that growth is a factor of 1.15 on each axis: 2 becomes
        // 2.3 and 1 becomes 1.15.
        h->transform()->SetLocalScale({2, 2, 1});
        UITabButton* t = h->AddComponent<UITabButton>();
        t->m_tab = static_cast<UITab::Tab>(i);
        t->m_frame = h->AddComponent<Image>();
        t->m_activeFrame = Sprite("tab_active");
        lists.push_back(GameObject::Create("List" + std::to_string(i)));
        t->m_ownList = lists.back();
        heads.push_back(t);
    }
    for (UITabButton* t : heads)
        t->SetActiveTab(UITab::Tab::Animation);
    // The second round moves the active tab, so anything the first round changed on another header
    // must be undone, its scale included.
    for (UITabButton* t : heads)
        t->SetActiveTab(UITab::Tab::SkinShape);
    for (int i = 0; i < 3; ++i) {
        const bool active = i == 2;
        SCOPED_TRACE(i);
        // A header stays visible when its tab is not active, unlike the plain UITab below, which
        // hides its own object.
        EXPECT_TRUE(heads[i]->gameObject()->activeSelf());
        EXPECT_EQ(heads[i]->transform()->localScale(),
                  active ? glm::vec3(2.3f, 2.3f, 1.15f) : glm::vec3(2, 2, 1));
        EXPECT_EQ(lists[i]->activeSelf(), active);
        EXPECT_EQ(heads[i]->m_frame->activeSprite().name, active ? "tab_active" : "");
    }
    // A plain tab shows only for its own tab.
    GameObject* panel = GameObject::Create("Panel");
    UITab* tab = panel->AddComponent<UITab>();
    tab->m_tab = UITab::Tab::Skin;
    tab->SetActiveTab(UITab::Tab::Animation);
    EXPECT_FALSE(panel->activeSelf());
    tab->SetActiveTab(UITab::Tab::Skin);
    EXPECT_TRUE(panel->activeSelf());
}
