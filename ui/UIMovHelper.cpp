/*
 * Moves an element between two captured positions by a smoothed factor, 0 for hidden and 1 for
 * home, that OnUpdate steers towards the state Show last set.
 */
#include "ui/UIMovHelper.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Time.h"

void UIMovHelper::SetUpPositions() {
    // Capturing again after a move would take a half-hidden position for home.
    if (m_bSetUp) return;
    m_vOrgPosition = transform()->localPosition();
    m_vOrgHidePosition = m_vOrgPosition;
    for (int i = 0; i < transform()->childCount(); ++i) {
        Engine::Transform* child = transform()->GetChild(i);
        if (child->gameObject()->name() == "markerOut") {
            m_vOrgHidePosition = m_vOrgPosition + child->localPosition();
            break;
        }
    }
    m_bSetUp = true;
}

void UIMovHelper::ResetMe() {
    SetUpPositions();
    transform()->SetLocalPosition(GetOrgHidePosition());
    m_fTransitionFactor = 0.0f;
}

void UIMovHelper::OnUpdate() {
    SetUpPositions();
    const float target = m_bHide ? 0.0f : 1.0f;
    m_fTransitionFactor =
        Engine::Mathf::SmoothDamp(m_fTransitionFactor, target, m_fVelocity, m_fSmoothDampTime,
                                  Engine::Mathf::Infinity, Engine::Time::deltaTime());
    const glm::vec3 hidden = GetOrgHidePosition();
    // With home at x = 0 and hidden at x = -200, a factor of 0.75 gives -50.
    transform()->SetLocalPosition(m_vOrgPosition + (hidden - m_vOrgPosition) * (1.0f - m_fTransitionFactor));
}
