// The gates built in code: a brick wall's loose bricks are made the first time it is burst
// through, then tumble; a wall nobody bursts through never makes them.
#include "content/race/Gates.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Template.h"
#include "questions/AnswerGate.h"
#include "questions/AnswerGateBehaviours.h"
#include "questions/Brick.h"
#include "questions/QuestionGate.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

TEST(BrickWall, BricksAreMadeWhenTheWallIsBurstThroughAndTumble) {
    Engine::Runtime rt;
    const std::vector<Engine::Template> templates = Content::QuestionGateTemplates();
    const Engine::Template* brickGate = nullptr;
    // The gate is found by name in the built list. If the name is missing, the pointer stays null
    // and the assertion ends the test before Instantiate dereferences it.
    for (const Engine::Template& t : templates)
        if (t.name() == "BrickGate") brickGate = &t;
    ASSERT_NE(brickGate, nullptr);
    Engine::GameObject* gate = Engine::Instantiate(*brickGate, nullptr);
    rt.Tick(1.0f / 60.0f);
    auto* question = gate->GetComponent<QuestionGate>();
    ASSERT_TRUE(question && question->m_leftGate && question->m_rightGate);
    // The search starts at one side's own object, so the left and right bricks are counted apart.
    const auto bricks = [](const AnswerGate* side) {
        return side->gameObject()->GetComponentsInChildren<Brick>(true);
    };
    EXPECT_TRUE(bricks(question->m_leftGate.Get()).empty()) << "nothing burst yet";
    EXPECT_TRUE(bricks(question->m_rightGate.Get()).empty());

    auto* wall = dynamic_cast<BrickWallBehaviour*>(question->m_leftGate->m_behaviour.Get());
    ASSERT_NE(wall, nullptr);
    wall->StartBehaviour(true); // a runner goes through the right answer
    // No tick comes between the burst and this search, so the bricks must exist, be non-kinematic
    // and already have their speed when StartBehaviour returns.
    const std::vector<Brick*> burst = bricks(question->m_leftGate.Get());
    EXPECT_EQ(burst.size(), 30u);
    for (const Brick* b : burst) {
        ASSERT_TRUE(b->m_rgBody && b->m_collider);
        EXPECT_FALSE(b->m_rgBody->isKinematic());
        EXPECT_TRUE(b->m_collider->enabled());
        EXPECT_GT(glm::length(b->m_rgBody->velocity()), 1.0f) << "kicked off the wall";
    }
    EXPECT_TRUE(bricks(question->m_rightGate.Get()).empty()) << "the other side stays whole";

    // Hiding the wall, setting it up and clearing m_isStarted readies the same wall for a second
    // burst. The count tells reuse from rebuilding: 30 means the first bricks served again, while
    // a second set beside them would give 60.
    wall->HideLook();
    wall->SetUp(true);
    wall->m_isStarted = false;
    wall->StartBehaviour(true);
    EXPECT_EQ(bricks(question->m_leftGate.Get()).size(), 30u) << "shown again, the same bricks";
}
