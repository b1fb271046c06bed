// Boss levels through the real race scene: the player answers on the stage by swiping, the
// wrong answers are blown off, the coin ladder pays the place the player ends on.
#include "content/race/Levels.h"
#include "modes/BossPosMarker.h"
#include "modes/CoinBossHandler.h"
#include "modes/LevelBossEntity.h"
#include "racers/OppPlayer.h"
#include "tests/race/RaceFixture.h"
#include "ui/QVText.h"
#include "ui/UIBonusRevive.h"
#include "ui/UIBoss.h"
#include "ui/UIHandler.h"
#include "ui/UIHud.h"

#include <algorithm>
#include <set>

namespace {

using STATE = CharacterEntity::STATE;

// The first boss level with at least `rounds` rounds, so its first round has rounds + 1 runners.
int BossLevel(int rounds) {
    for (int l = 2; l < 400; ++l)
        if (Content::ModeForLevel(l) == LevelMode::Boss && Randomizer::GetRaceRoundNumber(l) >= rounds)
            return l;
    // No match gives -1, which BootBoss catches with its check that the level is above 0.
    return -1;
}

class BossLevelTest : public RaceFixture {
public:
    // Two frames run between Boot and the look at the level, and the race starts only once the
    // level has proved to be a boss level. The tests count runners and coins after this, so their
    // starting values belong to a race already begun.
    void BootBoss(int rounds) {
        const int level = BossLevel(rounds);
        ASSERT_GT(level, 0);
        Boot(level, 0);
        Frames(2);
        ASSERT_NE(Boss(), nullptr);
        StartRace();
    }
    LevelBossEntity* Boss() const { return Level() ? Level()->GetLevelBoss() : nullptr; }
    CoinBossHandler* Ladder() const { return Lm()->m_hudUI->m_coinBossHandler.Get(); }

