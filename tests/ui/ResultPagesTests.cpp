// The result pages in the real game, headless: a race is decided by handing out finish
// places, the controller ends it, and the test presses the pages' buttons by name and looks
// at what the player would see and what is stored.
//
// Sections: fixture | refusal wiggle and earned-coins panel | win page | lose page | no videos
#include "content/GameBoot.h"
#include "content/ui/AdOverlay.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Time.h"
#include "platform/services/AdsMode.h"
#include "platform/services/Haptics.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/UIGiveCoinHandler.h"
#include "progress/UITournamentProgressNew.h"
#include "progress/UserData.h"
#include "race/LevelEntity.h"
#include "race/LevelManager.h"
#include "race/Randomizer.h"
#include "racers/CharacterEntity.h"
#include "racers/NameLabel.h"
#include "racers/Player.h"
#include "services/GameManager.h"
#include "ui/BuyButtonBehavior.h"
#include "ui/QVText.h"
#include "ui/UIHandler.h"
#include "ui/UIHud.h"
#include "ui/UILose.h"
#include "ui/UIMovHelper.h"
#include "ui/UIRankList.h"
#include "ui/UIWin.h"
#include "ui/YouEarnedText.h"

#include "tests/RunUntil.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// ---------------------------------------------------------------- fixture

constexpr float kStep = 1.0f / 60.0f;

// A level of at least three rounds, so that a round can be won without completing it and a
// later round can be lost and retried.
int LevelWithRounds(int minRounds) {
    // Levels 2 to 59 are tried in rising order, so the answer is the lowest level with enough
    // rounds.
    for (int lvl = 2; lvl < 60; ++lvl)
        if (Randomizer::GetRaceRoundNumber(lvl) >= minRounds) return lvl;
    // No level has -1 as its number, so a test's ASSERT_GT(level, 0) catches an empty search
    // before Boot() stores the value.
    return -1;
}

// A round of `lvl` whose node pays coins (not the lucky-spin round), from `from` on.
int CoinRound(int lvl, int from) {
    // Rounds count from 0. With `from` 0 and the wheel at round 0 the answer is 1; with the wheel
    // anywhere later it is 0.
    for (int r = from; r < Randomizer::GetRaceRoundNumber(lvl); ++r)
        if (r != Randomizer::SpinIndex(lvl)) return r;
    return -1;
}

// Drives one scenario in a fixed order: Boot() stores the progress and loads the race, Race()
// decides it and remembers it in m_race, ResultPage() hands back the open page, Press() uses its
// buttons, and RunWatchingAds() with NextRaceLoaded() waits for what follows. Time moves only when
// a helper or a test ticks `rt`.
class ResultPagesTest : public ::testing::Test {
protected:
    // Boots the game at `level` and `round` and waits at the home page of that race.
    void Boot(int level, int round, Engine::AdsMode ads = Engine::AdsMode::House) {
        // A fixed seed starts the engine's random sequence at the same point in each scenario.
        Engine::Random::InitState(7);
        // The stored progress has to be complete before BootGame() below, because the scene is
        // built from this level and round. Tests that look at the wallet count from the 500 coins
        // set here.
        UserData::Init();
        UserData::SetLastLevel(level);
        UserData::SetLastRound(round);
        UserData::SetTUTShown();
        UserData::SetTUTHoldShown();
        UserData::SetBonusLevelActive(false);
        UserData::SetShowPaypal(false);
        UserData::SetCoins(500);
        Engine::AdsSettings::SetMode(ads);
        // Short sponsor cards keep the scenarios brief.
        Engine::PlayerPrefs::SetFloat(Engine::AdsSettings::kVideoSecondsKey, 0.3f);
        // 0.3 seconds is 18 steps of kStep, well inside the 3 to 10 seconds that tests allow for a
        // card to run and be closed.
        Engine::PlayerPrefs::SetFloat(Engine::AdsSettings::kInterstitialSecondsKey, 0.3f);
        Content::BootGame(rt, {});
        rt.Flush();
        // The manager is tested before its HUD because it may still be null in the first frames.
        // The HUD is awaited as well since tests use m_hudUI right after Boot().
        ASSERT_TRUE(RunUntil([] { return LevelManager::I && LevelManager::I->m_hudUI; }, 5.0f))
            << "no race scene";
        // The win and lose pages tested here belong to a normal race, so a bonus level must not
        // have been loaded.
        ASSERT_TRUE(Lm()->GetLevel()->IsNormalRun());
        // What the race controller does when the level starts.
        Ui().GetMenu<UIWin>()->SetUp();
        Ui().GetMenu<UILose>()->SetUp();
    }

