#include "platform/physics/Rigidbody.h"

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

#include <cmath>
#include <cstring>

namespace Engine {
namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
template <class V> bool SameBits(const V& a, const V& b) { return std::memcmp(&a, &b, sizeof(V)) == 0; }
bool Reject(bool ok, const char* what) {
    if (!ok) Debug::LogWarning(std::string("Rigidbody.") + what + ": the value must be finite; ignored");
    return !ok;
}
} // namespace

glm::vec3 Rigidbody::position() const { return transform() ? transform()->position() : glm::vec3(0.0f); }

void Rigidbody::SetPosition(const glm::vec3& p) {
    if (Reject(Finite(p), "position") || !transform()) return;
    transform()->SetPosition(p);
    if (m_hasMovePosition) Changed();
    m_hasMovePosition = false;
}

glm::quat Rigidbody::rotation() const {
    return transform() ? transform()->rotation() : glm::quat(1, 0, 0, 0);
}

void Rigidbody::SetRotation(const glm::quat& q) {
    if (Reject(Finite(q), "rotation") || !transform()) return;
    transform()->SetRotation(glm::normalize(q));
    if (m_hasMoveRotation) Changed();
    m_hasMoveRotation = false;
}

void Rigidbody::MovePosition(const glm::vec3& p) {
    if (Reject(Finite(p), "MovePosition")) return;
    m_movePosition = p;
    m_hasMovePosition = true;
    Changed();
}

void Rigidbody::MoveRotation(const glm::quat& q) {
    if (Reject(Finite(q), "MoveRotation")) return;
    m_moveRotation = glm::normalize(q);
    m_hasMoveRotation = true;
    Changed();
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (Reject(Finite(v), "velocity") || SameBits(v, m_velocity)) return;
    m_velocity = v;
    Changed();
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (Reject(Finite(w), "angularVelocity") || SameBits(w, m_angularVelocity)) return;
    m_angularVelocity = w;
    Changed();
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (Reject(Finite(force), "AddForce") || m_isKinematic) return;
    Changed();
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
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        Debug::LogWarning("Rigidbody.drag must be finite and not negative; ignored");
        return;
    }
    m_drag = drag;
    Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        Debug::LogWarning("Rigidbody.angularDrag must be finite and not negative; ignored");
        return;
    }
    m_angularDrag = drag;
    Changed();
}

void Rigidbody::SetUseGravity(bool on) {
    if (on == m_useGravity) return;
    m_useGravity = on;
    Changed();
}

void Rigidbody::SetKinematic(bool on) {
    if (on == m_isKinematic && SameBits(m_acceleration, glm::vec3(0.0f))) return;
    m_isKinematic = on;
    m_acceleration = glm::vec3(0.0f);
    Changed();
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    if (c == m_constraints) return;
    m_constraints = c;
    Changed();
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = Physics::World()) w->Register(this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = Physics::FindWorld()) w->Unregister(this);
}

} // namespace Engine
