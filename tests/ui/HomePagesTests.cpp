// The pages around a race in the real game, booted headless: the home page in front of a
// waiting race, the revive offer after a failed bonus level, and the bonus and boss results.
// Buttons are pressed by taps through the UI event path, as a player would.
#include "PagesKit.h"
#include "tests/race/RaceFixture.h"

#include "content/GameBoot.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "progress/UIBoxUnlock.h"
#include "progress/UserData.h"
#include "questions/QuestionGate.h"
#include "race/LevelEntity.h"
#include "race/LevelManager.h"
#include "racers/Player.h"
#include "tests/RunUntil.h"

#include "content/ui/AdOverlay.h"
#include "platform/services/AdsMode.h"
#include "platform/services/EventLog.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "progress/UIBetCoins.h"
#include "progress/UIGiveCoinHandler.h"
#include "progress/UIPPAdd.h"
#include "progress/UITournamentProgressNew.h"
#include "questions/TheTriviaHandler.h"
#include "racers/NameLabel.h"
#include "services/QVAdsHandler.h"
#include "services/QVRemoteCfgs.h"
#include "ui/BuyButtonBehavior.h"
#include "ui/QVText.h"
#include "ui/UIBonus.h"
#include "ui/UIBonusRevive.h"
#include "ui/UIBoss.h"
#include "ui/UIHandler.h"
#include "ui/UIHome.h"
#include "ui/UIShowingIAd.h"
#include "ui/UITextPopupMenu.h"
#include "ui/YouEarnedText.h"

#include <optional>

using namespace Engine;

namespace {

// Tests boot the game with BootAtHome or LoseBonusLevel first; the page helpers below reach
// through the UI root and the race scene, which exist only after that.
class AroundRaceTest : public RaceFixture {
protected:
    // The ad mode and the vibration switch are static settings, so a test that picks Never or Fail
    // would otherwise pass its choice on to the next one. WatchAdToTheEnd depends on the house
    // mode.
    void TearDown() override {
        AdsSettings::SetMode(AdsMode::House);
        Haptics::SetEnabled(true);
    }

    // The game booted on an in-memory store, its race scene at home with its controller
    // started; the tutorial is done, so the race waits for play.
    void BootAtHome(int level, bool bonus = false) {
        Boot(level, 0, /*tutorialDone=*/true, 7, bonus);
        Frames(2);
    }

    UIHandler& Ui() { return *UIHandler::I.Get(); }
    template <class T> T* Page() { return Ui().GetMenu<T>(); }
    // Opens a page and gives it half a second, at 60 frames a second, before the caller presses
    // anything. Tests that time a page from its first frame call GotoMenu themselves.
    template <class T> T* Open() {
        Ui().GotoMenu<T>();
        Frames(30);
        return Page<T>();
    }

    // Inactive buttons are searched too, so a hidden button is still found here and it is up to
    // the caller to ask whether it is active. Null means the page has no button of that name.
    Button* Find(UIPage* page, const std::string& name) {
        for (Button* b : page->gameObject()->GetComponentsInChildren<Button>(true))
            if (b->gameObject()->name() == name) return b;
        return nullptr;
    }
    // A button counts as hidden when it or a parent is off, and also when no button has that name,
    // so a check for false depends on the name being spelled as in the page.
    bool Showing(UIPage* page, const std::string& name) {
        Button* b = Find(page, name);
        return b && b->gameObject()->activeInHierarchy();
    }
    // The assertion ends this function, not the calling test: if the button is not showing, no tap
    // is sent, the failure is recorded and the test carries on.
    void Press(UIPage* page, const std::string& name) {
        Button* b = Find(page, name);
        ASSERT_TRUE(b && b->gameObject()->activeInHierarchy()) << name << " is not showing";
        PagesKit::Tap(rt, PagesKit::ScreenCentre(b));
    }

