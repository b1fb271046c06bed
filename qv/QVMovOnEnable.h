#pragma once
// Slide-ins that run every time their object becomes active: the element starts at its home
// position plus m_offsetOut and glides home after a delay (the delay clock runs 2.5 times as
// fast as the game clock, times m_speedFactor). SetOut slides it back and then hides it.
// QVMovOnEnable moves the local position; QVUIMovOnEnable moves a UI element's anchored
// position.
//
// Sections: QVMovOnEnable | QVUIMovOnEnable
#include "platform/runtime/Behaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class RectTransform;
}

// ---- QVMovOnEnable ----

class QVMovOnEnable : public Engine::Behaviour {
public:
    float m_delayTimer = 0.0f;
    float m_timer = 0.0f;
    float m_speedFactor = 1.0f;
    bool m_firstTime = true;
    glm::vec3 m_orgPos{0.0f};
    glm::vec3 m_offsetOut{0.0f};
    float m_factor = 0.0f;
    float m_factorVel = 0.0f;
    float m_desiredFactor = 1.0f;
    glm::vec3 m_offset{0.0f};

    void OnEnable() override;
    void Update() override;

    // Restarts the slide (deactivates and reactivates the object).
    void Activate();
    void SetOut() { m_desiredFactor = 0.0f; }
    bool IsFinished() const { return m_factor >= 0.98f; }
    void ResetMe() { m_factor = 0.0f; }
    const glm::vec3& GetOrgPos() const { return m_orgPos; }
    void SetTimer(float t) { m_timer = t; }
    const glm::vec3& GetOffset() const { return m_offset; }
    void SetOffset(const glm::vec3& v) { m_offset = v; }
};

// ---- QVUIMovOnEnable ----

class QVUIMovOnEnable : public Engine::Behaviour {
public:
    float m_delayTimer = 0.0f;
    float m_timer = 0.0f;
    float m_speedFactor = 1.0f;
    bool m_firstTime = true;
    glm::vec2 m_orgPos{0.0f};
    glm::vec2 m_offsetOut{0.0f};
    float m_factor = 0.0f;
    float m_factorVel = 0.0f;
    float m_desiredFactor = 1.0f;
    glm::vec2 m_offset{0.0f};
    Engine::Ref<Engine::RectTransform> m_rectTM;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Restarts the slide with an extra offset that stays for this showing.
    void Activate(const glm::vec2& offset);
    void SetOut() { m_desiredFactor = 0.0f; }
    bool IsFinished() const { return m_factor >= 0.98f; }
    void ResetMe() { m_factor = 0.0f; }
    const glm::vec2& GetOrgPos() const { return m_orgPos; }
    void SetTimer(float t) { m_timer = t; }
    const glm::vec2& GetOffset() const { return m_offset; }
    void SetOffset(const glm::vec2& v) { m_offset = v; }

private:
    void Capture();
};
