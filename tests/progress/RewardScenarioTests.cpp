// The reward pages in the real game: the lucky-spin round hands the win page over to the
// wheel, whose way on is the next race; a full key row turns the home page into the key
// boxes; a trophy unveiled from the third level on brings the mystery chest before the
// home page; the floating supply box stays away once its list is all owned.
#include "content/race/Levels.h"
#include "content/ui/AdOverlay.h"
#include "platform/runtime/FindObjects.h"
#include "progress/GachaMachineHandler.h"
#include "progress/LuckySpinHandler.h"
#include "progress/LuckyWheel.h"
#include "progress/SupplyBoxHandler.h"
#include "progress/UIBoxUnlock.h"
#include "progress/UIGachaMachine.h"
#include "progress/UILuckySpin.h"
#include "progress/UIMysteryChest.h"
#include "progress/UISupplyBox.h"
#include "progress/UITournamentProgressNew.h"
#include "racers/ResourcesManager.h"
#include "tests/race/RaceFixture.h"
#include "ui/UIHandler.h"
#include "ui/UIHome.h"
#include "ui/UIWin.h"

#include <gtest/gtest.h>

namespace {

// Drives the booted game from outside: it ends races, presses buttons by name and runs frames
// until an expected page is enabled. The helpers here finish a race by writing ranks, close
// sponsor cards while waiting, and look pages up through UIHandler, so a test reads as a chain of
// page changes. What a page pays is checked against UserData, with the wallet read before the
// press that earns the prize and again once the page has let go. Waits have a time limit, so a
// page that fails to come ends as a failed check rather than a hang.
class RewardScenario : public RaceFixture {
public:
    // Ends the race at once with the player first among `finishers`.
    void WinRace() {
        StartRace();
        LevelEntity* level = Level();
        // Ranks count from 0, so the player is first and the opponents follow without a gap: with
        // GetRankToWin() at 3, opponents 0, 1 and 2 get ranks 1, 2 and 3.
        P()->SetFinishRank(0, 0.0f);
        for (int i = 1; i <= Lm()->GetRankToWin(); ++i)
            level->GetOppCharacterByIndex(i - 1)->SetFinishRank(i, 0.0f);
        Lm()->EndGame();
        // ASSERT_TRUE returns from the enclosing function when it fails, which is why this helper
        // must stay void.
        ASSERT_TRUE(RunUntil([this] { return Lm()->m_result != LevelManager::Result::None; }, 3.0f));
    }
    // Frames until `done`, watching every sponsor card to its end.
    bool RunWatchingAds(const std::function<bool()>& done, float seconds) {
        return RunUntil(
            [&] {
                Content::AdOverlay* ad = Content::AdOverlay::I.Get();
                // A card can be closed only after its countdown. Closing comes before `done` is
                // asked, so the condition is judged with the card already dismissed.
                if (ad && ad->IsPresenting() && !ad->IsCounting()) ad->Close();
                return done();
            },
            seconds);
    }
    template <class T> T* Page() { return UIHandler::I->GetMenu<T>(); }
    // False while there is no handler or no such page, so it can be polled through a change of
    // scene.
    template <class T> bool Enabled() { return UIHandler::I && Page<T>() && Page<T>()->IsEnabled(); }
};

// The first normal level with a lucky-spin round.
int SpinLevel() {
    // Searches levels 2 to 59. The -1 for no match is caught by the caller's check for a level
    // above 0.
    for (int lvl = 2; lvl < 60; ++lvl)
        if (Randomizer::SpinIndex(lvl) >= 0 && Content::ModeForLevel(lvl) == LevelMode::Normal) return lvl;
    return -1;
}

} // namespace

