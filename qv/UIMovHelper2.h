#pragma once
// The self-driven twin of the page slide-in (UIMovHelper): same positions ("markerOut"
// child), no direction factor, and its own per-frame step.
#include "platform/runtime/Behaviour.h"

#include <glm/vec3.hpp>

class UIMovHelper2 : public Engine::Behaviour {
public:
    bool m_bHide = false;
    float m_fTransitionFactor = 0.0f;
    float m_fVelocity = 0.0f;
    float m_fSmoothDampTime = 0.25f;
    glm::vec3 m_vOrgPosition{0.0f};
    glm::vec3 m_vOrgHidePosition{0.0f};
    bool m_bSetUp = false;

    void Awake() override;
    void Update() override;
    void Show(bool bShow) { m_bHide = !bShow; }
    // Jumps to the hidden position.
    void Reset();
};