    // A bonus level played to its end: `survive` questions answered right, then one wrong.
    void LoseBonusLevel(int survive) {
        BootAtHome(3, /*bonus=*/true);
        ASSERT_TRUE(Level()->IsSpecialMode());
        // The stake comes first, through the bet page.
        UserData::SetCoins(UIBetCoins::COIN_BET);
        // On a bonus level the start call brings up the bet page first. The race counts as started
        // once the bet is placed, so the wait below follows the press.
        Lm()->OnGameStart();
        ASSERT_TRUE(RunUntil([this] { return Page<UIBetCoins>()->IsEnabled(); }, 5.0f));
        Frames(30);
        Press(Page<UIBetCoins>(), "BetButton");
        ASSERT_TRUE(RunUntil([this] { return Lm()->m_isGameStarted; }, 5.0f));
        // Remembers the gate just answered. The player may still hold it for some frames, and
        // answering it twice would upset the count.
        const QuestionGate* previous = nullptr;
        // Runs survive + 1 times. With survive = 1, question 0 is answered right and question 1
        // wrong; with 0 the first answer already loses the level.
        for (int q = 0; q <= survive; ++q) {
            ASSERT_TRUE(RunUntil(
                [&] {
                    return P()->m_isReady && P()->GetCurrQuestion() && P()->GetCurrQuestion() != previous;
                },
                15.0f));
            previous = P()->GetCurrQuestion();
            // Read before the swipe, so that the gain from a right answer can be seen against it.
            const int coins = UserData::GetCoins();
            // Passing the gate's own answer picks the correct side, and its negation picks the
            // other one.
            Swipe(q < survive ? previous->IsLeftCorrect() : !previous->IsLeftCorrect());
            if (q < survive) {
                // A right answer is known to have counted when the wallet grows. The wrong one
                // pays nothing to wait for, so the lost result after the loop stands in for it.
                ASSERT_TRUE(RunUntil([&] { return UserData::GetCoins() > coins; }, 10.0f));
            }
        }
        ASSERT_TRUE(RunUntil([&] { return Lm()->m_result == LevelManager::Result::Lost; }, 10.0f));
        Frames(10);
    }

    // Waits for the next race scene after `old`.
    bool NextRaceLoaded(const LevelManager* old, float seconds = 3.0f) {
        // The manager can be null while scenes change, and a new one may not have its level yet,
        // so both are checked. The old pointer is only compared, never followed, as its scene may
        // be gone.
        return RunUntil([&] { return Lm() && Lm() != old && Lm()->GetLevel(); }, seconds);
    }

    // Lets the house advert count down, then closes it the way the player does.
    void WatchAdToTheEnd() {
        ASSERT_TRUE(
            RunUntil([] { return Content::AdOverlay::I && Content::AdOverlay::I->IsPresenting(); }, 2.0f));
        // The close button is looked for only after the countdown has ended, with two frames for
        // it to appear.
        ASSERT_TRUE(RunUntil([] { return !Content::AdOverlay::I->IsCounting(); }, 10.0f));
        Frames(2);
        Button* close = Content::AdOverlay::I->m_closeButton.Get();
        ASSERT_TRUE(close && close->gameObject()->activeInHierarchy());
        PagesKit::Tap(rt, PagesKit::ScreenCentre(close));
    }
};

// ---------------------------------------------------------------- home

TEST_F(AroundRaceTest, HomePageShowsTheWaitingRaceAndItsSwitches) {
    BootAtHome(3);
    UserData::SetName("Robin");
    UserData::SetShowPaypal(false);
    UIHome* home = Open<UIHome>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->m_nameInputField->text(), "Robin");
    EXPECT_TRUE(home->m_progressNew->gameObject()->activeSelf());
    EXPECT_FALSE(home->m_reviewTimeBar->activeSelf());
    EXPECT_FALSE(home->m_noQuestionsText->gameObject()->activeSelf());
    EXPECT_TRUE(Showing(home, "ShopButton")) << "the shop is there to open";
    EXPECT_FALSE(Showing(home, "PaypalButton")) << "the cash feature is off";
    // The switch is turned while the page is open, and one frame is enough for the button to
    // follow, so the page does not read it just on opening.
    UserData::SetShowPaypal(true);
    Frames(1);
    EXPECT_TRUE(Showing(home, "PaypalButton")) << "the publisher's switch may come late";
    UserData::SetShowPaypal(false);
    Frames(1);

