/*
 * Throws a ball at a hoop with a single impulse, then follows the fall and settles the result.
 * Throw works out the start velocity and hands the flight to Throwing. When the ball comes down to
 * the hoop, the owner's answer, not contact with the rim, decides whether m_combo grows or drops
 * to zero. The body's kinematic flag tells a held ball from a flying one, and m_isDone rises once
 * the result is in.
 */
#include "modes/BasketBall.h"

#include "modes/BasketballCourt.h"
#include "modes/LevelBasketballEntity.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/services/Haptics.h"
#include "race/LevelManager.h"
#include "racers/CharacterEntity.h"

#include <cmath>
#include <glm/geometric.hpp>

BasketBall::LaunchData BasketBall::CalculateLaunchData(const glm::vec3& origin, const glm::vec3& target) {
    return CalculateLaunchData(origin, target, glm::length(Engine::Physics::gravity()));
}

BasketBall::LaunchData BasketBall::CalculateLaunchData(const glm::vec3& origin, const glm::vec3& target,
                                                       float gravity) {
    const float g = std::fabs(gravity);
    const float d = glm::length(target - origin);
    const float dy = target.y - origin.y;
    // The peak's height above the origin. From (0, 0, 0) to (0, 3, 4), d is 5 and dy is 3, so h is
    // 3 + 2 + 0.75 = 5.75. Since h is at least dy + 2, the root for the way down never goes
    // negative.
    const float h = std::fabs(dy) + 2.0f + 0.15f * d;
    LaunchData out;
    if (g <= 0.0f) return out;
    const float up = std::sqrt(2.0f * h / g);
    const float down = std::sqrt(2.0f * (h - dy) / g);
    const float total = up + down;
    // Sideways speed is constant, so it is distance over total time; the upward speed is what
    // gravity uses up over h. With g = 10 the example above takes 1.07 + 0.74 s and starts at
    // about 2.2 along z and 10.7 up.
    out.initialVelocity = {(target.x - origin.x) / total, std::sqrt(2.0f * g * h),
                           (target.z - origin.z) / total};
    out.timeToTarget = total;
    return out;
}

void BasketBall::Throw(const glm::vec3& desiredPos) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    ShowBall();
    m_isDone = false;
    Engine::Rigidbody* rg = m_rg.Get();
    if (!rg) return;
    rg->SetPosition(transform()->position());
    rg->SetKinematic(false);
    rg->SetAngularVelocity(glm::vec3(0.0f));
    if (glm::length(desiredPos - rg->position()) > 1e-4f) transform()->LookAt(desiredPos);
    // The old motion is cleared so that the impulse alone sets the speed; scaled by the mass, it
    // gives the body exactly initialVelocity.
    rg->SetVelocity(glm::vec3(0.0f));
    const LaunchData launch = CalculateLaunchData(rg->position(), desiredPos);
    rg->AddForce(launch.initialVelocity * rg->mass(), Engine::ForceMode::Impulse);
    StopAllCoroutines();
    StartCoroutine(Throwing(desiredPos.y));
}

Engine::Routine BasketBall::Throwing(float targetY) {
    // Physics takes up the impulse first. Throw has just zeroed the velocity, and a ball below the
    // hoop with no upward speed would pass the test below at once.
    co_await Engine::WaitForFixedUpdate{};
    for (;;) {
        const Engine::Rigidbody* rg = m_rg.Get();
        if (!rg || (rg->velocity().y <= 0.0f && rg->position().y <= targetY + kJudgeHeight)) break;
        co_await Engine::WaitForNextFrame{};
    }
    if (CharacterEntity* owner = m_owned.Get()) {
        const bool right = owner->IsAnswerCorrect();
        if (owner->IsPlayer())
            Engine::Haptics::Light();
        else
            Engine::Haptics::Medium();
        float shake = 1.0f;
        if (right) {
            ++m_combo;
            LevelManager* lm = LevelManager::I.Get();
            LevelEntity* level = lm ? lm->GetLevel() : nullptr;
            if (owner->IsPlayer() && lm) {
                if (LevelBasketballEntity* court = level ? level->GetLevelBasketball() : nullptr)
                    court->GiveCoins(5 * m_combo, transform()->position() - glm::vec3(0.0f, 0.1f, 0.0f));
                lm->ShowComboText(m_combo);
            }
        } else {
            m_combo = 0;
            shake = 1.25f;
        }
        LevelManager* lm = LevelManager::I.Get();
        LevelEntity* level = lm ? lm->GetLevel() : nullptr;
        if (LevelBasketballEntity* court = level ? level->GetLevelBasketball() : nullptr) {
            Basketballhoop* hoop = owner->IsAnswerLeft() ? court->m_hoopA.Get() : court->m_hoopB.Get();
            if (hoop) hoop->Shake(shake);
        }
        ShowTrail();
    }
    co_await Engine::WaitForFixedUpdate{};
    m_isDone = true;
}

void BasketBall::ResetPos(const glm::vec3& pos) {
    transform()->SetPosition(pos);
    if (m_rg && m_rg->isKinematic()) m_rg->SetPosition(pos);
    if (Engine::ParticleSystem* trail = m_trail.Get()) {
        trail->transform()->SetPosition(pos);
        trail->Clear();
    }
}

void BasketBall::ResetMe() {
    if (m_rg) m_rg->SetKinematic(true);
    if (m_trail) m_trail->Clear();
}

void BasketBall::ShowBall() {
    if (m_rg) {
        m_rg->SetKinematic(true);
        m_rg->gameObject()->SetActive(true);
    }
}

// Stays true after the ball has been judged, until ResetMe or ShowBall makes the body kinematic
// again.
bool BasketBall::IsThrowing() const { return m_rg && !m_rg->isKinematic(); }

void BasketBall::ShowTrail() {
    const int n = static_cast<int>(m_trails.size());
    if (n == 0) return;
    // With four trails, a combo of 2 lights index 2 and a combo of 9 stays on index 3.
    const int on = m_combo < n ? m_combo : n - 1;
    for (int i = 0; i < n; ++i)
        if (Engine::GameObject* t = m_trails[static_cast<size_t>(i)].Get()) t->SetActive(i == on);
}

void BasketBall::TriggerEnter(Engine::Collider* other) {
    // A key on the court is taken by the player's ball flying through it.
    CharacterEntity* owner = m_owned.Get();
    if (!owner || !other || !owner->IsPlayer()) return;
    Engine::GameObject* go = other->gameObject();
    if (go && go->CompareTag("Key")) owner->CollectKey(go);
}

void BasketBallCollider::OnTriggerEnter(Engine::Collider* other) {
    if (BasketBall* ball = m_owned.Get()) ball->TriggerEnter(other);
}