    // Waits for the next question, then swipes toward the right or the wrong sign.
    bool Answer(bool right) {
        // The wait ends when a question is up, the player is ready and no answer is pending, or
        // when the race is over. The second case is sorted out below, so a finished race returns
        // false without a swipe.
        const bool ready = RunUntil(
            [this] {
                Player* p = P();
                return Lm()->m_isGameFinished ||
                       (Boss()->m_isReady && p->GetCurrQuestion() && p->m_isReady && !p->m_answerGate);
            },
            20.0f);
        if (!ready || Lm()->m_isGameFinished) return false;
        // Swipe takes true for left. If left is correct, a right answer gives true == true and
        // goes left, and a wrong one gives false == true and goes right. If right is correct, both
        // turn round. The return value tells whether the swipe was taken as an answer.
        Swipe(right == P()->GetCurrQuestion()->IsLeftCorrect());
        return P()->m_answerGate != nullptr;
    }
    // Waits until the question is judged and the next one is up, or the race is over.
    bool Judged() {
        // The pending gate is set by Answer and is empty again once the question has been judged,
        // so this must be called after Answer. Called before it, the wait could end at once on the
        // question still waiting.
        return RunUntil(
            [this] { return Lm()->m_isGameFinished || (Boss()->m_isReady && !P()->m_answerGate); }, 20.0f);
    }
    // The rank list can hold empty entries, which are skipped. A set drops the order, so two
    // moments of the race can be compared by who is in it, whatever their places.
    std::set<CharacterEntity*> Ranked() const {
        std::set<CharacterEntity*> out;
        for (const auto& c : Level()->m_rankList)
            if (c) out.insert(c.Get());
        return out;
    }
};

TEST_F(BossLevelTest, LastStandingIsPaidTheTopStep) {
    BootBoss(4);
    const int runners = Level()->GetCharacterCount();
    // Four rounds mean at least five runners in the first one, which leaves the player four
    // opponents to outlast.
    ASSERT_GE(runners, 5);
    const int coins = UserData::GetCoins();
    const int level = UserData::GetLastLevel(), round = UserData::GetLastRound();
    // The six questions are only an upper limit to stop a race that never ends; the loop leaves as
    // soon as the race is finished. A seventh would be needed only if the checks after it were
    // going to fail.
    for (int q = 0; q < 6 && !Lm()->m_isGameFinished; ++q) {
        ASSERT_TRUE(Answer(true)) << "question " << q;
        // The sign shows the side the player took once its arm is up.
        ASSERT_TRUE(RunUntil([this] { return P()->IsState(STATE::IDLE); }, 5.0f));
        auto* sign = dynamic_cast<BossPosMarker*>(P()->GetPosMarker());
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign->m_text->GetText(), P()->IsAnswerLeft() ? "A" : "B");
        ASSERT_TRUE(Judged());
    }
    // The result is set some time after the last question is judged, so it is waited for and not
    // read at once.
    ASSERT_TRUE(RunUntil([this] { return Lm()->m_result != LevelManager::Result::None; }, 10.0f));
    EXPECT_EQ(Lm()->m_result, LevelManager::Result::Won);
    EXPECT_EQ(P()->GetFinishRank(), 0);
    EXPECT_TRUE(P()->IsBossWin());
    EXPECT_EQ(Level()->GetRemainingCharacterNumber(), 1);
    // Opponents are switched off later than the result is set, so they get up to five seconds to
    // leave.
    EXPECT_TRUE(RunUntil(
        [this] {
            return std::none_of(Level()->m_oppCharacters.begin(), Level()->m_oppCharacters.end(),
                                [](const auto& o) { return o->gameObject()->activeSelf(); });
        },
        5.0f))
        << "every opponent is blown off the stage";
    // Steps count up from the bottom while ranks count down from 0, so the winner's step is
    // runners - 1. With five runners that is step 4.
    EXPECT_EQ(Ladder()->GetCoins(), CoinBossHandler::StepCoins(runners - 1));
    EXPECT_EQ(UserData::GetCoins() - coins, CoinBossHandler::StepCoins(runners - 1));
    // A win moves on the round and not the level, because this level has at least four rounds and
    // only the first was played.
    EXPECT_EQ(UserData::GetLastRound(), round + 1);
    EXPECT_EQ(UserData::GetLastLevel(), level);
    EXPECT_TRUE(RunUntil([] { return UIHandler::I->GetMenu<UIBoss>()->IsEnabled(); }, 3.0f));
}

TEST_F(BossLevelTest, KnockedOutAtTheThirdQuestionIsPaidItsPlace) {
    BootBoss(4);
    const int runners = Level()->GetCharacterCount();
    const int coins = UserData::GetCoins();
    const int level = UserData::GetLastLevel(), round = UserData::GetLastRound();
    // Two right answers bring the player to the third question, and the race must still be open
    // after each of them.
    for (int q = 0; q < 2; ++q) {
        ASSERT_TRUE(Answer(true));
        ASSERT_TRUE(Judged());
        ASSERT_FALSE(Lm()->m_isGameFinished) << "somebody answers right every question";
    }
    // The place it had going into the question is the step it is paid.
    const int place = Level()->GetRemainingCharacterNumber() - 1;
    // The place was read before this wrong answer, because judging the question takes runners out
    // of the count.
    ASSERT_TRUE(Answer(false));
    ASSERT_TRUE(RunUntil([this] { return Lm()->m_result != LevelManager::Result::None; }, 20.0f));
    EXPECT_EQ(Lm()->m_result, LevelManager::Result::Lost);
    EXPECT_TRUE(P()->IsDeath());
    EXPECT_EQ(P()->GetFinishRank(), place);
    // Ranks start at 0 for the winner. With five runners and three left going into the question,
    // the place is 2, and the pay is that of step 5 - 1 - 2 = 2.
    EXPECT_EQ(UserData::GetCoins() - coins, CoinBossHandler::StepCoins(runners - 1 - place));
    EXPECT_EQ(UserData::GetLastLevel(), level) << "a lost boss leaves the level and round";
    EXPECT_EQ(UserData::GetLastRound(), round);
    EXPECT_TRUE(RunUntil([] { return UIHandler::I->GetMenu<UIBonusRevive>()->IsEnabled(); }, 3.0f));
}

