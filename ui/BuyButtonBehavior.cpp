/*
 * StartBehaviour rewinds the timer and enables the component; Update then turns the object by a
 * fading sine until one second has passed, and disables itself with the rotation reset.
 */
#include "ui/BuyButtonBehavior.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"
#include "platform/services/Haptics.h"

#include <algorithm>
#include <cmath>

void BuyButtonBehavior::StartBehaviour() {
    if (!gameObject()->activeInHierarchy()) return;
    SetEnabled(true);
    m_timer = 0.0f;
    Engine::Haptics::Failure();
}

void BuyButtonBehavior::Update() {
    const float q = std::min(m_timer, 1.0f);
    Engine::Transform* tm = transform();
    glm::vec3 euler = tm->localEulerAngles();
    // This makes 4.5 full swings. The first peak, at q = 1/18, is about 16.5 degrees, and (1 - q)
    // shrinks the later ones to nothing.
    euler.z = std::sin(q * Engine::Mathf::PI * SWINGS_PER_WIGGLE * 2.0f) * (1.0f - q) * SWING_DEGREES;
    tm->SetLocalEulerAngles(euler);
    m_timer += Engine::Time::deltaTime();
    if (q >= 1.0f) {
        SetEnabled(false);
        tm->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}
