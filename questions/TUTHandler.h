#pragma once
// The tutorial hint on the race screen: swipe left or right to answer, or hold to speed up.
#include "platform/runtime/Behaviour.h"

namespace Engine {
class Animator;
}
class QVText;

class TUTHandler : public Engine::Behaviour {
public:
    enum class Type { INVALID = -1, MOV_LEFT = 0, MOV_RIGHT = 1, MOV_LEFT_RIGHT = 2, HOLD = 3 };
    static const char* TypeName(Type t);

    Engine::Ref<Engine::Animator> m_animator;
    Engine::Ref<QVText> m_tutText;
    Type m_type = Type::INVALID;
    float m_timeSinceShow = 0.0f;

    void ShowTUT(Type type);
    void HideTUT();
    bool IsShowing() const;
    bool IsShowingHoldTUT() const { return IsShowing() && m_type == Type::HOLD; }
    float GetTimeSinceShow() const;
};
