#include "platform/physics/Rigidbody.h"

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

#include <cmath>

namespace Engine {
namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
bool Reject(bool ok, const char* what) {
    if (!ok) Debug::LogWarning(std::string("Rigidbody.") + what + ": the value must be finite; ignored");
    return !ok;
}
} // namespace

glm::vec3 Rigidbody::position() const { return transform() ? transform()->position() : glm::vec3(0.0f); }

void Rigidbody::SetPosition(const glm::vec3& p) {
    if (Reject(Finite(p), "position") || !transform()) return;
    transform()->SetPosition(p);
    m_hasMovePosition = false;
}

glm::quat Rigidbody::rotation() const {
    return transform() ? transform()->rotation() : glm::quat(1, 0, 0, 0);
}

void Rigidbody::SetRotation(const glm::quat& q) {
    if (Reject(Finite(q), "rotation") || !transform()) return;
    transform()->SetRotation(glm::normalize(q));
    m_hasMoveRotation = false;
}

void Rigidbody::MovePosition(const glm::vec3& p) {
    if (Reject(Finite(p), "MovePosition")) return;
    m_movePosition = p;
    m_hasMovePosition = true;
}

void Rigidbody::MoveRotation(const glm::quat& q) {
    if (Reject(Finite(q), "MoveRotation")) return;
    m_moveRotation = glm::normalize(q);
    m_hasMoveRotation = true;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (Reject(Finite(v), "velocity")) return;
    m_velocity = v;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (Reject(Finite(w), "angularVelocity")) return;
    m_angularVelocity = w;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (Reject(Finite(force), "AddForce") || m_isKinematic) return;
    switch (mode) {
    case ForceMode::Force: m_acceleration += force / m_mass; break;
    case ForceMode::Acceleration: m_acceleration += force; break;
    case ForceMode::Impulse: m_velocity += force / m_mass; break;
    case ForceMode::VelocityChange: m_velocity += force; break;
    }
}

void Rigidbody::SetMass(float mass) {
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Debug::LogWarning("Rigidbody.mass must be positive and finite; kept " + std::to_string(m_mass));
        return;
    }
    m_mass = mass;
}

void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        Debug::LogWarning("Rigidbody.drag must be finite and not negative; ignored");
        return;
    }
    m_drag = drag;
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        Debug::LogWarning("Rigidbody.angularDrag must be finite and not negative; ignored");
        return;
    }
    m_angularDrag = drag;
}

void Rigidbody::SetKinematic(bool on) {
    m_isKinematic = on;
    m_acceleration = glm::vec3(0.0f);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = Physics::World()) w->Register(this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = Physics::FindWorld()) w->Unregister(this);
}

} // namespace Engine
