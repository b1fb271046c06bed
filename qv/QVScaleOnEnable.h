#pragma once
// Pop-in scaling each time the object becomes active: scale zero until the delay ends, then
// the damped pop curve that settles at the resting scale after 1/3 s. The IgnoreTimeScale
// twin advances by the physics step length in LateUpdate, so it runs while the game is
// paused, and can start an effect the moment it appears.
//
// Sections: QVScaleOnEnable | QVScaleOnEnableIgnoreTimeScale
#include "platform/runtime/Behaviour.h"

#include <glm/vec3.hpp>

class CombineEffect;

// ---- QVScaleOnEnable ----

class QVScaleOnEnable : public Engine::Behaviour {
public:
    float m_scaleAmp = 0.4f;
    float m_delayTimer = 0.0f;
    float m_timer = 0.0f;
    glm::vec3 m_orgScale{1.0f};
    float m_factor = 1.0f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    float GetTimer() const { return m_timer; }
    void SetTimer(float t) { m_timer = t; }
    void SetOrgScale(const glm::vec3& v) { m_orgScale = v; }
    bool IsFnished() const { return m_timer >= 1.0f; }
};

// ---- QVScaleOnEnableIgnoreTimeScale ----

class QVScaleOnEnableIgnoreTimeScale : public Engine::Behaviour {
public:
    float m_scaleAmp = 0.4f;
    float m_delayTimer = 0.0f;
    Engine::Ref<CombineEffect> m_effect;
    float m_timer = 0.0f;
    glm::vec3 m_orgScale{1.0f};

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
};
