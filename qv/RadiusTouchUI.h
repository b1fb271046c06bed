#pragma once
// Gives a UI element its own touch area for the radius raycaster: how far beyond each side
// a touch still hits it, an optional inner border that makes its "own area", and a priority
// for overlapping areas.
#include "platform/runtime/Behaviour.h"

namespace Engine {
class Canvas;
class Transform;
} // namespace Engine

class RadiusTouchUI : public Engine::Behaviour {
public:
    enum class Priority { Low = 0, Normal = 1, High = 2 };

    bool m_overloadGlobalTouchRadius = true;
    float m_touchRadiusLeft = 35.0f;
    float m_touchRadiusTop = 35.0f;
    float m_touchRadiusRight = 35.0f;
    float m_touchRadiusBottom = 35.0f;
    bool m_useInnerBorderOffset = false;
    float m_innerBorderOffsetLeft = 0.0f;
    float m_innerBorderOffsetTop = 0.0f;
    float m_innerBorderOffsetRight = 0.0f;
    float m_innerBorderOffsetBottom = 0.0f;
    Priority m_priority = Priority::Normal;

    // The canvas of the nearest ancestor that has one (the transform itself is not looked at).
    static Engine::Canvas* FindCanvas(const Engine::Transform* transform);
};
