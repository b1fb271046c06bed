#pragma once
// A runner's basketball: held between its hands, thrown in an arc that comes down through
// the chosen hoop, judged when it falls back to the hoop's height. Right throws build the
// owner's combo (the player's pays coins); the trail shows how long the combo is.
#include "platform/runtime/Behaviour.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Engine {
class Collider;
class ParticleSystem;
class Rigidbody;
} // namespace Engine
class CharacterEntity;

class BasketBall : public Engine::Behaviour {
public:
    struct LaunchData {
        glm::vec3 initialVelocity{0.0f};
        float timeToTarget = 0.0f;
    };
    // A throw is judged once the falling ball is this close above the hoop's height.
    static constexpr float kJudgeHeight = 0.35f;

    Engine::Ref<Engine::Rigidbody> m_rg;
    Engine::Ref<Engine::Collider> m_collider;
    Engine::Ref<Engine::ParticleSystem> m_trail;
    std::vector<Engine::Ref<Engine::GameObject>> m_trails; // by combo, index 0 for none
    Engine::Ref<CharacterEntity> m_owned;
    int m_combo = 0;
    bool m_isDone = false;

    void Throw(const glm::vec3& desiredPos);
    // The start velocity that lands a free flight from `origin` on `target`: it tops out at
    // least 2 above the higher end, more for longer throws.
    static LaunchData CalculateLaunchData(const glm::vec3& origin, const glm::vec3& target);
    static LaunchData CalculateLaunchData(const glm::vec3& origin, const glm::vec3& target, float gravity);
    void ResetPos(const glm::vec3& pos);
    void ResetMe();
    void ShowBall();
    void HideBall() {}
    bool IsThrowing() const;
    bool IsDone() const { return m_isDone; }
    void SetOwned(CharacterEntity* characterEntity) { m_owned = characterEntity; }
    void ShowTrail();
    void TriggerEnter(Engine::Collider* other);

private:
    Engine::Routine Throwing(float targetY);
};

// Sits on the ball's collider and hands its trigger contacts to the ball.
class BasketBallCollider : public Engine::Behaviour {
public:
    Engine::Ref<BasketBall> m_owned;
    void OnTriggerEnter(Engine::Collider* other) override;
};
