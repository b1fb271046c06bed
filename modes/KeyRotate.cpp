/*
 * Spins the key half a turn a second and sets its height from the clock, measured from its start
 * position so hops never add up.
 */
#include "modes/KeyRotate.h"

#include "platform/runtime/Mathf.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

#include <algorithm>
#include <cmath>

void KeyRotate::Awake() { m_orgPos = transform()->localPosition(); }

void KeyRotate::Update() {
    Engine::Transform* tm = transform();
    tm->Rotate(glm::vec3(-180.0f * Engine::Time::deltaTime(), 0.0f, 0.0f));
    // Negative sines clamp to 0, which keeps the key down for the second half.
    const float hop = std::clamp(std::sin(2.0f * Engine::Mathf::PI * Engine::Time::time()), 0.0f, 1.0f);
    tm->SetLocalPosition(m_orgPos + glm::vec3(0.0f, 0.5f * hop, 0.0f));
}