    // Starts the race and hands out finish places: the player takes `playerRank`, the
    // opponents the other places from the top, `finishers` runners in all.
    void Race(int playerRank, int finishers) {
        // This call only asks for the start. Finish places are handed out after m_isGameStarted
        // turns true, which happens some frames later.
        Lm()->OnGameStart();
        ASSERT_TRUE(RunUntil([this] { return Lm()->m_isGameStarted; }, 10.0f)) << "the race never started";
        LevelEntity* level = Lm()->GetLevel();
        // `finishers` counts the player too, so finishers - 1 opponents receive a place below and
        // the level must hold at least that many runners.
        ASSERT_LE(finishers, level->GetCharacterCount());
        Lm()->m_player->SetFinishRank(playerRank, 0.0f);
        int opp = 0;
        // `opp` moves on only when a place is given, so no opponent is passed over. For playerRank
        // 2 and 3 finishers, opponent 0 takes place 0, opponent 1 takes place 1, and place 2 is
        // left to the player.
        for (int rank = 0; rank < finishers; ++rank)
            if (rank != playerRank) level->GetOppCharacterByIndex(opp++)->SetFinishRank(rank, 0.0f);
        // Remembered while this race is still the current one, because NextRaceLoaded() recognises
        // a new scene by comparing its manager with this reference. A second Race() in the same
        // test moves the reference on.
        m_race = Lm();
        Lm()->EndGame();
        ASSERT_TRUE(RunUntil([this] { return Lm()->m_result != LevelManager::Result::None; }, 3.0f));
    }

    // The page the race controller opens after a normal race.
    template <class Page> Page* ResultPage() {
        // Opened by the controller; the test opens it the same way if it does not.
        if (!RunUntil([this] { return Ui().IsMenuEnabled<Page>(); }, 1.0f)) Ui().GotoMenu<Page>();
        Page* page = Ui().GetMenu<Page>();
        // An EXPECT and not an ASSERT, since GoogleTest's fatal checks need a function that
        // returns void.
        EXPECT_TRUE(page->IsEnabled());
        return page;
    }

    // The search stays inside one page because names repeat: "ReplayWithAdButton" is on both the
    // HUD and the lose page, and "NoThanksButton" is on both the win and the lose page.
    static Engine::Button* FindButton(UIPage* page, const std::string& name) {
        for (Engine::Button* b : page->gameObject()->GetComponentsInChildren<Engine::Button>(true))
            if (b->gameObject()->name() == name) return b;
        ADD_FAILURE() << "no button " << name;
        return nullptr;
    }
    // Calls the button's own Press(), not a tap through the UI, then runs one frame so that the
    // next check sees the effect. A missing button has already been reported by FindButton(), so
    // it is just skipped here.
    void Press(UIPage* page, const std::string& name) {
        if (Engine::Button* b = FindButton(page, name)) b->Press();
        rt.Tick(kStep);
    }

    // Frames until `done`, closing every sponsor card once its countdown has run.
    bool RunWatchingAds(const std::function<bool()>& done, float seconds) {
        return RunUntil(
            [&] {
                // The overlay is looked up afresh at each poll, so one that appears during the
                // wait is found as well.
                Content::AdOverlay* ad = Content::AdOverlay::I.Get();
                // A card still counting down is left alone. Closing comes before `done`, so the
                // condition already sees what the closed card set off.
                if (ad && ad->IsPresenting() && !ad->IsCounting()) ad->Close();
                return done();
            },
            seconds);
    }
    // The next race scene has replaced the one the result page closed.
    bool NextRaceLoaded() const { return LevelManager::I && LevelManager::I.Get() != m_race.Get(); }

    // The `::` picks the free function, which this member would otherwise hide. The result is
    // false when the time runs out first; tests also pass a condition that is always false just to
    // let a fixed time go by.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        return ::RunUntil(rt, done, seconds, kStep);
    }
    // Read again at each use, because the manager changes when the next race loads. It may be null
    // until the first scene is up, so waits check it before following it.
    LevelManager* Lm() const { return LevelManager::I.Get(); }
    // Dereferences without a check, so it may be used only once Boot() has brought up a scene.
    UIHandler& Ui() const { return *UIHandler::I.Get(); }
    int VideosShown() const { return GameManager::I ? GameManager::I->VideosShown() : 0; }

    // Declared before m_race: members are destroyed in reverse order, so the reference goes before
    // the runtime that its object lives in. GoogleTest builds a new fixture for each test, so no
    // runtime is carried over.
    Engine::Runtime rt;
    Engine::Ref<LevelManager> m_race;
};

} // namespace

