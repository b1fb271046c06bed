// What a player sees at a gate: a right answer opens the side with a burst, praises the player
// and sparkles round the runner; a wrong one makes the wall flash and wobble and throws sparks.
#include "RaceFixture.h"

#include "content/race/Gates.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Text.h"
#include "questions/AnswerGate.h"
#include "questions/AnswerGateFeedback.h"
#include "qv/CombineEffect.h"
#include "ui/TextPopup.h"

#include <set>
#include <string>

namespace {
const std::set<std::string> kPraise = {"COOL!", "NICE!", "GREAT!", "SUPER!", "PERFECT!", "EXCELLENT!"};

std::vector<std::string> ShownPopups(LevelManager* lm) {
    std::vector<std::string> shown;
    for (const auto& p : lm->m_textPopupHandler->m_texts)
        if (p && p->gameObject()->activeInHierarchy() && p->m_text) shown.push_back(p->m_text->text());
    return shown;
}

// A mesh the size of a wall panel, still drawn under `go`: something a runner would pass
// through. Bricks, bars, frames and traps are smaller.
bool PanelStanding(Engine::GameObject* go) {
    for (auto* r : go->GetComponentsInChildren<Engine::MeshRenderer>(false))
        if (r->enabled() && r->size.x >= 4.0f && r->size.y >= 1.0f) return true;
    return false;
}
} // namespace

TEST_F(RaceFixture, ARightAnswerPraisesThePlayerAndSparklesRoundTheRunner) {
    Boot(12, 0);
    StartRace();
    ASSERT_TRUE(ApproachGate(20.0f));
    QuestionGate* gate = P()->GetCurrQuestion();
    EXPECT_TRUE(ShownPopups(Lm()).empty());
    Swipe(gate->IsLeftCorrect());
    ASSERT_TRUE(RunUntil([&] { return P()->GetCurrQuestion() != gate; }, 10.0f));
    Frames(2);
    const std::vector<std::string> shown = ShownPopups(Lm());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(kPraise.count(shown[0])) << shown[0];
    ASSERT_TRUE(Lm()->m_correctAnswerEffect);
    EXPECT_TRUE(Lm()->m_correctAnswerEffect->IsPlaying());
    EXPECT_TRUE(gate->GetCorrectGate()->m_feedback->m_passEffect->IsPlaying()) << "a burst at the gate";
    RunUntil([&] { return ShownPopups(Lm()).empty(); }, 3.0f);
    EXPECT_TRUE(ShownPopups(Lm()).empty()) << "the praise fades away";
}

// Every gate look, each side: passed right it opens (no panel left standing) with a burst;
// crashed into wrong it flashes, wobbles where it has a look to wobble, sparks, and settles
// back to its own colours and size.
TEST_F(RaceFixture, EveryGateSideOpensWhenRightAndFlashesWhenWrong) {
    Boot(12, 0);
    const std::vector<Engine::Template> templates = Content::QuestionGateTemplates();
    for (size_t t = 0; t < templates.size(); ++t) {
        for (bool left : {true, false}) {
            for (bool right : {true, false}) {
                SCOPED_TRACE(std::to_string(t) + (left ? " left" : " right") + (right ? " right" : " wrong"));
                Engine::GameObject* go = Engine::Instantiate(templates[t]);
                go->transform()->SetPosition({0.0f, -50.0f, 0.0f}); // out of every runner's way
                Frames(1);
                auto* q = go->GetComponent<QuestionGate>();
                AnswerGate* side = left ? q->m_leftGate.Get() : q->m_rightGate.Get();
                ASSERT_TRUE(side->m_feedback);
                AnswerGateFeedback* fb = side->m_feedback.Get();
                side->SetUp(right);
                Engine::GameObject* wall = side->m_collider->gameObject();
                std::vector<Engine::MaterialPtr> before;
                for (const auto& r : fb->m_flashRenderers)
                    before.push_back(r->materials.front());
                const glm::vec3 lookScale = fb->m_look ? fb->m_look->localScale() : glm::vec3(1.0f);
                side->OnCollide();
                Frames(3);
                if (right) {
                    EXPECT_FALSE(PanelStanding(wall)) << "the right side opens";
                    EXPECT_TRUE(fb->m_passEffect->IsPlaying());
                    EXPECT_FALSE(fb->IsFlashing());
                } else {
                    EXPECT_TRUE(fb->m_crashEffect->IsPlaying());
                    EXPECT_TRUE(fb->IsFlashing());
                    if (fb->m_look) {
                        EXPECT_NE(fb->m_look->localScale(), lookScale) << "the wall wobbles";
                    }
                    Frames(90);
                    EXPECT_FALSE(fb->IsFlashing());
                    for (size_t i = 0; i < before.size(); ++i)
                        EXPECT_EQ(fb->m_flashRenderers[i]->materials.front(), before[i])
                            << "its own colours again";
                    if (fb->m_look) {
                        EXPECT_EQ(fb->m_look->localScale(), lookScale);
                    }
                }
                Engine::Object::Destroy(go);
                Frames(1);
            }
        }
    }
}
