#pragma once
// One flying coin (or cash) icon of the fly-ins: it bursts out from where it was launched,
// then homes in on its parent, the counter's marker, shrinking as it gets close. It carries
// the amount it credits when it lands.
#include "platform/runtime/Behaviour.h"

#include <glm/vec3.hpp>

class UIDiamond : public Engine::Behaviour {
public:
    // Landing distance to the marker, in the marker's units.
    static constexpr float ARRIVE_DISTANCE = 15.000001f;

    float m_timer = 0.0f;
    glm::vec3 m_vel{0.0f};
    float m_moveTimer = 0.0f;
    float m_speedFactor = 1.0f;
    int m_coins = 1;
    glm::vec3 m_orgRot{0.0f};
    glm::vec3 m_startedPos{0.0f};
    glm::vec3 m_randomDir{0.0f};

    // Sends the icon off from where it stands after `delay` seconds, carrying `coins`.
    void Collect(int coins, float delay);
    // One frame of flight; true once the icon has arrived.
    bool OnUpdate(float dt);
};
