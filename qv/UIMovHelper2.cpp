/*
 * Slides an object between its home position and a hidden one by damping m_fTransitionFactor
 * towards 1 or 0.
 */
#include "qv/UIMovHelper2.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Time.h"

void UIMovHelper2::Awake() {
    // Positions are taken once: reading them again after a slide would make the moved place the
    // home.
    if (m_bSetUp) return;
    m_vOrgPosition = transform()->localPosition();
    m_vOrgHidePosition = m_vOrgPosition;
    if (Engine::Transform* marker = transform()->Find("markerOut"))
        m_vOrgHidePosition = m_vOrgPosition + marker->localPosition();
    m_bSetUp = true;
}

void UIMovHelper2::Update() {
    m_fTransitionFactor =
        Engine::Mathf::SmoothDamp(m_fTransitionFactor, m_bHide ? 0.0f : 1.0f, m_fVelocity, m_fSmoothDampTime,
                                  Engine::Mathf::Infinity, Engine::Time::deltaTime());
    // Factor 1 is home, 0 is hidden; 0.25 leaves three quarters of the offset.
    transform()->SetLocalPosition(m_vOrgPosition +
                                  (m_vOrgHidePosition - m_vOrgPosition) * (1.0f - m_fTransitionFactor));
}

void UIMovHelper2::Reset() {
    transform()->SetLocalPosition(m_vOrgHidePosition);
    m_fTransitionFactor = 0.0f;
}
