// Whole races in each running mode, over rounds of one and of several gates: the player runs
// (or flies, or swims) from the start, takes every gate in order, and a wrong answer costs time
// but never the race. Then the contact cases that used to leave a runner standing for good.
#include "RaceFixture.h"

#include "platform/anim/Animator.h"
#include "platform/physics/Collision.h"
#include "questions/AnswerGate.h"
#include "qv/CombineEffect.h"
#include "racers/OppPlayer.h"

#include <vector>

using STATE = CharacterEntity::STATE;

namespace {

struct ModeCase {
    const char* name;
    int level, round;
    LevelMode mode;
    int gates;
    const char* moving; // the animation the mode shows for running
    // The first race ever starts at once, with the runners still up in their start dive,
    // teaches the swipe at the first stop and the hold after it.
    bool firstRace = false;
};

// Level shapes from the level formulas: the mode rotation and the gates of each round.
const ModeCase kModes[] = {
    {"NormalOneGate", 12, 0, LevelMode::Normal, 1, "RUN"},
    {"NormalTwoGates", 12, 1, LevelMode::Normal, 2, "RUN"},
    {"FlyOneGate", 13, 1, LevelMode::Fly, 1, "FLY"},
    {"FlyTwoGates", 8, 1, LevelMode::Fly, 2, "FLY"},
    {"SwimOneGate", 10, 0, LevelMode::Swim, 1, "SWIM"},
    {"SwimTwoGates", 15, 0, LevelMode::Swim, 2, "SWIM"},
    {"SwimFirstRace", 10, 0, LevelMode::Swim, 1, "SWIM", true},
    {"FlyFirstRace", 8, 1, LevelMode::Fly, 2, "FLY", true},
    {"NormalFirstRace", 12, 1, LevelMode::Normal, 2, "RUN", true},
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ModeRace : public RaceFixture, public testing::WithParamInterface<ModeCase> {};

std::string CaseName(const testing::TestParamInfo<ModeCase>& info) { return info.param.name; }

} // namespace

TEST_P(ModeRace, ThePlayerMovesLikeTheModeAndTakesEveryGateInOrder) {
    const ModeCase& c = GetParam();
    Boot(c.level, c.round, !c.firstRace);
    Frames(2); // the level sets itself up at the race's first frame
    ASSERT_EQ(Level()->m_mode, c.mode);
    ASSERT_EQ(Level()->GetQuesNumber(), c.gates);
    if (!c.firstRace) StartRace();
    ASSERT_TRUE(Lm()->m_isGameStarted);
    // Out of the start dive and moving on its own within a second or two, like everyone else.
    ASSERT_TRUE(RunUntil([&] { return P()->IsState(STATE::RUN); }, 3.0f))
        << "stuck in " << CharacterEntity::StateName(P()->m_state);
    EXPECT_TRUE(P()->m_animator->GetCurrentAnimatorStateInfo(0).IsName(c.moving));
    if (c.mode == LevelMode::Swim) {
        ASSERT_TRUE(P()->m_waterTrailEffect);
        EXPECT_TRUE(P()->m_waterTrailEffect->IsPlaying()) << "the wake follows the swimmer";
        Frames(10);
        EXPECT_GT(
            P()->m_waterTrailEffect->gameObject()->GetComponent<Engine::ParticleSystem>()->particleCount(),
            0);
    }
    std::vector<QuestionGate*> met;
    bool inOrder = true;
    int asked = 0;
    const auto result = PlayRace(
        [&](int i) {
            asked = i + 1;
            QuestionGate* q = P()->GetCurrQuestion();
            inOrder = inOrder && q == Level()->GetQuestionByIndex(i);
            met.push_back(q);
            return true;
        },
        c.firstRace);
    EXPECT_EQ(result, LevelManager::Result::Won);
    EXPECT_EQ(asked, c.gates) << "each gate asked once";
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(P()->GetCurrQuestion(), nullptr);
    EXPECT_GE(P()->GetFinishRank(), 0);
}

TEST_P(ModeRace, AWrongAnswerCostsTimeButTheRaceEnds) {
    const ModeCase& c = GetParam();
    Boot(c.level, c.round, !c.firstRace);
    if (!c.firstRace) StartRace();
    ASSERT_TRUE(ApproachGate(20.0f));
    QuestionGate* first = P()->GetCurrQuestion();
    // In the first race touches count a second after the first stop: swipe until one does.
    ASSERT_TRUE(RunUntil(
        [&] {
            Swipe(!first->IsLeftCorrect());
            return P()->m_answerGate != nullptr;
        },
        10.0f));
    ASSERT_TRUE(RunUntil([&] { return P()->IsState(STATE::CRASH); }, 10.0f)) << "met the wrong side";
    ASSERT_TRUE(RunUntil([&] { return P()->GetCurrQuestion() != first; }, 20.0f))
        << "got up and went through";
    EXPECT_NE(PlayRace([](int) { return true; }, c.firstRace), LevelManager::Result::None)
        << "the race must end";
    EXPECT_GE(P()->GetFinishRank(), 0) << "the player crossed the line";
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeRace, testing::ValuesIn(kModes), CaseName);