// ---------------------------------------------------------------- refusal wiggle and panel

TEST_F(ResultPagesTest, RefusalWiggleSwingsForOneSecondOnlyOnAShownButton) {
    Boot(2, 0);
    // A bare object on no page, so that nothing but the component itself can move it or switch it.
    Engine::GameObject* go = Engine::GameObject::Create("Button");
    auto* wiggle = go->AddComponent<BuyButtonBehavior>();
    rt.Tick(kStep);
    EXPECT_FALSE(wiggle->enabled()) << "a button at rest keeps still";
    // Pulses from booting must not count, since the checks below expect exact numbers.
    Engine::Haptics::ResetCounts();

    // A hidden button refuses the whole reaction: no swing and no haptic pulse either.
    go->SetActive(false);
    wiggle->StartBehaviour();
    EXPECT_FALSE(wiggle->IsWiggling());
    EXPECT_EQ(Engine::Haptics::Count(Engine::HapticType::Failure), 0);

    go->SetActive(true);
    wiggle->StartBehaviour();
    EXPECT_EQ(Engine::Haptics::Count(Engine::HapticType::Failure), 1);
    float widest = 0.0f;
    // 55 steps are about 0.92 seconds, still inside the one-second swing. The 10 steps further
    // down bring it to about 1.08 seconds, just past its end, so rest can be checked there.
    for (int i = 0; i < 55; ++i) {
        rt.Tick(kStep);
        float z = go->transform()->localEulerAngles().z;
        // Euler angles may be reported between 0 and 360, so a swing to the other side can read as
        // 350. Taking off 360 makes that -10, and its size is then 10 and not 350.
        if (z > 180.0f) z -= 360.0f;
        widest = std::max(widest, std::abs(z));
    }
    EXPECT_GT(widest, 10.0f) << "the button visibly shakes";
    EXPECT_LE(widest, BuyButtonBehavior::SWING_DEGREES + 0.01f);
    for (int i = 0; i < 10; ++i)
        rt.Tick(kStep);
    EXPECT_FALSE(wiggle->enabled());
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 0.0f, 1e-3f) << "it comes to rest upright";
}

TEST_F(ResultPagesTest, EarnedCoinsPanelMultipliesWhatItShowsAndLeavesTheWallet) {
    Boot(2, 0);
    YouEarnedText* panel = Ui().GetMenu<UIWin>()->m_youEarnedText.Get();
    struct Case {
        int shown, n, extra, after;
    };
    // The extra is what is shown times n - 1: 60 tripled adds 60 * 2 = 120 and shows 180. For n =
    // 0 the same sum would give -60, so the extra has to stop at 0 and the panel must keep its 60.
    for (const Case c :
         {Case{60, 3, 120, 180}, Case{60, 2, 60, 120}, Case{60, 1, 0, 60}, Case{60, 0, 0, 60}}) {
        panel->SetEarnedCoins(c.shown);
        EXPECT_EQ(panel->MoreCoins(c.n), c.extra) << c.n;
        EXPECT_EQ(panel->GetEarnedCoins(), c.after) << c.n;
        EXPECT_EQ(panel->m_earnedCoinsText->GetText(), YouEarnedText::CoinText(c.after)) << c.n;
    }
    EXPECT_EQ(YouEarnedText::CoinText(180), "<color=#F8F68C>180<sprite=0></color>");
    // The cases worked out 180 extra coins between them, yet the wallet still holds what Boot()
    // stored: MoreCoins() changes the panel and leaves the payment to its caller.
    EXPECT_EQ(UserData::GetCoins(), 500);
}