TEST_F(RewardScenario, TheLuckySpinRoundOpensTheWheelWhichLeadsToTheNextRace) {
    const int level = SpinLevel();
    ASSERT_GT(level, 0);
    // Boots straight into the round that SpinIndex names, so that one win is enough to reach the
    // wheel.
    Boot(level, Randomizer::SpinIndex(level));
    WinRace();
    UIWin* win = Page<UIWin>();
    ASSERT_TRUE(RunUntil([this] { return Enabled<UILuckySpin>(); }, 8.0f)) << "no wheel";
    EXPECT_EQ(win->GetRoundCoinsFlown(), 0) << "the wheel pays this round, not the node";
    const int before = UserData::GetCoins();

    Frames(70); // the wheel takes no press in its first second
    ASSERT_TRUE(TapButton("SpinButton", 3.0f));
    LuckyWheel* wheel = Page<UILuckySpin>()->m_luckyWheel.Get();
    ASSERT_TRUE(RunUntil([&] { return wheel->m_gotRewarded; }, 8.0f)) << "the wheel never stopped";
    // Copied while the wheel still points at the winning slot, because the pages change before the
    // amount is compared.
    const ResourcesManager::SupplyBoxItem prize = wheel->m_closetItem->m_rewardItem;
    // A skin or dance is presented first; the wheel waits for it.
    RunUntil([&] { return Enabled<UISupplyBox>() || Autoplay::FindPressable("NoThanksButton"); }, 5.0f);
    // The prize page and the wheel both have a NoThanksButton, so the prize has to be dismissed
    // before that name can mean the wheel's way out.
    if (Enabled<UISupplyBox>()) {
        ASSERT_TRUE(TapButton("NoThanksButton", 3.0f));
    }
    ASSERT_TRUE(RunUntil([&] { return Page<UILuckySpin>()->m_spinAgainHolder->activeInHierarchy(); }, 8.0f));
    // A prize without coins may carry a negative amount, which counts as 0. From 500 coins, a
    // prize of 200 must give 705 minus 5, that is 700, and one of -1 must leave 500.
    EXPECT_EQ(UserData::GetCoins(), before + std::max(prize.m_coins, 0));

    // The finished race's manager may still be there after the press, so the wait below asks for a
    // different one; otherwise it could succeed at once.
    Engine::Ref<LevelManager> old = Lm();
    ASSERT_TRUE(TapButton("NoThanksButton"));
    EXPECT_TRUE(RunWatchingAds([&] { return Lm() && Lm() != old.Get() && Lm()->GetLevel(); }, 15.0f))
        << "no next race";
}

TEST_F(RewardScenario, AFullKeyRowOpensTheKeyBoxesAndThePlayerGoesHomeWithTheKeysSpent) {
    // The keys are stored before booting, so the row is already full when the home page would
    // first appear.
    UserData::SetKeys(3);
    Boot(3);
    ASSERT_TRUE(RunUntil([this] { return Enabled<UIBoxUnlock>(); }, 5.0f)) << "no key boxes";
    EXPECT_FALSE(Enabled<UIHome>());
    const int before = UserData::GetCoins();
    for (const char* box : {"BoxButton1", "BoxButton5", "BoxButton9"}) {
        ASSERT_TRUE(TapButton(box, 2.0f)) << box;
        // The count must read 0 from the first box on, not fall by one with each box.
        EXPECT_EQ(UserData::GetKeys(), 0);
    }
    ASSERT_TRUE(TapButton("NoThanksButton", 5.0f)) << "no way out once the keys are spent";
    EXPECT_TRUE(RunUntil([this] { return Enabled<UIHome>(); }, 2.0f));
    // A lower bound: three boxes at 110 or more each come to at least 330 coins.
    EXPECT_GE(UserData::GetCoins(), before + 3 * 110) << "three boxes paid";
    EXPECT_EQ(UserData::GetKeys(), 0);
    // The next home page stays: no keys, no boxes.
    UIHandler::I->GotoMenu<UIHome>();
    // Gives the home page time to hand over to the boxes, so that their absence means something.
    Frames(2);
    EXPECT_FALSE(Enabled<UIBoxUnlock>());
}

