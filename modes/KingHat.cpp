/*
 * Spins the holder and bobs it above its stored position, only in frames that are drawn.
 */
#include "modes/KingHat.h"

#include "platform/runtime/Mathf.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

#include <cmath>

void KingHat::Awake() {
    if (m_holder) m_orgPos = m_holder->localPosition();
}

void KingHat::Update() {
    Engine::Transform* h = m_holder.Get();
    if (!h || !Engine::Runtime::FrameIsDrawn()) return; // a spin and a bob, nothing else
    h->Rotate(glm::vec3(0.0f, 0.0f, 180.0f * m_speed * Engine::Time::deltaTime()));
    // Taken from the clock, so skipped frames cause no lag; adding 1 to the sine keeps the bob
    // between 0 and 0.15.
    const float bob = 0.075f * (std::sin(Engine::Mathf::PI * Engine::Time::time() * m_speed) + 1.0f);
    h->SetLocalPosition(m_orgPos + glm::vec3(0.0f, bob, 0.0f));
}
