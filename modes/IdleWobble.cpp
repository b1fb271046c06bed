/*
 * Sets the z rotation from a sine that fades out, and starts over when the timer reaches
 * CYCLE_TIME.
 */
#include "modes/IdleWobble.h"

#include "platform/runtime/Mathf.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

#include <algorithm>
#include <cmath>

void IdleWobble::OnEnable() {
    m_timer = 0.0f;
    transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void IdleWobble::Update() {
    m_timer += Engine::Time::deltaTime();
    // q reaches 1 after 2 s, which makes the fade factor 0 and holds z at zero until the restart.
    const float q = std::min(0.5f * m_timer, 1.0f);
    Engine::Transform* tm = transform();
    glm::vec3 euler = tm->localEulerAngles();
    euler.z = std::sin(q * Engine::Mathf::PI * 7.5f) * (1.0f - q) * SWING_DEGREES;
    tm->SetLocalEulerAngles(euler);
    if (m_timer >= CYCLE_TIME) m_timer = 0.0f;
}
