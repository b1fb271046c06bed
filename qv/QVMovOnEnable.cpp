/*
 * Places an element between its outer and home positions according to m_factor, where 0 is out and
 * 1 is home. OnEnable resets the factor and the delay clock, and Update then eases the factor
 * towards m_desiredFactor and writes the position. Both classes follow this scheme, one on the
 * local position and one on the anchored position.
 */
#include "qv/QVMovOnEnable.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Time.h"
#include "platform/ui/RectTransform.h"

using Engine::Mathf;
using Engine::Time;

namespace {
constexpr float kDelayClock = 2.5f;
}

// ---- QVMovOnEnable ----

void QVMovOnEnable::OnEnable() {
    // Home is read only once, since on later activations the object may still stand where the last
    // slide left it.
    if (m_firstTime) {
        m_orgPos = transform()->localPosition();
        m_firstTime = false;
    }
    // The clock starts below zero and the glide waits until it reaches zero; a delay of 1 at speed
    // 1 lasts 0.4 s.
    m_timer = -m_delayTimer;
    transform()->SetLocalPosition(m_orgPos + m_offsetOut);
    m_desiredFactor = 1.0f;
    m_factor = 0.0f;
    m_offset = glm::vec3(0.0f);
}

void QVMovOnEnable::Update() {
    const float dt = Time::deltaTime();
    if (m_timer >= 0.0f)
        m_factor =
            Mathf::SmoothDamp(m_factor, m_desiredFactor, m_factorVel, m_speedFactor, Mathf::Infinity, dt);
    transform()->SetLocalPosition(m_orgPos + m_offsetOut * (1.0f - m_factor) + m_offset);
    m_timer += dt * m_speedFactor * kDelayClock;
    // Only a slide-out hides the object: a slide-in also begins at factor 0, but its desired
    // factor is 1.
    if (m_desiredFactor <= 0.001f && m_factor <= 0.01f) {
        gameObject()->SetActive(false);
        m_factor = 0.0f;
    }
}

void QVMovOnEnable::Activate() {
    gameObject()->SetActive(false);
    gameObject()->SetActive(true);
}

// ---- QVUIMovOnEnable ----

void QVUIMovOnEnable::Capture() {
    // Called from both Awake and OnEnable; home stays unread until a RectTransform is found.
    if (!m_rectTM) m_rectTM = dynamic_cast<Engine::RectTransform*>(transform());
    if (m_firstTime && m_rectTM) {
        m_orgPos = m_rectTM->anchoredPosition();
        m_firstTime = false;
    }
}

void QVUIMovOnEnable::Awake() { Capture(); }

void QVUIMovOnEnable::OnEnable() {
    Capture();
    m_timer = -m_delayTimer;
    if (Engine::RectTransform* rt = m_rectTM.Get()) rt->SetAnchoredPosition(m_orgPos + m_offsetOut);
    m_desiredFactor = 1.0f;
    m_factor = 0.0f;
}

void QVUIMovOnEnable::Update() {
    const float dt = Time::deltaTime();
    // m_speedFactor is the smoothing time here, so a larger value shortens the delay but slows the
    // glide.
    if (m_timer >= 0.0f)
        m_factor =
            Mathf::SmoothDamp(m_factor, m_desiredFactor, m_factorVel, m_speedFactor, Mathf::Infinity, dt);
    if (Engine::RectTransform* rt = m_rectTM.Get())
        rt->SetAnchoredPosition(m_orgPos + m_offsetOut * (1.0f - m_factor) + m_offset);
    m_timer += dt * m_speedFactor * kDelayClock;
    if (m_desiredFactor <= 0.001f && m_factor <= 0.01f) gameObject()->SetActive(false);
}

void QVUIMovOnEnable::Activate(const glm::vec2& offset) {
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
    gameObject()->SetActive(true);
    // OnEnable leaves this offset alone, so it also survives a plain reactivation.
    m_offset = offset;
}