TEST_F(ResultPagesTest, SkipWithAVideoMovesThePlayerToTheNextQuestion) {
    const int level = LevelWithRounds(3);
    Boot(level, 0);
    Lm()->OnGameStart();
    // The question is awaited together with the start, because the skip is judged by that question
    // changing.
    ASSERT_TRUE(RunUntil([this] { return Lm()->m_isGameStarted && Lm()->m_player->m_currQuestion; }, 10.0f));
    UIHud* hud = Lm()->m_hudUI.Get();
    ASSERT_TRUE(hud->m_skipButton->activeInHierarchy());
    CharacterEntity* player = Lm()->m_player.Get();
    // Kept only to compare addresses; it is never followed, so it does not matter what becomes of
    // the question after the skip.
    const auto* gate = player->m_currQuestion.Get();

    Press(hud, "ReplayWithAdButton");
    // A wiggle is the sign of a refusal, so a still button means that the request for a video was
    // accepted.
    EXPECT_FALSE(hud->m_skipButtonBehavior->IsWiggling());
    EXPECT_EQ(player->m_currQuestion.Get(), gate) << "nothing moves before the video has played";
    ASSERT_TRUE(RunWatchingAds([&] { return player->m_currQuestion.Get() != gate; }, 3.0f)) << "no skip";
    EXPECT_EQ(VideosShown(), 1);
}

// ---------------------------------------------------------------- win page

// A won round: the round it was, the coins it pays and what the page says comes next.
struct WonRound {
    // Also chooses the round to boot: the last index if true, otherwise the first round that pays
    // coins.
    bool last; // the level's last round, which completes it and pays double
    int coins;
    const char* next;
};
class WonRoundTest : public ResultPagesTest, public ::testing::WithParamInterface<WonRound> {};

TEST_P(WonRoundTest, FliesItsCoinsIntoTheWalletAsTheyLand) {
    const WonRound c = GetParam();
    const int level = LevelWithRounds(3);
    ASSERT_GT(level, 0);
    // Round indices start at 0, so the last of three rounds is 2.
    const int round = c.last ? Randomizer::GetRaceRoundNumber(level) - 1 : CoinRound(level, 0);
    // CoinRound() leaves out the wheel's round by itself, but the last round is taken by its index
    // and has to be checked.
    ASSERT_NE(round, Randomizer::SpinIndex(level)) << "a coin round";
    Boot(level, round);
    // Places count from 0 and GetRankToWin() is the last one that qualifies, so one more than that
    // number of runners fills the qualifying places. The player takes the first.
    Race(0, Lm()->GetRankToWin() + 1);
    UIWin* win = ResultPage<UIWin>();
    YouEarnedText* panel = win->m_youEarnedText.Get();
    // Read after the race has ended, so coins already paid for the race itself are part of
    // `before` and the checks below measure the round's coins alone.
    const int before = UserData::GetCoins();

    ASSERT_TRUE(RunUntil([&] { return win->GetRoundCoinsFlown() > 0; }, 5.0f)) << "no coins flew";
    EXPECT_EQ(win->GetRoundCoinsFlown(), c.coins);
    EXPECT_LT(UserData::GetCoins(), before + c.coins) << "the coins are paid as they land, not at once";
    bool partway = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            const int got = UserData::GetCoins() - before;
            // Once true it stays true. For a round of 50 coins, any poll that finds the wallet up
            // by 1 to 49 sets it; a payment in one lump would leave it false. The sample is taken
            // before IsDone() is asked, so the final frame is looked at too.
            partway = partway || (got > 0 && got < c.coins);
            return win->m_coinHandler->IsDone();
        },
        5.0f));
    EXPECT_TRUE(partway) << "the wallet rises coin by coin";
    EXPECT_EQ(UserData::GetCoins(), before + c.coins);
    EXPECT_TRUE(panel->gameObject()->activeInHierarchy());
    EXPECT_EQ(panel->GetEarnedCoins(), m_race->GetCoinsAdded()) << "round coins plus the race's";
    EXPECT_EQ(win->m_nextRaceText->GetText(), c.next);
    EXPECT_TRUE(win->m_progressNew->m_nodes[static_cast<size_t>(round)]->IsFinished()) << "the round won";

    // Leaving may bring up a sponsor card, so the wait that follows is the one that closes cards.
    Press(win, "NoThanksButton");
    EXPECT_TRUE(RunWatchingAds([&] { return NextRaceLoaded(); }, 10.0f)) << "no next race";
    EXPECT_EQ(UserData::GetCoins(), before + c.coins) << "nothing more on the way out";
}

INSTANTIATE_TEST_SUITE_P(Rounds, WonRoundTest,
                         ::testing::Values(WonRound{false, 50, "NEXT ROUND"},
                                           WonRound{true, 100, "NEXT TOURNAMENT"}));

