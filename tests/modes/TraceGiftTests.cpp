// The gift coin's flight through the gates, on a small track of its own.
#include "modes/TraceGift.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "questions/AnswerGate.h"
#include "questions/AnswerGateBehaviours.h"
#include "questions/QuestionGate.h"
#include "race/LevelEntity.h"

#include <gtest/gtest.h>

namespace {

using Engine::GameObject;

constexpr float kGateZ = 20.0f;
constexpr float kRestY = 1.3f;

// One wall gate whose two sides are brick walls (left the right answer), a level holding
// it, and the gift at rest in the middle lane.
struct GiftRig {
    Engine::Runtime rt;
    LevelEntity* level = nullptr;
    QuestionGate* gate = nullptr;
    TraceGift* gift = nullptr;

    explicit GiftRig(bool withGate = true) {
        Engine::Random::InitState(3);
        level = GameObject::Create("Level")->AddComponent<LevelEntity>();
        if (withGate) {
            GameObject* g = GameObject::Create("Gate", level->transform());
            g->transform()->SetPosition({0.0f, 0.0f, kGateZ});
            gate = g->AddComponent<QuestionGate>();
            gate->m_type = QuestionGate::Type::Wall;
            auto side = [&](const char* name, float x, bool correct) {
                GameObject* s = GameObject::Create(name, g->transform());
                s->transform()->SetLocalPosition({x, 0.0f, 0.0f});
                auto* a = s->AddComponent<AnswerGate>();
                a->m_isCorrect = correct;
                a->m_behaviour = s->AddComponent<BrickWallBehaviour>();
                return a;
            };
            gate->m_leftGate = side("Left", -2.6f, true);
            gate->m_rightGate = side("Right", 2.6f, false);
            level->m_questionGates.emplace_back(gate);
        }
        GameObject* go = GameObject::Create("GiftCoin");
        go->transform()->SetPosition({0.0f, kRestY, 0.0f});
        gift = go->AddComponent<TraceGift>();
        rt.Tick(1.0f / 60.0f);
        gift->OnGameStart(level);
    }

    // Flies frame by frame until the gift reaches `z`; its position there.
    glm::vec3 FlyTo(float z) {
        for (int i = 0; i < 600 && gift->transform()->position().z < z; ++i) {
            rt.Tick(1.0f / 60.0f);
            gift->OnUpdate(level);
        }
        return gift->transform()->position();
    }
};

TEST(TraceGift, ClimbsOverAClosedBrickWallAndSlidesToTheOpenedSide) {
    struct Case {
        bool opened;
        bool climbs; // well above its rest height at the wall
        bool slides; // over to the right (left-hand) side at the wall
    } cases[] = {{false, true, false}, {true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened ? "opened" : "closed");
        GiftRig rig;
        ASSERT_TRUE(rig.gift->m_isWallTrap);
        rig.gate->m_leftGate->m_isOpened = c.opened;
        const glm::vec3 atWall = rig.FlyTo(kGateZ);
        EXPECT_EQ(atWall.y > kRestY + 1.0f, c.climbs) << atWall.y;
        EXPECT_EQ(atWall.x < -0.5f, c.slides) << atWall.x;
        EXPECT_LE(atWall.y, kRestY + TraceGift::CLIMB_HEIGHT + 1e-3f); // never above the climb
    }
}

TEST(TraceGift, PastTheLastGateItGoesBackToItsLaneAndFliesOn) {
    GiftRig rig;
    rig.FlyTo(kGateZ + 1.5f);
    EXPECT_EQ(rig.gift->m_currQuession.Get(), nullptr);
    const glm::vec3 later = rig.FlyTo(kGateZ + 80.0f);
    EXPECT_NEAR(later.x, 0.0f, 0.1f);
    EXPECT_NEAR(later.y, kRestY, 0.1f);
    EXPECT_NEAR(rig.gift->m_vel.z, TraceGift::FORWARD_SPEED, 1e-3f);
}

TEST(TraceGift, ALevelWithoutGatesSendsTheGiftAway) {
    GiftRig rig(false);
    EXPECT_FALSE(rig.gift->gameObject()->activeSelf());
}

} // namespace