    // Vibration: the switch and its struck-through mark follow each other, and the state is kept.
    EXPECT_FALSE(home->m_tapticOff->activeSelf());
    // Two presses bring vibration back to on, which checks both directions of the switch and its
    // mark.
    Press(home, "TapticButton");
    EXPECT_FALSE(Haptics::IsEnabled());
    EXPECT_TRUE(home->m_tapticOff->activeSelf());
    Press(home, "TapticButton");
    EXPECT_TRUE(Haptics::IsEnabled());
    EXPECT_FALSE(home->m_tapticOff->activeSelf());

    Press(home, "PlayButton");
    EXPECT_FALSE(home->IsEnabled());
    EXPECT_TRUE(RunUntil([this] { return Lm()->m_isGameStarted; }, 5.0f)) << "play starts the race";
}

TEST_F(AroundRaceTest, HomePageOfABonusLevelShowsItsBarInsteadOfTheTournament) {
    // The counterpart of the ordinary level above: the same two parts of the page, with their
    // visibility swapped.
    BootAtHome(3, /*bonus=*/true);
    ASSERT_TRUE(Level()->IsSpecialMode());
    UIHome* home = Open<UIHome>();
    EXPECT_TRUE(home->m_reviewTimeBar->activeSelf());
    EXPECT_FALSE(home->m_progressNew->gameObject()->activeSelf());
}

TEST_F(AroundRaceTest, NameFieldStoresWhatIsTypedAndRefillsAnEmptyField) {
    BootAtHome(3);
    UserData::SetName("Robin");
    UIHome* home = Open<UIHome>();
    InputField* field = home->m_nameInputField.Get();
    // Typed text goes to the focused field, so the tap has to come first. The letter lands after
    // the stored name, which turns Robin into Robina.
    PagesKit::Tap(rt, PagesKit::ScreenCentre(field));
    ASSERT_TRUE(field->isFocused());
    auto* in = InputSystem::Current();
    in->QueueText("a");
    Frames(1);
    EXPECT_EQ(UserData::GetName(), "Robina");
    EXPECT_EQ(P()->m_nameText->GetText(), "Robina") << "the runner's label follows";

    // Six backspaces for the six letters of Robina, queued together so that the field is empty
    // after a single frame.
    in->QueueText("\b\b\b\b\b\b");
    Frames(1);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(UserData::GetName(), "Robina") << "an empty name is never stored";
    // Return is pressed and released in separate frames, as a real key would be. It ends the
    // editing, and that is when the empty field is filled again.
    in->QueueKey(KeyCode::Return, true);
    Frames(1);
    in->QueueKey(KeyCode::Return, false);
    Frames(1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "Robina") << "the stored name comes back";
}

TEST_F(AroundRaceTest, WithoutQuestionsTheHomePageSaysSoAndOffersNoPlay) {
    BootAtHome(5);
    UIHome* home = Open<UIHome>();
    EXPECT_TRUE(Showing(home, "PlayButton"));
    // The lists are emptied after the page has opened with its play button, so it is the press
    // that finds there is nothing to ask.
    TheTriviaHandler* bank = TheTriviaHandler::Instance();
    bank->m_easyList.clear();
    bank->m_mediumList.clear();
    bank->m_hardList.clear();
    bank->m_funList.clear();
    Press(home, "PlayButton");
    EXPECT_FALSE(Lm()->m_isGameStarted);
    EXPECT_FALSE(Showing(home, "PlayButton"));
    EXPECT_TRUE(home->m_noQuestionsText->gameObject()->activeSelf());
    EXPECT_NE(home->m_noQuestionsText->GetText().find("NO QUESTIONS"), std::string::npos);
    EXPECT_TRUE(home->IsEnabled()) << "the message stays up";

    // Opened again (the next scene), it says so from the start.
    home->Enable(false);
    // Gives the page time to close, so that the next call is a real second opening.
    Frames(40);
    home = Open<UIHome>();
    EXPECT_FALSE(Showing(home, "PlayButton"));
    EXPECT_TRUE(home->m_noQuestionsText->gameObject()->activeSelf());
}

