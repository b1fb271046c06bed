#pragma once
// The key's spin on the track: it turns over about its own x axis and hops up during the
// first half of every second.
#include "platform/runtime/Behaviour.h"

#include <glm/vec3.hpp>

class KeyRotate : public Engine::Behaviour {
public:
    glm::vec3 m_orgPos{0.0f}; // its local position when created

    void Awake() override;
    void Update() override;
};