TEST_F(ResultPagesTest, ARoundThatPaysTheWheelShowsNoRoundCoins) {
    const int level = LevelWithRounds(3);
    ASSERT_GT(level, 0);
    const int spin = Randomizer::SpinIndex(level);
    Boot(level, spin);
    // Read before the race, unlike in the coin round test, so that the difference at the end
    // covers everything the win paid, the race's own coins included.
    const int before = UserData::GetCoins();
    Race(0, Lm()->GetRankToWin() + 1);
    UIWin* win = ResultPage<UIWin>();
    UITournamentNode* node = win->m_progressNew->m_nodes[static_cast<size_t>(spin)].Get();
    // The zero expected below means something only if this node really carries the wheel.
    ASSERT_EQ(node->GetRewardItem(), UITournamentNode::Item::LuckySpin);
    ASSERT_TRUE(RunUntil([&] { return node->IsFinished(); }, 5.0f));
    // The condition never holds, so this lets the full half second pass: time for a wrongly
    // started coin flight to show up.
    RunUntil([] { return false; }, 0.5f);
    EXPECT_EQ(win->GetRoundCoinsFlown(), 0) << "the wheel is this round's reward";
    EXPECT_EQ(win->m_youEarnedText->GetEarnedCoins(), UserData::GetCoins() - before)
        << "the panel shows what the win paid";
}

TEST_F(ResultPagesTest, FinishersListFillsInAsRunnersCrossAndStrikesOutTheLosers) {
    const int level = LevelWithRounds(3);
    Boot(level, CoinRound(level, 0));
    // The number of qualifying runners is also the index of the first row that does not qualify.
    // If GetRankToWin() were 2, places 0 to 2 qualify and row 3 belongs to the first loser.
    const int qualifiers = Lm()->GetRankToWin() + 1;
    LevelEntity* lvl = Lm()->GetLevel();
    // Strictly more, because one runner must be left over to take the place after the last
    // qualifier.
    ASSERT_GT(lvl->GetCharacterCount(), qualifiers) << "someone must miss out";
    Race(0, qualifiers);
    UIWin* win = ResultPage<UIWin>();
    UIRankList* list = win->m_rankList.Get();
    rt.Tick(kStep);

    UIRankNode* first = list->m_rankUIs[0].Get();
    ASSERT_TRUE(first->IsShown());
    EXPECT_EQ(first->m_rankText->GetText(), "1st");
    EXPECT_EQ(first->m_nameText->GetText(), Lm()->m_player->m_nameText->GetText());
    EXPECT_EQ(first->m_frameImage->color, list->m_meColor);
    EXPECT_FALSE(first->m_loseLine->gameObject()->activeSelf());
    UIRankNode* last = list->m_rankUIs[static_cast<size_t>(qualifiers)].Get();
    EXPECT_FALSE(last->IsShown()) << "nobody has that place yet";

    // A runner who did not qualify crosses the line: the row shows, then is struck out.
    CharacterEntity* late = nullptr;
    // A negative rank marks a runner without a place yet. The loop stops at the first one found.
    for (int i = 0; i < lvl->GetOppCharacterCount() && !late; ++i)
        if (lvl->GetOppCharacterByIndex(i)->GetFinishRank() < 0) late = lvl->GetOppCharacterByIndex(i);
    ASSERT_NE(late, nullptr);
    late->SetFinishRank(qualifiers, 0.0f);
    rt.Tick(kStep);
    ASSERT_TRUE(last->IsShown());
    EXPECT_EQ(last->m_nameText->GetText(), late->m_nameText->GetText());
    // White is the plain frame of the other runners; the player's own row was checked above for
    // m_meColor.
    EXPECT_EQ(last->m_frameImage->color, glm::vec4(1.0f));
    ASSERT_TRUE(last->m_loseLine->gameObject()->activeSelf());
    // The line is active from the start but has no width. Counted from the row's appearance, it is
    // still 0 after about 0.6 seconds, partly drawn at about 0.95 and full at about 1.45, so the
    // three waits sample the pause, the growth and the end.
    RunUntil([] { return false; }, 0.6f);
    EXPECT_EQ(last->m_loseLine->localScale().x, 0.0f) << "the strike-through waits a moment";
    RunUntil([] { return false; }, 0.35f);
    EXPECT_GT(last->m_loseLine->localScale().x, 0.2f);
    EXPECT_LT(last->m_loseLine->localScale().x, 1.0f);
    RunUntil([] { return false; }, 0.5f);
    EXPECT_EQ(last->m_loseLine->localScale().x, 1.0f);
}

