#pragma once
// A start position on the track. The boss mode's markers react to answers and deaths.
#include "platform/runtime/Behaviour.h"

#include <glm/vec3.hpp>

class PosMarker : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> m_overrideTM;

    virtual void Answer(bool /*isLeft*/) {}
    virtual void OnSetNewQues() {}
    virtual void OnDeath() {}
    glm::vec3 GetPos() const;
};
