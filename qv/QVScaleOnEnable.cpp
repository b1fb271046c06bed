/*
 * Scales an object in along the pop curve of ScaleHandler2. Awake stores the resting scale before
 * OnEnable sets it to zero, and the update methods multiply that stored scale by the curve.
 */
#include "qv/QVScaleOnEnable.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Time.h"
#include "qv/CombineEffect.h"
#include "qv/QVMath.h"

// ---- QVScaleOnEnable ----

void QVScaleOnEnable::Awake() { m_orgScale = transform()->localScale(); }

void QVScaleOnEnable::OnEnable() {
    // A negative timer is the delay, during which the curve answers 0; a negative delay counts as
    // none.
    m_timer = m_delayTimer >= 0.0f ? -m_delayTimer : 0.0f;
    transform()->SetLocalScale(glm::vec3(0.0f));
}

void QVScaleOnEnable::Update() {
    transform()->SetLocalScale(m_orgScale * QV::Math::ScaleHandler2(true, m_timer, m_scaleAmp) * m_factor);
    m_timer += Engine::Time::deltaTime();
}

// ---- QVScaleOnEnableIgnoreTimeScale ----

void QVScaleOnEnableIgnoreTimeScale::Awake() { m_orgScale = transform()->localScale(); }

void QVScaleOnEnableIgnoreTimeScale::OnEnable() {
    m_timer = -m_delayTimer;
    transform()->SetLocalScale(glm::vec3(0.0f));
}

void QVScaleOnEnableIgnoreTimeScale::LateUpdate() {
    transform()->SetLocalScale(m_orgScale * QV::Math::ScaleHandler2(true, m_timer, m_scaleAmp));
    // Comparing the values before and after the step catches the crossing once per activation,
    // including a start at exactly 0.
    const float before = m_timer;
    m_timer += Engine::Time::fixedDeltaTime();
    // The effect starts on the step the pop begins.
    if (before < Engine::Mathf::Epsilon && m_timer >= Engine::Mathf::Epsilon)
        if (CombineEffect* e = m_effect.Get()) e->Play();
}
