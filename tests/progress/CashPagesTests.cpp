// The cash pages: when an offer opens, free and video collections, the fly-in count and the
// balance counting up, the cap, the redeem page's panels, and the cash button group.
#include "CoinKit.h"

#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/CanvasGroup.h"
#include "progress/UIGiveCoinHandler.h"
#include "progress/UIPPAdd.h"
#include "progress/UIPPRedeem.h"
#include "progress/UIPPText.h"
#include "ui/BuyButtonBehavior.h"

#include <gtest/gtest.h>

using namespace Engine;
using CoinKit::CoinRoot;
using CoinKit::Frames;
using CoinKit::RunUntil;

namespace {

// Looks the page up at each call, so no test holds on to a page from an earlier CoinRoot.
UIPPAdd* Add() { return UIPPAdd::I.Get(); }

// A null reference counts as hidden, and so does an object under an inactive parent.
bool Showing(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

// Offers `usd` and lets the page fade in far enough to take taps.
void Offer(CoinRoot& r, float usd) {
    // The call may decline to open the page, for example with the feature off, so this helper does
    // not promise an open page; tests that depend on it check for themselves.
    UIPPAdd::ShowPPUI(usd);
    Frames(r.rt, 30);
}

// If the button is missing, the ASSERT ends this helper alone, and the test carries on without the
// tap.
void Press(CoinRoot& r, const char* name) {
    Button* b = CoinKit::FindButton(Add()->gameObject(), name);
    ASSERT_NE(b, nullptr) << name;
    CoinKit::Tap(r.rt, b);
}

} // namespace

TEST(CashAdd, OpensOnlyWithTheFeatureOnAndAnAmount) {
    struct Case {
        const char* name;
        bool feature;
        float usd;
        bool opens;
    };
    // Each of the first three cases breaks a single condition: the feature flag, an amount of
    // zero, or an amount below zero.
    for (const Case c : {Case{"feature off", false, 0.5f, false}, Case{"nothing to add", true, 0.0f, false},
                         Case{"a debt", true, -1.0f, false}, Case{"an offer", true, 0.5f, true}}) {
        SCOPED_TRACE(c.name);
        CoinRoot r;
        UserData::SetShowPaypal(c.feature);
        UIPPAdd::ShowPPUI(c.usd);
        Frames(r.rt, 2);
        EXPECT_EQ(Add()->IsEnabled(), c.opens);
        // A new save starts with 3 free collections. Showing an offer takes one at once, before
        // the player chooses; an offer that does not open leaves all 3.
        EXPECT_EQ(UserData::GetFreeCollectNumber(), c.opens ? 2 : 3)
            << "an offer shown uses a free collection";
        if (c.opens) {
            EXPECT_EQ(CoinKit::TextOf(Add()->m_plusText), "+0.50<size=50%>USD</size>");
        }
    }
}

TEST(CashAdd, ThreeFreeOffersThenAVideo) {
    CoinRoot r;
    UserData::SetShowPaypal(true);
    // The count goes 3, 2, 1, 0 over the first three offers, so the third is still free although
    // it uses the last one. The fourth finds 0 and asks for a video.
    for (int offer = 1; offer <= 4; ++offer) {
        SCOPED_TRACE(offer);
        Offer(r, 0.25f);
        ASSERT_TRUE(Add()->IsEnabled());
        EXPECT_EQ(Showing(Add()->m_collectHolder), offer <= 3);
        EXPECT_EQ(Showing(Add()->m_collectWithAdHolder), offer > 3);
        // Declining does not give the free collection back, which is how this loop uses them up
        // without adding cash.
        Press(r, "NoThanksButton");
        EXPECT_FALSE(Add()->IsEnabled()) << "declining closes the page";
        // Lets the page finish closing before the next offer is made.
        Frames(r.rt, 40);
    }
    EXPECT_EQ(UserData::GetUSD(), 0.0f) << "nothing declined is added";
}

TEST(CashAdd, CollectingFliesCentsAndCountsTheBalanceUp) {
    // Icons follow the cents, but within bounds: 3 cents still fly 5 icons, and 237 cents fly 200.
    // The last case also meets the balance cap: 99.50 + 2.37 would be 101.87, but 99.90 is stored.
    struct Case {
        float start, usd;
        int icons;
        float balance;
    };
    for (const Case c :
         {Case{0.0f, 0.03f, 5, 0.03f}, Case{1.0f, 2.37f, 200, 3.37f}, Case{99.5f, 2.37f, 200, 99.9f}}) {
        SCOPED_TRACE(c.usd);
        CoinRoot r;
        UserData::SetShowPaypal(true);
        UserData::SetUSD(c.start);
        Offer(r, c.usd);
        Press(r, "CollectButton");
        // The balance is saved before the icons fly, so the animation affects what is shown and
        // not what is owned.
        EXPECT_FLOAT_EQ(UserData::GetUSD(), c.balance) << "the amount is stored at once, capped";
        UIGivePPHandler* fly = Add()->m_ppHandler.Get();
        // Two frames of the tap have passed; no icon lands that soon.
        EXPECT_EQ(fly->GetCount(), c.icons);
        EXPECT_FALSE(Showing(Add()->m_holder)) << "the offer hides while the cash flies";

        std::vector<std::string> texts;
        // Notes the balance text each time it differs from the last one noted, until the flight is
        // done; texts therefore holds the steps of the climb in order, without repeats in a row.
        RunUntil(r.rt, [&] {
            const std::string t = Add()->m_ppText->m_text->GetText();
            if (texts.empty() || texts.back() != t) texts.push_back(t);
            return fly->IsDone();
        });
        // The stored balance is already the new one here, so the label has to start from the old
        // value by itself.
        EXPECT_EQ(texts.front(), UIPPText::GetUSDText(c.start)) << "the balance starts from the old value";
        // The small offer is left out because three cents, shown to two decimals, can give no more
        // than four different texts.
        if (c.icons == 200) {
            EXPECT_GT(texts.size(), 5u) << "it climbs as the icons land";
        }
        EXPECT_TRUE(Add()->IsEnabled());
        Frames(r.rt, 25); // 0.35 s after the last icon
        EXPECT_FALSE(Add()->IsEnabled());
        EXPECT_EQ(Add()->m_ppText->m_text->GetText(), UIPPText::GetUSDText(c.balance));
        // Checked again after the page has closed, so that a second payment at the end of the
        // flight would be caught.
        EXPECT_FLOAT_EQ(UserData::GetUSD(), c.balance) << "collected once";
    }
}

TEST(CashAdd, VideoCollectRefusesWithoutAVideoAndCollectsAfterOne) {
    CoinRoot r;
    CoinKit::Videos videos;
    UserData::SetShowPaypal(true);
    // Uses up the free collections directly, so the first offer already needs a video.
    Engine::PlayerPrefs::SetInt(UserData::FREE_USD_COLLECT_NUMBER, 0);
    Offer(r, 1.5f);
    ASSERT_TRUE(Showing(Add()->m_collectWithAdHolder));

    Press(r, "CollectWithAdButton");
    EXPECT_TRUE(Add()->m_collectWithAdBehavior->IsWiggling()) << "no video: the button refuses";
    EXPECT_EQ(Haptics::Count(HapticType::Failure), 1);
    EXPECT_EQ(UserData::GetUSD(), 0.0f);
    EXPECT_TRUE(Add()->IsEnabled()) << "the offer stays";

    // The video becomes ready while the same offer is still open, so the earlier refusal must not
    // have used up the offer or blocked its button.
    videos.video.ready = true;
    Press(r, "CollectWithAdButton");
    EXPECT_EQ(videos.video.shown, 1);
    // Showing the video pays nothing by itself; the cash depends on how it ends.
    Frames(r.rt, 10);
    EXPECT_EQ(UserData::GetUSD(), 0.0f) << "nothing before the video ends";
    CoinKit::Videos::Finish(true);
    RunUntil(
        r.rt, [] { return UserData::GetUSD() > 0.0f; }, 60);
    // The wait stops at the first change, so the whole 1.50 must be stored in one go.
    EXPECT_FLOAT_EQ(UserData::GetUSD(), 1.5f);
}

TEST(CashAdd, AClosedVideoPaysNothing) {
    CoinRoot r;
    CoinKit::Videos videos;
    videos.video.ready = true;
    UserData::SetShowPaypal(true);
    Engine::PlayerPrefs::SetInt(UserData::FREE_USD_COLLECT_NUMBER, 0);
    Offer(r, 1.5f);
    Press(r, "CollectWithAdButton");
    // Passing false reports a video that was closed before its end.
    CoinKit::Videos::Finish(false);
    Frames(r.rt, 30);
    EXPECT_EQ(UserData::GetUSD(), 0.0f);
    EXPECT_TRUE(Add()->IsEnabled());
    // The holder is hidden while cash flies, so seeing it also shows that no collection began.
    EXPECT_TRUE(Showing(Add()->m_holder)) << "the offer is still there to take";
}

TEST(CashRedeem, PanelsAndWayBack) {
    CoinRoot r;
    UIPPRedeem* page = r.ui().GetMenu<UIPPRedeem>();
    // The texts are read before the page has been opened, so they must be filled in by then.
    EXPECT_NE(CoinKit::TextOf(page->m_needText).find("100.00<size=85%> USD</size>"), std::string::npos)
        << CoinKit::TextOf(page->m_needText);
    EXPECT_NE(CoinKit::TextOf(page->m_rulesText).find("100.00"), std::string::npos);
    EXPECT_NE(CoinKit::TextOf(page->m_tipsText).find("100.00"), std::string::npos);

    // Another page is opened first, so that leaving the redeem page has somewhere to return to.
    r.OpenPage();
    r.ui().GotoMenu<UIPPRedeem>();
    Frames(r.rt, 30);
    // The three flags say which panel shows after the button is pressed; each step has exactly one
    // of them true.
    struct Step {
        const char* button;
        bool main, rules, tips;
    };
    // The order matters, because each step starts from the panel the one before it left open: the
    // exit buttons for the rules and the tips can be pressed once their own panel shows.
    for (const Step s :
         {Step{"InfoButton", false, true, false}, Step{"RuleExitButton", true, false, false},
          Step{"CashOutButton", false, false, true}, Step{"TipsExitButton", true, false, false}}) {
        SCOPED_TRACE(s.button);
        CoinKit::Tap(r.rt, CoinKit::FindButton(page->gameObject(), s.button));
        EXPECT_EQ(Showing(page->m_mainBar), s.main);
        EXPECT_EQ(Showing(page->m_ruleBar), s.rules);
        EXPECT_EQ(Showing(page->m_tipsBar), s.tips);
    }
    CoinKit::Tap(r.rt, CoinKit::FindButton(page->gameObject(), "ExitButton"));
    EXPECT_FALSE(page->IsEnabled());
    EXPECT_TRUE(r.ui().IsCurrMenu<CoinKit::CoinTestPage>()) << "back to the page it came from";
}

TEST(CashButtons, ShowOnlyWithTheCashFeature) {
    CoinRoot r;
    GameObject* holder = nullptr;
    {
        BuildScope scope;
        GameObject* go = GameObject::Create("CashButtons", r.page->transform());
        holder = GameObject::Create("Holder", go->transform());
        // The holder is assigned after the component has been added. Both happen inside the build
        // scope, which closes before the page opens.
        go->AddComponent<PPHandler>()->m_holder = holder;
    }
    r.OpenPage();
    // The feature has not been switched on yet in this new CoinRoot, so opening the page leaves
    // the holder inactive.
    EXPECT_FALSE(holder->activeSelf());
    UserData::SetShowPaypal(true);
    // One frame is enough: the group follows the setting while the page stays open, with no need
    // to reopen it.
    Frames(r.rt, 1);
    EXPECT_TRUE(holder->activeSelf());
    // The feature is still on here, so the full balance alone is what hides the buttons.
    UserData::SetUSD(UserData::MAX_USD);
    Frames(r.rt, 1);
    EXPECT_FALSE(holder->activeSelf()) << "a full balance hides the cash buttons";
}
