#pragma once
// A slide-in element inside a page: it glides between its home position and a hidden one
// (its child "markerOut" gives the offset; without it both are the same), scaled per axis by
// Dir. The owning page drives it every frame through OnUpdate.
#include "platform/runtime/Behaviour.h"

#include <glm/vec3.hpp>

class UIMovHelper : public Engine::Behaviour {
public:
    bool m_bHide = false;
    float m_fTransitionFactor = 0.0f;
    float m_fVelocity = 0.0f;
    float m_fSmoothDampTime = 0.25f;
    glm::vec3 m_vOrgPosition{0.0f};
    glm::vec3 m_vOrgHidePosition{0.0f};
    glm::vec3 m_dir{1.0f};
    bool m_bSetUp = false;

    const glm::vec3& Dir() const { return m_dir; }
    void SetDir(const glm::vec3& d) { m_dir = d; }

    void Awake() override { SetUpPositions(); }

    void Show(bool bShow) { m_bHide = !bShow; }
    bool IsShowing() const { return !m_bHide; }
    void ResetMe();
    glm::vec3 GetOrgHidePosition() const { return m_vOrgHidePosition * m_dir; }
    void OnUpdate();

private:
    // Captures the home and hidden positions once (also when driven before it woke).
    void SetUpPositions();
};
