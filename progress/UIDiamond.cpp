/*
 * Flies one icon in two phases measured in its parent's space, where the target is the origin.
 * Collect resets the state and picks a random burst, then OnUpdate is called every frame until it
 * returns true. While m_moveTimer is not negative the position is eased along the burst; after
 * that a damped pull brings it to zero.
 */
#include "progress/UIDiamond.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "qv/QVMath.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {
float RandomSign() { return Engine::Random::value() < 0.5f ? -1.0f : 1.0f; }
} // namespace

void UIDiamond::Collect(int coins, float delay) {
    Engine::Transform* tm = transform();
    m_orgRot = glm::vec3(0.0f, 0.0f, Engine::Random::Range(0.0f, 360.0f));
    tm->SetLocalEulerAngles(m_orgRot);
    tm->SetLocalScale(glm::vec3(1.0f));
    // The timer falls by 2.5 a second, so the burst takes 0.36 s with no delay and 0.5 s with a
    // delay of 0.35.
    m_moveTimer = std::max(delay, 0.0f) + 0.9f;
    m_timer = 0.0f;
    m_vel = glm::vec3(0.0f);
    gameObject()->SetActive(true);
    // Read as a local position, so the caller must place the icon before calling Collect.
    m_startedPos = tm->localPosition();
    m_randomDir = glm::vec3(RandomSign() * 200.0f * Engine::Random::Range(0.1f, 1.0f),
                            RandomSign() * 200.0f * Engine::Random::Range(0.1f, 1.0f), 0.0f);
    m_coins = coins;
    m_speedFactor = 0.8f + 0.4f * Engine::Random::value();
}

bool UIDiamond::OnUpdate(float dt) {
    Engine::Transform* tm = transform();
    m_timer += dt;
    // Its turn and size are only looked at; the flight itself is the position.
    const bool drawn = Engine::Runtime::FrameIsDrawn();
    // The velocity stays zero during the burst, so the random turn from Collect holds until homing
    // starts. Flying straight up gives 0 degrees, and flying right gives -90.
    if (drawn && glm::length(m_vel) >= 0.01f) {
        // Nose first along the way it flies.
        const float angle = std::atan2(-m_vel.x, m_vel.y) * Engine::Mathf::Rad2Deg;
        tm->SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, angle));
    }
    m_moveTimer -= 2.5f * dt;
    if (m_moveTimer >= 0.0f) {
        tm->SetLocalPosition(m_startedPos + m_randomDir * QV::Math::SmoothStep(1.0f - m_moveTimer));
        return false;
    }
    glm::vec3 pos = tm->localPosition();
    // Full size from 100 units out, half size at 50, and never below 0.35.
    if (drawn) tm->SetLocalScale(glm::vec3(std::clamp(glm::length(pos) / 100.0f, 0.35f, 1.0f)));
    // The speed factor lies between 0.8 and 1.2, so the smoothing time runs from 0.14 to 0.21 s
    // and icons launched together spread out.
    pos = Engine::Mathf::SmoothDamp(pos, glm::vec3(0.0f), m_vel, 0.175f * m_speedFactor,
                                    Engine::Mathf::Infinity, dt);
    tm->SetLocalPosition(pos);
    return glm::length(pos) <= ARRIVE_DISTANCE;
}
