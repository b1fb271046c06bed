#pragma once
// A light sweeping across a UI element: its anchored x eases from m_range.x to m_range.y
// (offsets from where it was made), rests a moment at the end, and starts over.
#include "platform/runtime/Behaviour.h"

#include <glm/vec2.hpp>

namespace Engine {
class RectTransform;
}

class UILightEffect : public Engine::Behaviour {
public:
    glm::vec2 m_range{0.0f};
    float m_speed = 1.0f;
    Engine::Ref<Engine::RectTransform> m_rectTM;
    glm::vec2 m_orgAnchor{0.0f};
    float m_timer = 0.0f;

    void Awake() override;
    void Update() override;
};