TEST_F(AroundRaceTest, AFullRowOfKeysHandsTheHomePageToTheKeyBoxesUnlessTheRoundIsRetried) {
    BootAtHome(3);
    UIHome* home = Page<UIHome>();
    struct Case {
        int keys;
        bool restart, handedOver;
    };
    // Three keys fill the row. The second case has the same keys but a retried round, and the
    // third is one key short; in both the home page stays.
    for (const Case& c : {Case{3, false, true}, Case{3, true, false}, Case{2, false, false}}) {
        // The number names the case: 300 is three keys, 310 three keys on a retry, 200 two keys.
        SCOPED_TRACE(c.keys * 100 + c.restart * 10);
        UserData::SetKeys(c.keys);
        LevelManager::_isRestart = c.restart;
        // No frames pass between this call and the checks, so the hand-over must happen within the
        // opening itself.
        Ui().GotoMenu<UIHome>();
        EXPECT_EQ(home->IsEnabled(), !c.handedOver);
        EXPECT_EQ(Page<UIBoxUnlock>()->IsEnabled(), c.handedOver);
        LevelManager::_isRestart = false; // a restart would start the race at once
        Ui().HideAllMenus();
        Frames(2);
    }
    LevelManager::_isRestart = false;
}

// ---------------------------------------------------------------- revive

TEST_F(AroundRaceTest, ReviveCountsDownFiveToOneAndUntouchedLoadsTheNextRace) {
    LoseBonusLevel(0);
    // The ending depends on this: with coins gained, a bonus level would go to its result page and
    // not to the next race.
    ASSERT_EQ(Lm()->GetCoinsAdded(), 0);
    const LevelManager* old = Lm();
    UIBonusRevive* revive = Page<UIBonusRevive>();
    // Opened directly, because Open would let half a second of the countdown pass before the
    // timing starts.
    Ui().GotoMenu<UIBonusRevive>();
    const float start = Time::time();
    std::vector<std::pair<std::string, float>> shown; // each number and when it appeared
    // The seven seconds only keep the loop from running on if the page fails to close.
    while (revive->IsEnabled() && Time::time() - start < 7.0f) {
        const std::string n = revive->m_countText->GetText();
        if (shown.empty() || shown.back().first != n) shown.emplace_back(n, Time::time() - start);
        Frames(1);
    }
    const float closedAt = Time::time() - start;
    ASSERT_EQ(shown.size(), 5u);
    const char* numbers[] = {"5", "4", "3", "2", "1"};
    // The index is also the expected second: 5 appears at 0 s, 4 at 1 s and 1 at 4 s. The
    // tolerance of 0.05 s is three frames.
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(shown[i].first, numbers[i]);
        EXPECT_NEAR(shown[i].second, static_cast<float>(i), 0.05f);
    }
    EXPECT_NEAR(closedAt, UIBonusRevive::REVIVE_TIME, 0.05f);
    EXPECT_FALSE(Page<UIBonus>()->IsEnabled()) << "nothing gained: no result page";
    EXPECT_TRUE(NextRaceLoaded(old));
}

