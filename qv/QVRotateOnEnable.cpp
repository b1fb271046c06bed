/*
 * Turns the object upright as m_timer runs from 0 to 1. Update applies the pose before advancing
 * the timer, so the first frame still shows the start.
 */
#include "qv/QVRotateOnEnable.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Time.h"

void QVRotateOnEnable::OnEnable() {
    m_timer = -m_delayTimer;
    transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    transform()->SetLocalScale(glm::vec3(0.0f));
}

void QVRotateOnEnable::Update() {
    transform()->SetLocalEulerAngles({(1.0f - Engine::Mathf::Clamp01(m_timer)) * 90.0f, 0.0f, 0.0f});
    // Scale stays zero through the delay, hiding the tilted object.
    if (m_timer >= 0.01f) transform()->SetLocalScale(glm::vec3(1.0f));
    m_timer += Engine::Time::deltaTime() * m_speedFactor * 2.5f;
}
