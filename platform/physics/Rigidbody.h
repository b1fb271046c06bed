#pragma once
// A body the physics moves: dynamic (gravity, velocity, contacts) or kinematic (moved by the
// game, pushes dynamic bodies, ignores forces). Its colliders are those on its object and on
// children without a body of their own. The body's position is its transform's: setting
// either teleports. Contacts change velocities only; spin is integrated but never caused by
// contacts.
#include "platform/runtime/Behaviour.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {

enum class ForceMode {
    Force,          // mass-scaled, over the next step
    Acceleration,   // over the next step
    Impulse,        // velocity change = impulse / mass, at once
    VelocityChange, // at once
};

enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(c)) == static_cast<uint32_t>(c);
}

class Rigidbody : public Behaviour {
public:
    glm::vec3 position() const;
    // Teleports (no sweep, no push); drops a pending MovePosition.
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    // Moves there during the next physics step: kinematic bodies push what is in the way,
    // dynamic ones sweep there and stop at walls.
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    const glm::vec3& velocity() const { return m_velocity; }
    void SetVelocity(const glm::vec3& v);
    // Radians per second, world axes.
    const glm::vec3& angularVelocity() const { return m_angularVelocity; }
    void SetAngularVelocity(const glm::vec3& w);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    float mass() const { return m_mass; }
    void SetMass(float mass);
    float drag() const { return m_drag; }
    void SetDrag(float drag);
    float angularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return m_useGravity; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return m_isKinematic; }
    void SetKinematic(bool on);
    RigidbodyConstraints constraints() const { return m_constraints; }
    void SetConstraints(RigidbodyConstraints c);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    // Moves on whenever a setter changes any body's state or asks for a move, so a world can
    // tell that its bodies stand exactly as they did when it last read them.
    static void Changed() { ++s_changes; }
    static inline uint64_t s_changes = 0;

    glm::vec3 m_velocity{0.0f};
    glm::vec3 m_angularVelocity{0.0f};
    glm::vec3 m_acceleration{0.0f}; // from Force/Acceleration until the next step
    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    bool m_hasMovePosition = false;
    bool m_hasMoveRotation = false;
    glm::vec3 m_movePosition{0.0f};
    glm::quat m_moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;
    uint32_t m_worldId = 0; // set while registered with a world
};

} // namespace Engine