TEST_F(ResultPagesTest, TriplingWithAVideoPaysTheExtraAsItLandsThenMovesOn) {
    const int level = LevelWithRounds(3);
    Boot(level, CoinRound(level, 0));
    Race(0, Lm()->GetRankToWin() + 1);
    UIWin* win = ResultPage<UIWin>();
    YouEarnedText* panel = win->m_youEarnedText.Get();
    // Both conditions are needed: asking for coins flown as well keeps the wait from ending before
    // the flight has begun.
    ASSERT_TRUE(
        RunUntil([&] { return win->GetRoundCoinsFlown() > 0 && win->m_coinHandler->IsDone(); }, 6.0f));
    // The panel's whole sum is tripled, race coins included. A shown sum of 60 would become 180,
    // and the wallet, which already has the first 60, would gain 2 * 60 = 120.
    const int shown = panel->GetEarnedCoins();
    const int before = UserData::GetCoins();

    Press(win, "ClaimWithAdButton");
    EXPECT_FALSE(panel->m_claimX3Button->activeSelf()) << "the offer is taken";
    EXPECT_FALSE(panel->m_noThanksButton->activeSelf());
    ASSERT_TRUE(RunWatchingAds([&] { return panel->GetEarnedCoins() != shown; }, 5.0f)) << "no reward";
    EXPECT_EQ(panel->GetEarnedCoins(), shown * 3);
    // The panel jumps to the new sum at once while the wallet lags behind it, as with the round's
    // own coins.
    EXPECT_LT(UserData::GetCoins(), before + 2 * shown) << "the extra flies in";
    ASSERT_TRUE(RunUntil([&] { return UserData::GetCoins() == before + 2 * shown; }, 5.0f));
    // Checked in the very frame in which the last coin arrives, so leaving any earlier would be
    // caught.
    EXPECT_FALSE(NextRaceLoaded()) << "the page stays while the coins land";
    EXPECT_TRUE(RunWatchingAds([&] { return NextRaceLoaded(); }, 10.0f));
    EXPECT_EQ(UserData::GetCoins(), before + 2 * shown);
}

// ---------------------------------------------------------------- lose page

TEST_F(ResultPagesTest, RetryAfterALossWithAVideoRacesTheSameRoundAgain) {
    const int level = LevelWithRounds(3);
    // Round 1, so that a restart (round 0) and a retry (round 1) can be told apart in the stored
    // progress.
    Boot(level, 1);
    // One runner more than qualify, with the player last. If GetRankToWin() were 2, four runners
    // take places 0 to 3 and the player gets 3, the first losing place.
    const int finishers = Lm()->GetRankToWin() + 2;
    Race(finishers - 1, finishers);
    // The step back to round 0 is stored before the page is used, so the retry must restore round
    // 1 and not merely keep it.
    ASSERT_EQ(UserData::GetLastRound(), 0) << "a loss sends the tournament back";
    UILose* lose = ResultPage<UILose>();
    UITournamentNode* node = lose->m_progressNew->GetCurrNode();
    ASSERT_TRUE(RunUntil([&] { return node->IsLost(); }, 3.0f)) << "the round lost";

    Press(lose, "ReplayWithAdButton");
    ASSERT_TRUE(RunWatchingAds([&] { return NextRaceLoaded(); }, 10.0f)) << "no retry";
    EXPECT_EQ(UserData::GetLastRound(), 1);
    EXPECT_EQ(VideosShown(), 1);
    // The test does not call OnGameStart() for the new race; it has to start by itself.
    ASSERT_TRUE(RunUntil([this] { return Lm()->m_isGameStarted; }, 10.0f))
        << "a retry starts at once, without the home page";
}

