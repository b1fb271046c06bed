#pragma once
// Markers: invisible placeholders (a marker hides its own renderer when it starts). A screen
// marker keeps itself at the middle of one screen edge, on the plane the main camera sees at
// the depth of the world origin, so effects can fly to or from the screen's edges.
//
// Sections: QVMarker | QVScreenMarker
#include "platform/runtime/Behaviour.h"

#include <glm/vec3.hpp>

namespace Engine {
class Camera;
class Transform;
} // namespace Engine

// ---- QVMarker ----

class QVMarker : public Engine::Behaviour {
public:
    void Start() override;
};

// ---- QVScreenMarker ----

class QVScreenMarker : public QVMarker {
public:
    enum class Marker { Top = 0, Left = 1, Bottom = 2, Right = 3 };

    Marker marker = Marker::Top;
    Engine::Ref<Engine::Camera> m_camera;
    Engine::Ref<Engine::Transform> m_transform;
    float m_zOffest = 10.0f;
    glm::vec3 m_pos{0.0f};

    const glm::vec3& GetPos() const { return m_pos; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override { Place(); }

private:
    void Place();
};
