/*
 * Animates the hoops and the rising coin text frame by frame. Open and Close set m_isOpen at once
 * and a coroutine then turns the cover to match, so whether a ball counts depends on the flag and
 * not on where the cover stands. Both stop the running coroutine first, or two of them would turn
 * the same hinge. Shake pushes the rim down and Update lets it drift back.
 */
#include "modes/BasketballCourt.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/LayerMask.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "qv/CombineEffect.h"
#include "qv/QVMath.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

// Sections: Basketballhoop | BasketballCoinMovUp

namespace {
float FrameTime() { return Engine::Time::deltaTime(); }
// 270 becomes -90, while 180 and below stay as they are.
float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }
} // namespace

// ---------------------------------------------------------------- Basketballhoop

void Basketballhoop::Awake() {
    if (m_holder) m_holderPos = m_holder->localPosition();
    Open();
}

void Basketballhoop::Update() {
    if (!m_holder) return;
    glm::vec3 p = m_holder->localPosition();
    // Covers 15% of the way back to zero each frame: a dip of -0.05 is at -0.0425 one frame later.
    p.y += (0.0f - p.y) * 0.15f;
    m_holder->SetLocalPosition(p);
}

void Basketballhoop::Shake(float factor) {
    if (m_holder) m_holder->SetLocalPosition({m_holderPos.x, -0.05f * factor, m_holderPos.z});
}

float Basketballhoop::CoverAngle() const {
    return m_rotBone ? Signed(m_rotBone->localEulerAngles().x) : 0.0f;
}

void Basketballhoop::SetCoverAngle(float degrees) {
    if (!m_rotBone) return;
    glm::vec3 e = m_rotBone->localEulerAngles();
    e.x = degrees;
    m_rotBone->SetLocalEulerAngles(e);
}

void Basketballhoop::Open() {
    m_isOpen = true;
    StopAllCoroutines();
    // A coroutine needs an active object to run on, so a hidden hoop takes its final angle at
    // once.
    if (!gameObject()->activeInHierarchy()) {
        SetCoverAngle(kOpenAngle);
        return;
    }
    StartCoroutine(Opening());
}

void Basketballhoop::Close() {
    m_isOpen = false;
    StopAllCoroutines();
    if (!gameObject()->activeInHierarchy()) {
        SetCoverAngle(0.0f);
        return;
    }
    StartCoroutine(Closing());
}

Engine::Routine Basketballhoop::Opening() {
    // The angle as the transform reads it (0 .. 360): a shut cover steps past 0 into the
    // upper range at once, and is set open from there.
    for (;;) {
        const float a = m_rotBone ? m_rotBone->localEulerAngles().x : kOpenAngle;
        if (std::fabs(a) > 89.0f) break;
        SetCoverAngle(a + QV::Math::StepToDesiredValue(a, kOpenAngle, kTurnSpeed * FrameTime()));
        co_await Engine::WaitForNextFrame{};
    }
    SetCoverAngle(kOpenAngle);
}

Engine::Routine Basketballhoop::Closing() {
    co_await Engine::WaitForSeconds{kCloseDelay};
    // The signed angle lets the cover turn from -90 up to 0; read as 270 it would be driven the
    // long way round. At kTurnSpeed the quarter turn takes about 0.25 s after the delay.
    for (float a = CoverAngle(); std::fabs(a) >= 1.0f; a = CoverAngle()) {
        SetCoverAngle(Signed(a + QV::Math::StepToDesiredValue(a, 0.0f, kTurnSpeed * FrameTime())));
        co_await Engine::WaitForNextFrame{};
    }
    SetCoverAngle(0.0f);
}

void Basketballhoop::OnTriggerEnter(Engine::Collider* other) {
    if (!m_isOpen || !other) return;
    if (other->gameObject()->layer() != Engine::LayerMask::NameToLayer("Ball")) return;
    if (CombineEffect* fx = m_effect.Get()) {
        fx->Stop(true);
        fx->Play();
    }
    if (Engine::Rigidbody* net = m_endRg.Get()) {
        // r lies in 0.15 .. 1, so the sideways push runs from -17.5 to 25, while the downward one
        // is fixed at four times gravity.
        const float r = std::clamp(Engine::Random::value(), 0.15f, 1.0f);
        const float g = glm::length(Engine::Physics::gravity());
        net->AddForce({(r - 0.5f) * 50.0f, -4.0f * g, 0.0f}, Engine::ForceMode::Impulse);
    }
}

// ---------------------------------------------------------------- BasketballCoinMovUp

void BasketballCoinMovUp::Awake() { m_orgPos = transform()->localPosition(); }

void BasketballCoinMovUp::OnEnable() {
    m_timer = 0.0f;
    transform()->SetLocalPosition(m_orgPos);
}

void BasketballCoinMovUp::Update() {
    // Placed before the timer moves on, so the first update after OnEnable shows the start
    // position.
    transform()->SetLocalPosition(m_orgPos +
                                  glm::vec3(0.0f, 1.0f, 0.0f) * kRise * QV::Math::SmoothStep(m_timer));
    m_timer += FrameTime();
}
