// Contacts around a gate that once left a runner standing for good: a crashed runner pushed
// into the right side, and a runner brushing the wall of a gate it has already passed.
#include "RaceFixture.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "questions/AnswerGate.h"
#include "racers/OppPlayer.h"

#include <cmath>

using STATE = CharacterEntity::STATE;

namespace {
void Teleport(CharacterEntity* c, const glm::vec3& p) {
    c->transform()->SetPosition(p);
    c->m_rgBody->SetPosition(p);
    c->m_rgBody->SetVelocity(glm::vec3(0.0f));
}
} // namespace

// The player crashes at the first gate; while it is down it is moved into the right side's
// opening (another runner shoves it there) and, when `beyond` > 0, that far on through it (it
// slides on). Once up it must count the gate it went into and race on.
void CrashThenMoveThroughTheRightSide(RaceFixture& f, float beyond) {
    f.Boot(12, 1); // two gates
    f.StartRace();
    ASSERT_TRUE(f.ApproachGate(20.0f));
    QuestionGate* gate = f.P()->GetCurrQuestion();
    f.Swipe(!gate->IsLeftCorrect());
    ASSERT_TRUE(f.RunUntil([&] { return f.P()->IsState(STATE::CRASH); }, 10.0f));
    const glm::vec3 opening(gate->GetCorrectGate()->GetXPos(), f.P()->transform()->position().y,
                            gate->transform()->position().z);
    Teleport(f.P(), opening);
    f.Frames(2);
    if (beyond > 0.0f) {
        Teleport(f.P(), opening + glm::vec3(0.0f, 0.0f, beyond));
        f.Frames(2);
    }
    ASSERT_TRUE(f.P()->IsState(STATE::CRASH)) << "all of it while it was down";
    ASSERT_TRUE(f.RunUntil([&] { return f.P()->GetCurrQuestion() != gate; }, 10.0f))
        << "judged by the gate it went into once it is up";
    EXPECT_EQ(f.P()->GetCurrQuestion(), f.Level()->GetQuestionByIndex(1));
    EXPECT_TRUE(gate->GetCorrectGate()->IsOpened());
    EXPECT_NE(f.PlayRace(true), LevelManager::Result::None);
}

TEST_F(RaceFixture, ACrashedRunnerPushedIntoTheRightSideTakesItWhenItGetsUp) {
    CrashThenMoveThroughTheRightSide(*this, 0.0f);
}

TEST_F(RaceFixture, ACrashedRunnerThatSlidThroughTheRightSideTakesItWhenItGetsUp) {
    CrashThenMoveThroughTheRightSide(*this, 1.5f);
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

TEST_F(RaceFixture, ARunnerThroughTheInnerEdgeOfItsGateClearsTheOtherSideBeforeTurningBack) {
    Boot(12, 1); // two gates
    StartRace();
    OppPlayer* o = Level()->m_oppCharacters.front().Get();
    QuestionGate* gate = Level()->GetQuestionByIndex(0);
    ASSERT_TRUE(RunUntil([&] { return o->GetCurrQuestion() == gate && o->m_isReady; }, 10.0f));
    // It runs (no jump) through the edge of the right side next to the wrong one, and its lane
    // lies beyond the wrong side: once through, it heads back across the other side's wall.
    o->SetAnswer(true);
    const float inner = gate->IsLeftCorrect() ? -0.25f : 0.25f;
    o->m_randomXGateOffset = inner - gate->GetCorrectGate()->GetXPos();
    o->m_startPos.x = gate->IsLeftCorrect() ? 3.2f : -3.2f;
    o->m_shouldJump = false;
    ASSERT_TRUE(RunUntil([&] { return o->GetCurrQuestion() != gate; }, 15.0f)) << "through the right side";
    // The trigger counts from the runner's front: turning at once would walk it into the
    // front of the other side's wall (back face 0.3 behind the gate, body radius 0.4).
    const float passX = o->transform()->position().x;
    const float clearZ = gate->transform()->position().z + 0.7f;
    ASSERT_LT(o->transform()->position().z, clearZ);
    while (o->transform()->position().z < clearZ) {
        ASSERT_NEAR(o->transform()->position().x, passX, 0.05f) << "at z " << o->transform()->position().z;
        Frames(1);
    }
    EXPECT_TRUE(
        RunUntil([&] { return std::fabs(o->transform()->position().x - o->m_startPos.x) < 0.5f; }, 5.0f))
        << "then back in its lane";
}