TEST_F(BossLevelTest, OpponentsAreToldTheirAnswersWhenThePlayerAnswers) {
    BootBoss(4);
    for (int q = 0; q < 6 && !Lm()->m_isGameFinished; ++q) {
        ASSERT_TRUE(Answer(true));
        QuestionGate* gate = P()->GetCurrQuestion();
        // Whether this is the last question is read before Judged, while the gate is still the
        // player's current one.
        const bool last = Level()->IsLastQuestion(gate);
        int toldRight = 0, toldWrong = 0, opps = 0;
        for (const auto& c : Level()->m_rankList) {
            if (!c || c->IsPlayer()) continue;
            ++opps;
            EXPECT_TRUE(c->m_isReady) << "ready once the player has answered";
            // Each comparison adds 0 or 1, so the two sums count the opponents told the right side
            // and those told the wrong one.
            toldRight += c->m_overrideAnswer == gate->GetCorrectDir();
            toldWrong += c->m_overrideAnswer == gate->GetWrongDir();
        }
        if (last) {
            EXPECT_EQ(toldWrong, opps) << "a right answer at the last gate leaves the player alone";
        } else if (opps >= 2) {
            // Before the last gate somebody must go on and somebody must fall. With four
            // opponents, one to three of them are told the right side. A single opponent can't
            // meet both bounds, so that case is not checked.
            EXPECT_GE(toldRight, 1);
            EXPECT_LE(toldRight, opps - 1);
        }
        ASSERT_TRUE(Judged());
    }
}

TEST_F(BossLevelTest, ReviveBringsBackExactlyTheRunnersOfTheLastQuestion) {
    BootBoss(4);
    ASSERT_TRUE(Answer(true));
    ASSERT_TRUE(Judged());
    // The set is taken after the first question has been judged, so runners who fell there are not
    // in it. It is the state that the revive must bring back.
    std::set<CharacterEntity*> before = Ranked();
    ASSERT_GE(before.size(), 2u);
    ASSERT_TRUE(Answer(false));
    ASSERT_TRUE(RunUntil([this] { return Lm()->m_result == LevelManager::Result::Lost; }, 20.0f));
    std::set<CharacterEntity*> fell;
    // Those who fell are the runners ranked before the wrong answer and missing now. The player
    // has to be among them, or there would be nothing to revive.
    for (CharacterEntity* c : before)
        if (!Ranked().count(c)) fell.insert(c);
    ASSERT_TRUE(fell.count(P()));
    // What the revive page does after its video.
    ASSERT_TRUE(RunUntil([] { return UIHandler::I->GetMenu<UIBonusRevive>()->IsEnabled(); }, 3.0f));
    // The page is closed by hand because the test calls Revive itself and does not press the
    // page's button.
    UIHandler::I->GetMenu<UIBonusRevive>()->Enable(false);
    Lm()->Revive();
    EXPECT_EQ(Ranked(), before) << "the fallen of the last question are back, the earlier ones stay out";
    // The check works both ways: an opponent in the earlier set must be active again, and one that
    // had fallen before it must stay off.
    for (const auto& o : Level()->m_oppCharacters)
        EXPECT_EQ(o->gameObject()->activeSelf(), before.count(o.Get()) == 1);
    // The rank of -1 shows that the lost place has been cleared, so a new one can be given at the
    // end.
    EXPECT_EQ(P()->GetFinishRank(), -1);
    // The race goes on with the revive question.
    for (int q = 0; q < 6 && !Lm()->m_isGameFinished; ++q) {
        ASSERT_TRUE(Answer(true));
        ASSERT_TRUE(Judged());
    }
    ASSERT_TRUE(RunUntil([this] { return Lm()->m_result != LevelManager::Result::None; }, 10.0f));
    EXPECT_EQ(Lm()->m_result, LevelManager::Result::Won);
    // This second call comes after a won race that has already used its revive, and the race must
    // stay finished.
    Lm()->Revive();
    EXPECT_TRUE(Lm()->m_isGameFinished) << "one revive per race";
}

} // namespace
