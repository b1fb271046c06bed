// The coin bet: the stake flies off the wallet once and is recorded for the level, a short
// wallet or a missing video refuses with the wiggle and pays nothing, a video tops the
// wallet up, declining skips the level; and in the real game a survived question pays the
// stake back.
#include "CoinKit.h"

#include "progress/UIBetCoins.h"
#include "progress/UIGiveCoinHandler.h"
#include "questions/SpecialQuestionAnimGate.h"
#include "tests/race/RaceFixture.h"
#include "ui/BuyButtonBehavior.h"

#include <gtest/gtest.h>

using namespace Engine;
using CoinKit::CoinRoot;
using CoinKit::Frames;
using CoinKit::RunUntil;

namespace {

// Runs 30 frames after enabling the page, because callers read its texts and press its buttons as
// soon as this returns.
UIBetCoins* OpenBet(CoinRoot& r) {
    UIBetCoins* page = r.ui().GetMenu<UIBetCoins>();
    page->Enable(true);
    Frames(r.rt, 30);
    return page;
}

// A failed ASSERT leaves this helper but not the calling test: the missing button is reported, the
// tap is skipped and the test goes on.
void Press(CoinRoot& r, UIBetCoins* page, const char* name) {
    Button* b = CoinKit::FindButton(page->gameObject(), name);
    ASSERT_NE(b, nullptr) << name;
    CoinKit::Tap(r.rt, b);
}

// A null reference counts as hidden, and so does an object whose parent is inactive.
bool Showing(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

} // namespace

TEST(BetCoins, TheStakeFliesOffTheWalletOnce) {
    CoinRoot r(500);
    UIBetCoins* page = OpenBet(r);
    EXPECT_EQ(CoinKit::TextOf(page->m_betCoinsText), UIBetCoins::GetStakeText(0));
    EXPECT_EQ(CoinKit::TextOf(page->m_betCoinsText), "0<size=60%>/200</size> <sprite=0>");
    EXPECT_NE(CoinKit::TextOf(page->m_descText).find("<color=#F8F68C>200<sprite=0></color>"),
              std::string::npos);
    // A wallet of 500 covers the stake of 200, so there is nothing to top up.
    EXPECT_FALSE(Showing(page->m_getMoreCoinsHolder));

    Press(r, page, "BetButton");
    EXPECT_FALSE(Showing(page->m_exitButton)) << "no way out while the stake flies";
    Press(r, page, "BetButton"); // a second press while it flies does nothing
    std::vector<int> wallet;
    // The condition doubles as a sampler: each time it is checked it records the wallet and
    // compares the counter with what has left it. With 460 in the wallet, the counter must show a
    // stake of 40.
    RunUntil(r.rt, [&] {
        wallet.push_back(UserData::GetCoins());
        const std::string stake = UIBetCoins::GetStakeText(500 - wallet.back());
        EXPECT_EQ(CoinKit::TextOf(page->m_betCoinsText), stake) << "the counter shows what has been taken";
        return page->m_coinHandler->IsDone();
    });
    // Sorted when read backwards means the wallet did not rise at any point during the flight.
    EXPECT_TRUE(std::is_sorted(wallet.rbegin(), wallet.rend()));
    // A value strictly between 300 and 500 proves the stake was not taken in a single step.
    EXPECT_TRUE(std::any_of(wallet.begin(), wallet.end(), [](int w) { return w > 300 && w < 500; }))
        << "the coins leave one by one";
    EXPECT_EQ(UserData::GetCoins(), 300);
    Frames(r.rt, 2);
    EXPECT_EQ(CoinKit::TextOf(page->m_betCoinsText), UIBetCoins::GetStakeText(200));
    EXPECT_TRUE(page->IsEnabled()) << "a short pause on the full stake";
    Frames(r.rt, 35);
    EXPECT_FALSE(page->IsEnabled());
    // Keeps running after the page has closed, so that a late second deduction would show up.
    Frames(r.rt, 60);
    EXPECT_EQ(UserData::GetCoins(), 300) << "taken once";
}

TEST(BetCoins, RefusalsPayNothing) {
    struct Case {
        const char* name;
        int wallet;
        const char* button;
    };
    for (const Case c : {Case{"short wallet", 150, "BetButton"}, Case{"no video", 150, "GetCoinsButton"}}) {
        SCOPED_TRACE(c.name);
        CoinRoot r(c.wallet);
        CoinKit::Videos videos; // never ready
        UIBetCoins* page = OpenBet(r);
        ASSERT_TRUE(Showing(page->m_getMoreCoinsHolder));
        // The shortfall is the stake less the wallet: 200 - 150 = 50.
        EXPECT_NE(CoinKit::TextOf(page->m_needMoreCoinsText).find("<color=#F8F68C>+50<sprite=0></color>"),
                  std::string::npos)
            << CoinKit::TextOf(page->m_needMoreCoinsText);
        Press(r, page, c.button);
        // The button that was pressed is the one that must wiggle, so the case picks which
        // behaviour to watch.
        BuyButtonBehavior* wiggle =
            std::string(c.button) == "BetButton" ? page->m_betBehavior.Get() : page->m_getCoinBehavior.Get();
        EXPECT_TRUE(wiggle->IsWiggling());
        // One is expected in both cases, so the count has to start from zero for each of them.
        EXPECT_EQ(Haptics::Count(HapticType::Failure), 1);
        // Long enough for a coin flight started by mistake to change the wallet.
        Frames(r.rt, 90);
        EXPECT_EQ(UserData::GetCoins(), c.wallet);
        EXPECT_TRUE(page->IsEnabled());
        EXPECT_TRUE(Showing(page->m_exitButton));
        EXPECT_EQ(videos.video.shown, 0);
    }
}

TEST(BetCoins, AVideoTopsTheWalletUpByTheStake) {
    CoinRoot r(150);
    CoinKit::Videos videos;
    videos.video.ready = true;
    UIBetCoins* page = OpenBet(r);
    Press(r, page, "GetCoinsButton");
    ASSERT_EQ(videos.video.shown, 1);
    CoinKit::Videos::Finish(true);
    RunUntil(
        r.rt, [] { return UserData::GetCoins() != 150; }, 60);
    // The wait ends at the first change and the full 350 is already there, so the 200 arrives in
    // one step. That covers the stake, which is why the top-up offer disappears.
    EXPECT_EQ(UserData::GetCoins(), 350);
    EXPECT_FALSE(Showing(page->m_getMoreCoinsHolder)) << "enough to bet now";

    // A video closed early pays nothing.
    UserData::SetCoins(100);
    // The wallet was changed behind the page's back, so the page must be told to look again; at
    // 100 it is short once more and offers the video.
    page->UpdateStatus();
    Press(r, page, "GetCoinsButton");
    CoinKit::Videos::Finish(false);
    Frames(r.rt, 30);
    EXPECT_EQ(UserData::GetCoins(), 100);
}

TEST(BetCoins, DecliningSkipsTheSpecialLevel) {
    CoinRoot r(500);
    // Set before the page opens, so that the check below shows declining has cleared it.
    UserData::SetBonusLevelActive(true);
    UIBetCoins* page = OpenBet(r);
    Press(r, page, "NoThanksButton");
    EXPECT_FALSE(page->IsEnabled());
    EXPECT_FALSE(UserData::IsBonusLevelActived());
    EXPECT_EQ(UserData::GetCoins(), 500);
}

// In the game: the controller records the stake, and each question survived pays it back.
TEST_F(RaceFixture, BetStakeIsTakenOnceAndASurvivedQuestionPaysItBack) {
    Boot(3, 0, true, 7, /*bonus=*/true);
    UserData::SetCoins(500);
    Frames(2);
    ASSERT_TRUE(Level()->IsSpecialMode());
    // The controller opens the page once the camera is in; the fixture bets through it.
    SpecialQuestionAnimGate* gate = Level()->GetLevelSpecial()->GetGate();
    // The bet is placed in the course of this call, so the page is closed and the wallet is down
    // to 300 when it returns.
    StartRace();
    EXPECT_FALSE(UIHandler::I->GetMenu<UIBetCoins>()->IsEnabled());
    EXPECT_EQ(UserData::GetCoins(), 300);
    // The level keeps its own record of the stake, and the reward for surviving is worked out as
    // the same 200.
    EXPECT_EQ(Lm()->m_betCoins, 200);
    EXPECT_EQ(Lm()->GetRewardCoins(), 200);
    // A swipe counts on all three: the gate has started, the player is ready and a question
    // exists. The question is used without a null check on the next line.
    ASSERT_TRUE(RunUntil([&] { return gate->m_started && P()->m_isReady && P()->GetCurrQuestion(); }, 10.0f));
    // Passes true when the left answer is correct, so the swipe goes to the correct side.
    Swipe(P()->GetCurrQuestion()->IsLeftCorrect());
    ASSERT_TRUE(RunUntil([&] { return UserData::GetCoins() == 500; }, 8.0f)) << "the stake comes back";
    // A second payout or a late deduction would move the wallet away from 500 during these frames.
    Frames(60);
    EXPECT_EQ(UserData::GetCoins(), 500) << "the stake was taken once, by the page";
}
