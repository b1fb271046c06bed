#pragma once
// The court's fittings: the hoops with their hinged covers, the line marker the level is laid
// out from, and the "+N" coin text that rises over a scored basket.
//
// Sections: Basketballhoop | BasketBallLine | BasketballCoinMovUp
#include "platform/runtime/Behaviour.h"

#include <glm/vec3.hpp>

namespace Engine {
class Rigidbody;
}
class CombineEffect;

// ---- Basketballhoop ----

// Counts balls only while open. Its cover swings shut over the rim when the player answers
// the other side, and open again for the next question.
class Basketballhoop : public Engine::Behaviour {
public:
    static constexpr float kOpenAngle = -90.0f; // the cover's local x rotation when open
    static constexpr float kCloseDelay = 0.3f;
    static constexpr float kTurnSpeed = 360.0f; // degrees per second

    Engine::Ref<Engine::Transform> m_centerMarker; // aim point of throws, and a key's spot
    Engine::Ref<Engine::Transform> m_holder;       // the rim, dipping when hit
    Engine::Ref<CombineEffect> m_effect;
    Engine::Ref<Engine::Rigidbody> m_endRg;   // the end of the net
    Engine::Ref<Engine::Transform> m_rotBone; // the cover's hinge
    bool m_isOpen = true;
    glm::vec3 m_holderPos{0.0f};

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider* other) override;

    void Open();
    void Close();
    void Shake(float factor);
    bool IsOpen() const { return m_isOpen; }
    // The cover's local x rotation in -180 .. 180.
    float CoverAngle() const;

private:
    Engine::Routine Opening();
    Engine::Routine Closing();
    void SetCoverAngle(float degrees);
};

// ---- BasketBallLine ----

class BasketBallLine : public Engine::Behaviour {
public:
    static constexpr float LINE_DIS = 5.4f;
    Engine::Ref<Engine::Transform> m_startMakrer; // the start line
};

// ---- BasketballCoinMovUp ----

// Rises 2.35 units over a second from where it starts each time it is switched on, then stays.
class BasketballCoinMovUp : public Engine::Behaviour {
public:
    static constexpr float kRise = 2.35f;
    glm::vec3 m_orgPos{0.0f};
    float m_timer = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