TEST_F(RewardScenario, ATrophyFromTheThirdLevelOnBringsTheMysteryChestBeforeTheHomePage) {
    // Rounds count from 0, so the last one is the number of rounds minus 1. Winning it completes
    // level 2 and moves the save on to level 3.
    Boot(2, Randomizer::GetRaceRoundNumber(2) - 1);
    WinRace();
    ASSERT_EQ(UserData::GetLastLevel(), 3);
    NextRace(); // the trophy just won is unveiled in the room
    ASSERT_TRUE(RunUntil([this] { return Enabled<UIMysteryChest>(); }, 10.0f)) << "no chest";
    EXPECT_FALSE(Enabled<UIHome>());
    const int before = UserData::GetCoins();
    ASSERT_TRUE(TapButton("OpenWithAdButton", 3.0f));
    ASSERT_TRUE(RunWatchingAds([this] { return Enabled<UISupplyBox>(); }, 20.0f)) << "no prize";
    const ResourcesManager::SupplyBoxItem prize = Page<UISupplyBox>()->m_supplyBoxItem;
    // An id of -1 means the prize has no skin or no dance; with both at -1 it must be the chest's
    // fixed coin amount.
    if (prize.m_skinID != -1) {
        EXPECT_TRUE(UserData::IsSkinOwned(prize.m_skinID));
    } else if (prize.m_danceID != -1) {
        EXPECT_TRUE(UserData::IsWinAnimOwned(prize.m_danceID));
    } else {
        EXPECT_EQ(prize.m_coins, UIMysteryChest::CHEST_COINS);
    }
    EXPECT_FALSE(Enabled<UIHome>()) << "the room waits for the prize";
    ASSERT_TRUE(TapButton("NoThanksButton", 3.0f));
    EXPECT_TRUE(RunUntil([this] { return Enabled<UIHome>(); }, 5.0f));
    EXPECT_EQ(UserData::GetCoins(), before + std::max(prize.m_coins, 0));
}

TEST_F(RewardScenario, TheFloatingSupplyBoxStaysAwayOnceItsListIsOwned) {
    // The order matters: the first pass boots the game with the list not yet owned, and the second
    // goes on in the same game after owning it all.
    for (bool allOwned : {false, true}) {
        SCOPED_TRACE(allOwned);
        if (allOwned)
            for (const ResourcesManager::SupplyBoxItem& i : LevelManager::Resources()->m_boxItems) {
                if (i.m_skinID != -1) UserData::SetSkinOwned(i.m_skinID, false, false);
                if (i.m_danceID != -1) UserData::SetWinAnimOwned(i.m_danceID, false);
            }
        if (!allOwned)
            Boot(3);
        else
            NextRace();
        Frames(3);
        bool shown = false;
        // Finding a handler is not enough, since the box counts as shown only when it and its
        // parents are active.
        for (SupplyBoxHandler* box : Engine::FindObjectsOfType<SupplyBoxHandler>(true))
            shown = shown || box->gameObject()->activeInHierarchy();
        EXPECT_EQ(shown, !allOwned);
    }
}

TEST_F(RewardScenario, TheStandAloneWheelAndGachaScenesShowTheirPageAndGoBackThroughTheLevelLoader) {
    Boot(3);
    GachaMachineHandler::Load();
    ASSERT_TRUE(RunUntil([this] { return Enabled<UIGachaMachine>(); }, 3.0f)) << "no gacha page";
    EXPECT_FALSE(LevelManager::I) << "a scene of its own";
    EXPECT_FALSE(Enabled<UIHome>());
    ASSERT_TRUE(TapButton("NoThanksButton"));
    ASSERT_TRUE(RunUntil([this] { return Lm() && Lm()->GetLevel(); }, 5.0f)) << "no race after the gacha";

    LuckySpinHandler::Load();
    ASSERT_TRUE(RunUntil([this] { return Enabled<UILuckySpin>(); }, 3.0f)) << "no wheel";
    EXPECT_FALSE(Enabled<UIHome>());
    Frames(70);
    ASSERT_TRUE(TapButton("SpinButton"));
    ASSERT_TRUE(RunWatchingAds(
        [this] {
            // The condition itself dismisses a skin or dance prize, as the wheel waits for that.
            // Without the page check the press could hit the wheel's own button of the same name
            // and leave too early.
            if (Enabled<UISupplyBox>()) TapButton("NoThanksButton", 0.5f);
            return Page<UILuckySpin>()->m_spinAgainHolder->activeInHierarchy();
        },
        10.0f));
    ASSERT_TRUE(TapButton("NoThanksButton"));
    EXPECT_TRUE(RunWatchingAds([this] { return Lm() && Lm()->GetLevel(); }, 15.0f))
        << "no race after the wheel";
}
