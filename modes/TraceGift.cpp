/*
 * Steers the gift coin down the track by asking for a velocity each frame and turning the real one
 * toward it. DesiredVelocity picks that velocity from the distance to the current gate, and moves
 * on to the next gate once this one is passed. Collecting the coin disables the component, which
 * both stops the flight and blocks a second payment.
 */
#include "modes/TraceGift.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/services/Haptics.h"
#include "progress/UserData.h"
#include "questions/AnswerGate.h"
#include "questions/AnswerGateBehaviours.h"
#include "questions/QuestionGate.h"
#include "qv/CombineEffect.h"
#include "qv/QVAudioManager.h"
#include "qv/QVMath.h"
#include "race/LevelEntity.h"
#include "race/LevelManager.h"
#include "ui/TextPopup.h"

#include <cmath>

namespace {
// Prefers the position of the side's behaviour over that of the side itself; a null side gives the
// world's x = 0.
float SideX(const AnswerGate* side) {
    if (!side) return 0.0f;
    const Engine::Behaviour* look = side->m_behaviour.Get();
    return look ? look->transform()->position().x : side->transform()->position().x;
}
} // namespace

void TraceGift::Awake() { m_orgPos = transform()->position(); }

std::string TraceGift::GetPlusCoinText(int coins) {
    std::string text = PLUS_COIN_PREFIX;
    // The prefix must contain "{0}", or replace would throw; 50 coins give "+50" inside the colour
    // tag.
    text.replace(text.find("{0}"), 3, std::to_string(coins));
    return text;
}

void TraceGift::OnGameStart(LevelEntity* levelEntity) {
    if (m_isGameStarted) return;
    m_isGameStarted = true;
    m_currQuession = levelEntity ? levelEntity->GetFirstQuestion(false) : nullptr;
    if (!m_currQuession) {
        gameObject()->SetActive(false);
        return;
    }
    ChooseSide();
}

void TraceGift::ChooseSide() {
    QuestionGate* gate = m_currQuession.Get();
    if (!gate) {
        m_randomGate = nullptr;
        m_isWallTrap = false;
        return;
    }
    m_randomGate = Engine::Random::value() < 0.5f ? gate->m_leftGate.Get() : gate->m_rightGate.Get();
    m_isWallTrap =
        m_randomGate && dynamic_cast<BrickWallBehaviour*>(m_randomGate->m_behaviour.Get()) != nullptr;
}

// Changes the current gate and side as it goes, so it is meant to be called once per frame.
glm::vec3 TraceGift::DesiredVelocity(LevelEntity* levelEntity) {
    if (!m_isGameStarted) return glm::vec3(0.0f);
    const glm::vec3 p = transform()->position();
    glm::vec3 v(0.0f, 0.0f, FORWARD_SPEED);
    // Speed grows with the distance off the lane: 1.5 units to one side asks for 3 units/s back.
    const glm::vec3 backToLane(2.0f * (m_orgPos.x - p.x), 2.0f * (m_orgPos.y - p.y), FORWARD_SPEED);
    QuestionGate* gate = m_currQuession.Get();
    if (!gate) return backToLane;
    const float ahead = gate->transform()->position().z - p.z;
    if (ahead >= NEAR_GATE) return backToLane;
    // The gate is kept until the gift is a full unit beyond it, so the side is held while passing
    // through.
    if (ahead <= -1.0f) {
        // Through this one: on to the next, if any.
        m_currQuession = levelEntity ? levelEntity->GetNextQuestion(gate, false) : nullptr;
        ChooseSide();
        return v;
    }
    switch (gate->m_type) {
    // Twice the pull of a wall gate: 4 units off asks for 8 units/s here and 4 there.
    case QuestionGate::Type::Slide: v.x = 2.0f * (SideX(m_randomGate.Get()) - p.x); break;
    case QuestionGate::Type::Wall:
        if (!gate->IsGateOpened() && m_isWallTrap) {
            // Aims at a height, not a fixed climb rate: from rest height it asks for 6 units/s,
            // and less as it nears the top.
            v.y = m_orgPos.y + CLIMB_HEIGHT - p.y;
        } else {
            // Once the gate is open, a gift that had chosen the wall heads for the correct side
            // instead.
            const AnswerGate* side = m_isWallTrap ? gate->GetCorrectGate() : m_randomGate.Get();
            v.x = SideX(side) - p.x;
        }
        break;
    default: break; // jump and empty gates: straight through
    }
    return v;
}

void TraceGift::OnUpdate(LevelEntity* levelEntity) {
    if (!isActiveAndEnabled()) return;
    const float t = Engine::Time::time(), dt = Engine::Time::deltaTime();
    Engine::Transform* coin = m_coinTM.Get();
    if (coin) {
        glm::vec3 lp = coin->localPosition();
        // The sway is local to the gift, 0.3 units each way over two seconds, so it doesn't
        // disturb the flight path.
        lp.x = 0.3f * std::sin(Engine::Mathf::PI * t);
        coin->SetLocalPosition(lp);
    }
    const glm::vec3 desired = DesiredVelocity(levelEntity);
    // The step is given ACCELERATION * dt, for example 0.2 units/s in a 0.02 s frame, so a new
    // side bends the path gradually.
    m_vel += QV::Math::StepToDesiredVector3(m_vel, desired, ACCELERATION * dt);
    transform()->SetPosition(transform()->position() + m_vel * dt);
    if (coin) coin->Rotate(glm::vec3(0.0f, 180.0f * dt, 0.0f));
}

void TraceGift::CollectCoin() {
    if (!enabled()) return;
    // Disabled before paying, so another touch returns at the check above.
    SetEnabled(false);
    UserData::AddCoins(GIFT_COINS);
    if (Engine::Transform* coin = m_coinTM.Get()) {
        if (CombineEffect* fx = m_coinEatEffect.Get()) fx->Play(coin->position(), nullptr);
        coin->gameObject()->SetActive(false);
    }
    Engine::Haptics::Success();
    QVAudioManager::Play("Coins");
    if (LevelManager* lm = LevelManager::I.Get())
        if (TextPopupHandler* popups = lm->m_textPopupHandler.Get())
            popups->ShowText(GetPlusCoinText(GIFT_COINS), 1.0f);
}