TEST_F(AroundRaceTest, DecliningTheReviveOpensTheResultPageTheLevelCallsFor) {
    BootAtHome(3, /*bonus=*/true);
    struct Case {
        LevelMode mode;
        int gained;
        const char* page; // null: the next race loads
    };
    // In the special mode the coins decide: 40 opens the bonus page, 0 goes straight on. The boss
    // and basketball modes open the boss page without any gain, and boss does so with 40 as well.
    for (const Case& c : {Case{LevelMode::Special, 40, "UIBonus"}, Case{LevelMode::Boss, 0, "UIBoss"},
                          Case{LevelMode::Basketball, 0, "UIBoss"}, Case{LevelMode::Boss, 40, "UIBoss"},
                          Case{LevelMode::Special, 0, nullptr}}) { // last: it ends the scene
        SCOPED_TRACE(std::string(c.page ? c.page : "next race") + " " + std::to_string(c.gained));
        Level()->m_mode = c.mode; // the decision is the mode's, whatever the track
        // The gain is counted from this mark, so it is moved up to the present wallet. Without
        // that, the coins of earlier rows would count in the later ones.
        Lm()->m_oldCoins = UserData::GetCoins();
        UserData::AddCoins(c.gained);
        const LevelManager* old = Lm();
        UIBonusRevive* revive = Open<UIBonusRevive>();
        Press(revive, "NoThanksButton");
        Frames(2);
        EXPECT_FALSE(revive->IsEnabled());
        EXPECT_EQ(Page<UIBonus>()->IsEnabled(), c.page && std::string(c.page) == "UIBonus");
        EXPECT_EQ(Page<UIBoss>()->IsEnabled(), c.page && std::string(c.page) == "UIBoss");
        // For the rows that open a page this waits the full second, to see that no race loads
        // behind it.
        EXPECT_EQ(NextRaceLoaded(old, 1.0f), c.page == nullptr);
        Ui().HideAllMenus();
        Frames(2);
    }
}

TEST_F(AroundRaceTest, ReviveWithoutAVideoWigglesAndTheCountdownGoesOn) {
    AdsSettings::SetMode(AdsMode::Never);
    LoseBonusLevel(0);
    UIBonusRevive* revive = Open<UIBonusRevive>();
    Press(revive, "ContinueButton");
    EXPECT_TRUE(revive->m_videoAdsButton->IsWiggling());
    // The click is not taken as accepted, which is why the countdown keeps running. Open has used
    // up part of it, so waiting for its full length is enough.
    EXPECT_FALSE(revive->m_adsClicked);
    EXPECT_TRUE(RunUntil([&] { return !revive->IsEnabled(); }, UIBonusRevive::REVIVE_TIME));
    // With nothing gained the page closes into the next race, so the manager may be missing at
    // this moment.
    EXPECT_FALSE(Lm() && Lm()->m_revived);
}

TEST_F(AroundRaceTest, AWatchedVideoRevivesThePlayerInTheBonusLevel) {
    LoseBonusLevel(0);
    UIBonusRevive* revive = Open<UIBonusRevive>();
    Press(revive, "ContinueButton");
    ASSERT_TRUE(revive->m_adsClicked);
    // The house advert takes longer than it would need for the number to change, so an equal text
    // afterwards shows that the countdown stood still.
    const std::string frozen = revive->m_countText->GetText();
    WatchAdToTheEnd();
    EXPECT_EQ(revive->m_countText->GetText(), frozen) << "the countdown waits for the video";
    ASSERT_TRUE(RunUntil([&] { return Lm()->m_revived; }, 2.0f));
    EXPECT_FALSE(revive->IsEnabled());
    EXPECT_FALSE(Lm()->m_isGameFinished) << "back in the race";
}

TEST_F(AroundRaceTest, AVideoThatFailsOpensTheResultPageInstead) {
    AdsSettings::SetMode(AdsMode::Fail);
    // One right answer earns coins, so the failed video leads to the bonus page; without a gain
    // there would be no page to wait for.
    LoseBonusLevel(1);
    UIBonusRevive* revive = Open<UIBonusRevive>();
    Press(revive, "ContinueButton");
    EXPECT_TRUE(RunUntil([this] { return Page<UIBonus>()->IsEnabled(); }, 5.0f));
    EXPECT_FALSE(revive->IsEnabled());
    EXPECT_FALSE(Lm()->m_revived);
}

