#pragma once
// What the physics tells behaviours and ray casts: contacts and hits.
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// Passed to OnCollisionEnter/OnCollisionExit of the behaviours on both objects; always seen
// from the receiving side: `collider` is the other one.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    Collider* thisCollider = nullptr; // the receiver's own collider in this contact
    GameObject* gameObject = nullptr; // the other collider's object
    Rigidbody* rigidbody = nullptr;   // the other body, null for a static collider
    glm::vec3 point{0.0f};            // where they touch (zero on exit)
    glm::vec3 normal{0.0f};           // unit, from the other toward the receiver (zero on exit)
    glm::vec3 relativeVelocity{0.0f}; // the other's velocity minus the receiver's, at first touch
    glm::vec3 impulse{0.0f};          // velocity change times mass the receiver took this step

    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;
    int layer() const;
};

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's body, null when static
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    GameObject* gameObject() const;
    Transform* transform() const;
};

// Whether ray casts see trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Per-collider surface: combined over a contact as the average friction and the larger bounce.
struct PhysicMaterial {
    float friction = 0.0f; // arcade default: runners keep exactly the speed the game gives them
    float bounciness = 0.0f;
};

} // namespace Engine
