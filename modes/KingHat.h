#pragma once
// The crown over the race leader: the race controller moves it onto the leader; the holder
// under it turns and bobs.
#include "platform/runtime/Behaviour.h"

#include <glm/vec3.hpp>

class KingHat : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> m_holder;
    glm::vec3 m_orgPos{0.0f}; // the holder's local position when created
    float m_speed = 1.0f;

    void Awake() override;
    void Update() override;
};