// ---------------------------------------------------------------- ad notice

TEST_F(AroundRaceTest, AdNoticeStartsTheInterstitialThanksThePlayerAndClosesWhenTheAdEnds) {
    QVGARemoteCfgs::SetAdOn(true); // interstitials are off until the remote settings say otherwise
    BootAtHome(3);
    UIShowingIAd* notice = Page<UIShowingIAd>();
    // The name given here is the ad's placement, and the overlay is expected to carry it
    // unchanged.
    UIShowingIAd::ShowAd("BonusLevel");
    ASSERT_TRUE(RunUntil([&] { return notice->m_adShown; }, 1.0f));
    EXPECT_EQ(notice->m_showAdsText->GetText(), "AD STARTING...");
    EXPECT_EQ(notice->m_countText->GetText(), "");
    ASSERT_TRUE(Content::AdOverlay::I && Content::AdOverlay::I->IsPresenting());
    EXPECT_EQ(Content::AdOverlay::I->Kind(), SabloNS::HouseAdKind::Interstitial);
    EXPECT_EQ(Content::AdOverlay::I->Placement(), "BonusLevel");
    ASSERT_TRUE(RunUntil([&] { return notice->m_showAdsText->GetText() == "THANKS FOR PLAYING!"; }, 1.1f));
    EXPECT_TRUE(notice->IsEnabled()) << "it waits for the ad";
    WatchAdToTheEnd();
    // The notice has no button to press here: the end of the ad closes it, within a fifth of a
    // second.
    EXPECT_TRUE(RunUntil([&] { return !notice->IsEnabled(); }, 0.2f));
}

// ---------------------------------------------------------------- results

TEST_F(AroundRaceTest, BonusResultShowsTheCoinsAndGoesOnToTheNextRace) {
    AdsSettings::SetMode(AdsMode::Never);
    LoseBonusLevel(1);
    const int gained = Lm()->GetCoinsAdded();
    ASSERT_GT(gained, 0);
    UIBonus* bonus = Open<UIBonus>();
    EXPECT_EQ(bonus->m_youEarnedText->GetEarnedCoins(), gained);
    // No video: claiming wiggles and pays nothing.
    const int wallet = UserData::GetCoins();
    Press(bonus, "ClaimWithAdButton");
    EXPECT_TRUE(bonus->m_youEarnedText->m_videoButtonBehavior->IsWiggling());
    // A full second, so that coins arriving late would still be noticed.
    Frames(60);
    EXPECT_EQ(UserData::GetCoins(), wallet);
    EXPECT_TRUE(bonus->IsEnabled());
    const LevelManager* old = Lm();
    Press(bonus, "NoThanksButton");
    EXPECT_TRUE(NextRaceLoaded(old));
}

TEST_F(AroundRaceTest, GoingOnFromABonusResultWaitsForADueInterstitial) {
    QVGARemoteCfgs::SetAdOn(true);
    LoseBonusLevel(1);
    UIBonus* bonus = Open<UIBonus>();
    QVAdsHandler::Instance()->m_adFequencyLevel = 1000; // the pacing says an ad is due
    const LevelManager* old = Lm();
    Press(bonus, "NoThanksButton");
    // The notice is up right after the press. The race is held back until the ad has been closed,
    // which the second wait for the same old manager confirms.
    EXPECT_TRUE(Page<UIShowingIAd>()->IsEnabled());
    EXPECT_FALSE(NextRaceLoaded(old, 1.0f)) << "the notice and its ad come first";
    WatchAdToTheEnd();
    EXPECT_TRUE(NextRaceLoaded(old));
}

