// Contacts around a gate that once left a runner standing for good: a crashed runner pushed
// into the right side, and a runner brushing the wall of a gate it has already passed.
#include "RaceFixture.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "questions/AnswerGate.h"

using STATE = CharacterEntity::STATE;

namespace {
void Teleport(CharacterEntity* c, const glm::vec3& p) {
    c->transform()->SetPosition(p);
    c->m_rgBody->SetPosition(p);
    c->m_rgBody->SetVelocity(glm::vec3(0.0f));
}
} // namespace

TEST_F(RaceFixture, ACrashedRunnerPushedIntoTheRightSideTakesItWhenItGetsUp) {
    Boot(12, 1); // two gates
    StartRace();
    ASSERT_TRUE(ApproachGate(20.0f));
    QuestionGate* gate = P()->GetCurrQuestion();
    Swipe(!gate->IsLeftCorrect());
    ASSERT_TRUE(RunUntil([&] { return P()->IsState(STATE::CRASH); }, 10.0f));
    // Another runner shoves it, still down, into the right side's opening.
    const glm::vec3 at(gate->GetCorrectGate()->GetXPos(), P()->transform()->position().y,
                       gate->transform()->position().z);
    Teleport(P(), at);
    Frames(2);
    ASSERT_TRUE(P()->IsState(STATE::CRASH)) << "the push came while it was down";
    ASSERT_TRUE(RunUntil([&] { return P()->GetCurrQuestion() != gate; }, 10.0f))
        << "judged by the gate it stands in once it is up";
    EXPECT_EQ(P()->GetCurrQuestion(), Level()->GetQuestionByIndex(1));
    EXPECT_TRUE(gate->GetCorrectGate()->IsOpened());
    EXPECT_NE(PlayRace(true), LevelManager::Result::None);
}

TEST_F(RaceFixture, BrushingTheWallOfAPassedGateDoesNotFloorTheRunner) {
    Boot(12, 0); // one gate
    StartRace();
    ASSERT_TRUE(ApproachGate(20.0f));
    QuestionGate* gate = P()->GetCurrQuestion();
    Swipe(gate->IsLeftCorrect());
    // Back in its lane (ready again) it grazes the side of the wrong wall it has just passed.
    ASSERT_TRUE(RunUntil([&] { return P()->GetCurrQuestion() == nullptr && P()->m_isReady; }, 10.0f));
    AnswerGate* wrong = gate->GetWrongGate();
    Engine::Collision c;
    c.collider = wrong->m_collider.Get();
    c.gameObject = wrong->m_collider->gameObject();
    ASSERT_TRUE(c.CompareTag("AnswerWall"));
    P()->OnCollisionEnter(c);
    EXPECT_FALSE(P()->IsState(STATE::CRASH));
    EXPECT_TRUE(RunUntil([&] { return P()->IsFinished(); }, 15.0f)) << "runs on to the line";
}
