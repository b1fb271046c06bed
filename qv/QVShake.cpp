/*
 * Turns a decaying sine into a scale that widens x while it flattens y.
 */
#include "qv/QVShake.h"

#include "platform/runtime/Mathf.h"
#include "platform/runtime/Time.h"

#include <cmath>

glm::vec3 QVShake::OnUpdate() {
    if (m_magnitube <= 0.0f) return glm::vec3(1.0f);
    const float dt = Engine::Time::deltaTime();
    m_timer += dt;
    m_magnitube -= SHAKE_MAGNITUBE_LOSS * dt;
    const float s = std::sin(m_timer * Engine::Mathf::PI * 2.0f / SHAKE_PERIOD);
    // Squaring keeps the wave positive: at 0.15 s with level 1 it is 2 * 0.425 * 0.2 = 0.17.
    const float a = 2.0f * s * s * m_lvlFactor * m_magnitube * 0.2f;
    return {1.0f + a, 1.0f - a, 1.0f};
}