TEST_F(AroundRaceTest, TriplingTheBonusFliesTheExtraCoinsInBeforeTheNextRace) {
    LoseBonusLevel(1);
    const int gained = Lm()->GetCoinsAdded();
    UIBonus* bonus = Open<UIBonus>();
    // The wallet already holds the simple gain, so tripling adds twice that amount. For a gain of
    // 10 the page counts up to 30 while 20 more coins reach the wallet.
    const int wallet = UserData::GetCoins();
    Press(bonus, "ClaimWithAdButton");
    EXPECT_FALSE(Showing(bonus, "NoThanksButton")) << "the offer is taken";
    const LevelManager* old = Lm();
    WatchAdToTheEnd();
    ASSERT_TRUE(RunUntil([&] { return bonus->m_youEarnedText->GetEarnedCoins() == 3 * gained; }, 2.0f));
    ASSERT_TRUE(RunUntil([&] { return UserData::GetCoins() > wallet; }, 3.0f)) << "the coins land";
    EXPECT_EQ(Lm(), old) << "the race waits for the coins";
    // The first coin to land only raises the wallet above its old value; the full sum is compared
    // once the handler reports that it is done.
    ASSERT_TRUE(RunUntil([&] { return bonus->m_coinHandler->IsDone(); }, 5.0f));
    EXPECT_EQ(UserData::GetCoins(), wallet + 2 * gained);
    EXPECT_TRUE(NextRaceLoaded(old, 2.0f));
    EXPECT_EQ(UserData::GetCoins(), wallet + 2 * gained) << "paid once";
}

TEST_F(AroundRaceTest, BonusResultOffersCashShortlyAfterItOpensWhenTheFeatureIsOn) {
    LoseBonusLevel(1);
    UserData::SetShowPaypal(true);
    UIBonus* bonus = Page<UIBonus>();
    // Opened directly so that both sides of the delay can be seen: after half a second the offer
    // is still pending, after a full second it has been dealt with.
    Ui().GotoMenu<UIBonus>();
    Frames(30); // half a second
    EXPECT_FALSE(Page<UIPPAdd>()->IsEnabled());
    EXPECT_TRUE(bonus->m_showPP);
    Frames(30);
    EXPECT_FALSE(bonus->m_showPP);
    // The cash page comes up only when it has an amount above zero to add, so the check accepts
    // either outcome as long as the two agree.
    EXPECT_EQ(Page<UIPPAdd>()->IsEnabled(), Page<UIPPAdd>()->m_payPallAdd > 0.0f);
    UserData::SetShowPaypal(false);
}

TEST_F(AroundRaceTest, BossResultShowsWhetherTheBossWasBeatenAndReportsAFailureOncePerShowing) {
    LoseBonusLevel(1);
    // Rank 0 is first place, a beaten boss. Rank 2 comes twice to show that opening the page again
    // sends a new report.
    for (int rank : {0, 2, 2}) {
        SCOPED_TRACE(rank);
        P()->SetRank(rank);
        const int events = EventLog::Count();
        UIBoss* boss = Open<UIBoss>();
        EXPECT_EQ(boss->m_winHolder->activeSelf(), rank == 0);
        EXPECT_EQ(boss->m_loseHolder->activeSelf(), rank != 0);
        EXPECT_EQ(boss->m_youEarnedText->GetEarnedCoins(), Lm()->GetCoinsAdded());
        // The level's failure goes out with the page; a beaten boss was reported by the race.
        const int sent = EventLog::Count() - events;
        if (rank == 0) {
            EXPECT_EQ(sent, 0);
        } else {
            EXPECT_GT(sent, 0);
            // One failure report is sent by hand to measure how many events it makes, so the test
            // need not know the number. If a report makes two events, the page must have sent two,
            // and four would mean it reported twice.
            const int before = EventLog::Count();
            LevelManager::SendEndEvent(false);
            EXPECT_EQ(sent, EventLog::Count() - before) << "one failure report per showing";
        }
        Ui().HideAllMenus();
    }
}

} // namespace