TEST_F(ResultPagesTest, NoThanksAfterALossStartsTheTournamentAgainWithoutTheKey) {
    const int level = LevelWithRounds(3);
    Boot(level, 1);
    // The key is given first so that its loss can be seen.
    UserData::SetKeyGot();
    const int finishers = Lm()->GetRankToWin() + 2;
    Race(finishers - 1, finishers);
    UILose* lose = ResultPage<UILose>();
    const int coins = UserData::GetCoins();

    Press(lose, "NoThanksButton");
    // Checked one frame after the press, before the next race loads: the key goes with the
    // decision and not with the new scene.
    EXPECT_FALSE(UserData::IsKeyGot());
    ASSERT_TRUE(RunWatchingAds([&] { return NextRaceLoaded(); }, 10.0f));
    EXPECT_EQ(UserData::GetLastRound(), 0);
    EXPECT_EQ(UserData::GetLastLevel(), level);
    EXPECT_EQ(UserData::GetCoins(), coins);
    EXPECT_EQ(VideosShown(), 0);
}

// ---------------------------------------------------------------- no videos

TEST_F(ResultPagesTest, WithoutVideosEveryVideoButtonWigglesAndNothingIsPaid) {
    const int level = LevelWithRounds(3);
    Boot(level, 1, Engine::AdsMode::Never);
    // Reads the running total. Each part below takes its own `before`, so pulses from an earlier
    // part do not disturb it.
    auto pulses = [] { return Engine::Haptics::Count(Engine::HapticType::Failure); };

    // The HUD's skip, during the race.
    Lm()->OnGameStart();
    ASSERT_TRUE(RunUntil([this] { return Lm()->m_isGameStarted; }, 10.0f));
    UIHud* hud = Lm()->m_hudUI.Get();
    ASSERT_TRUE(hud->m_skipButton->activeInHierarchy());
    CharacterEntity* player = Lm()->m_player.Get();
    const auto* gate = player->m_currQuestion.Get();
    int before = pulses();
    Press(hud, "ReplayWithAdButton");
    EXPECT_TRUE(hud->m_skipButtonBehavior->IsWiggling());
    EXPECT_EQ(pulses(), before + 1) << "a failure pulse";
    EXPECT_EQ(player->m_currQuestion.Get(), gate) << "no question skipped";

    // The lose page's retry.
    const int finishers = Lm()->GetRankToWin() + 2;
    Race(finishers - 1, finishers);
    UILose* lose = ResultPage<UILose>();
    before = pulses();
    Press(lose, "ReplayWithAdButton");
    EXPECT_TRUE(lose->m_videoAdsButton->IsWiggling());
    EXPECT_EQ(pulses(), before + 1);
    RunUntil([] { return false; }, 1.0f);
    EXPECT_TRUE(lose->IsEnabled()) << "the page stays";
    // Round 0 comes from the loss itself. A retry that had gone through would have put round 1
    // back.
    EXPECT_EQ(UserData::GetLastRound(), 0);

    // The win page's claim, in the first round the refused retry led to.
    Press(lose, "NoThanksButton");
    // NextRaceLoaded() is asked first because it also proves that the manager exists before
    // m_hudUI is read.
    ASSERT_TRUE(RunUntil([&] { return NextRaceLoaded() && Lm()->m_hudUI; }, 10.0f));
    // The new scene's pages need the set-up that Boot() gave to those of the first scene.
    Ui().GetMenu<UIWin>()->SetUp();
    Ui().GetMenu<UILose>()->SetUp();
    // Also points m_race at this second race. Without that, NextRaceLoaded() would compare with
    // the first race and be true already at the end of the test.
    Race(0, Lm()->GetRankToWin() + 1);
    UIWin* win = ResultPage<UIWin>();
    ASSERT_TRUE(
        RunUntil([&] { return win->GetRoundCoinsFlown() > 0 && win->m_coinHandler->IsDone(); }, 6.0f));
    YouEarnedText* panel = win->m_youEarnedText.Get();
    const int shown = panel->GetEarnedCoins();
    const int coins = UserData::GetCoins();
    before = pulses();
    Press(win, "ClaimWithAdButton");
    EXPECT_TRUE(panel->m_videoButtonBehavior->IsWiggling());
    EXPECT_EQ(pulses(), before + 1);
    // The opposite of an accepted claim, which hides this button as soon as it is pressed.
    EXPECT_TRUE(panel->m_claimX3Button->activeSelf()) << "the offer stays";
    // One second in which a payment or a scene change could still show itself before the sums are
    // compared.
    RunUntil([] { return false; }, 1.0f);
    EXPECT_EQ(panel->GetEarnedCoins(), shown);
    EXPECT_EQ(UserData::GetCoins(), coins);
    EXPECT_FALSE(NextRaceLoaded());
    EXPECT_EQ(VideosShown(), 0);
}
