// Basketball levels through the real race scene: the player answers by swiping, its ball is
// thrown at the hoop of its answer, the wrong hoop shuts, right answers walk the runner back
// one line and pay the combo, and enough right answers finish the level.
#include "content/race/Levels.h"
#include "modes/BasketBall.h"
#include "modes/BasketballCourt.h"
#include "modes/LevelBasketballEntity.h"
#include "modes/PickupHandler.h"
#include "race/FinishLine.h"
#include "tests/race/RaceFixture.h"

#include <cmath>
#include <vector>

namespace {

using STATE = CharacterEntity::STATE;

// A basketball level whose first round has `gates` gates; with `key`, one that places a key.
int CourtLevel(int gates, bool key = false) {
    for (int l = 2; l < 900; ++l)
        if (Content::ModeForLevel(l) == LevelMode::Basketball && Randomizer::GetLength(l, 0) == gates &&
            (!key || (Randomizer::ShouldSpawnKey(l, 0) && l != 1)))
            return l;
    return -1;
}

class BasketballLevelTest : public RaceFixture {
public:
    void BootCourt(int gates, bool key = false) {
        const int level = CourtLevel(gates, key);
        ASSERT_GT(level, 0);
        Boot(level, 0);
        Frames(2);
        ASSERT_NE(Court(), nullptr);
        ASSERT_EQ(Level()->GetQuesNumber(), gates);
        StartRace();
    }
    LevelBasketballEntity* Court() const { return Level() ? Level()->GetLevelBasketball() : nullptr; }

    // Waits for the player's turn, then swipes to the right or the wrong side (or `left`).
    bool Answer(bool right) {
        if (!WaitTurn()) return false;
        Swipe(right == P()->GetCurrQuestion()->IsLeftCorrect());
        return P()->m_answerGate != nullptr;
    }
    bool WaitTurn() {
        const bool ready = RunUntil(
            [this] {
                Player* p = P();
                return Lm()->m_isGameFinished || p->IsFinished() ||
                       (Court()->m_isReady && p->GetCurrQuestion() && p->m_isReady && !p->m_answerGate &&
                        p->IsState(STATE::IDLE));
            },
            20.0f);
        return ready && !Lm()->m_isGameFinished && !P()->IsFinished();
    }
    // Waits until everyone's throw of this question is over.
    bool Judged() {
        return RunUntil(
            [this] {
                return Lm()->m_isGameFinished || P()->IsFinished() ||
                       (Court()->m_isReady && !P()->m_answerGate);
            },
            20.0f);
    }
};

TEST_F(BasketballLevelTest, TheWrongHoopShutsOnceThePlayerAnswers) {
    BootCourt(2);
    ASSERT_TRUE(WaitTurn());
    EXPECT_TRUE(Court()->m_hoopA->IsOpen());
    EXPECT_TRUE(Court()->m_hoopB->IsOpen());
    const bool leftRight = P()->GetCurrQuestion()->IsLeftCorrect();
    ASSERT_TRUE(Answer(true));
    Basketballhoop* wrong = leftRight ? Court()->m_hoopB.Get() : Court()->m_hoopA.Get();
    Basketballhoop* right = leftRight ? Court()->m_hoopA.Get() : Court()->m_hoopB.Get();
    EXPECT_FALSE(wrong->IsOpen());
    EXPECT_TRUE(right->IsOpen());
    ASSERT_TRUE(RunUntil([&] { return std::fabs(wrong->CoverAngle()) < 0.01f; }, 1.0f))
        << "the cover swings shut";
    EXPECT_NEAR(right->CoverAngle(), -90.0f, 0.01f);
    ASSERT_TRUE(Judged());
    EXPECT_TRUE(wrong->IsOpen()) << "both open again for the next question";
}

TEST_F(BasketballLevelTest, ARightAnswerWalksOneLineAndEnoughOfThemFinish) {
    BootCourt(2);
    const float startZ = P()->transform()->position().z;
    ASSERT_TRUE(Answer(true));
    // The ball leaves the hands and comes down at the hoop of the answer.
    BasketBall* ball = P()->m_ball.Get();
    ASSERT_NE(ball, nullptr);
    ASSERT_TRUE(RunUntil([&] { return ball->IsThrowing(); }, 3.0f)) << "the ball was never thrown";
    ASSERT_TRUE(Judged());
    ASSERT_TRUE(RunUntil([this] { return P()->IsState(STATE::IDLE); }, 5.0f));
    EXPECT_NEAR(P()->transform()->position().z, startZ - BasketBallLine::LINE_DIS, 1e-3f);
    EXPECT_EQ(P()->GetCorrectAnswerCount(), 1);
    EXPECT_FALSE(P()->IsFinished());
    ASSERT_TRUE(Answer(true));
    ASSERT_TRUE(RunUntil([this] { return P()->IsFinished(); }, 10.0f)) << "two gates, two baskets";
    EXPECT_NEAR(P()->transform()->position().z, startZ - BasketBallLine::LINE_DIS - 1.0f, 1e-3f)
        << "a winner steps back once more to dance";
    ASSERT_TRUE(RunUntil([this] { return Lm()->m_result != LevelManager::Result::None; }, 60.0f));
    EXPECT_LE(P()->GetFinishRank(), Lm()->GetRankToWin());
    EXPECT_EQ(Lm()->m_result, LevelManager::Result::Won);
    const float finishZ = Level()->m_finishHandler->transform()->position().z;
    EXPECT_NEAR(finishZ, startZ - BasketBallLine::LINE_DIS, 1e-3f) << "the finish lies behind the last line";
}

struct ComboCase {
    const char* name;
    std::vector<bool> answers;
    std::vector<int> paid; // coins each throw pays
};
class ComboTest : public BasketballLevelTest, public testing::WithParamInterface<ComboCase> {};

TEST_P(ComboTest, TheComboPaysEveryHitInARow) {
    const ComboCase& c = GetParam();
    BootCourt(2);
    for (size_t i = 0; i < c.answers.size(); ++i) {
        const int before = UserData::GetCoins();
        ASSERT_TRUE(Answer(c.answers[i]));
        ASSERT_TRUE(RunUntil([this] { return P()->m_ball->IsThrowing() && !P()->m_ball->IsDone(); }, 5.0f));
        ASSERT_TRUE(RunUntil([this] { return P()->m_ball->IsDone(); }, 10.0f));
        EXPECT_EQ(UserData::GetCoins() - before, c.paid[i]) << "throw " << i;
        EXPECT_EQ(P()->m_ball->m_combo, c.paid[i] / 5);
        ASSERT_TRUE(Judged());
    }
}

INSTANTIATE_TEST_SUITE_P(Throws, ComboTest,
                         testing::Values(ComboCase{"HitHit", {true, true}, {5, 10}},
                                         ComboCase{"MissHit", {false, true}, {0, 5}}),
                         [](const testing::TestParamInfo<ComboCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(BasketballLevelTest, TheBallTakesTheKeyInItsHoop) {
    BootCourt(2, /*key=*/true);
    PickupHandler* pickups = Lm()->m_pickupHandler.Get();
    ASSERT_NE(pickups, nullptr);
    Engine::GameObject* key = pickups->m_key.Get();
    ASSERT_TRUE(key && key->activeSelf()) << "a key on this level";
    ASSERT_FALSE(UserData::IsKeyGot());
    const bool keyLeft =
        std::fabs(key->transform()->position().x - Court()->m_hoopA->m_centerMarker->position().x) < 0.01f;
    ASSERT_TRUE(WaitTurn());
    // The side of the hoop with the key, right or wrong.
    Swipe(keyLeft);
    ASSERT_TRUE(RunUntil([&] { return !key->activeSelf(); }, 5.0f)) << "the ball flew through the key";
    EXPECT_TRUE(UserData::IsKeyGot());
}

} // namespace
