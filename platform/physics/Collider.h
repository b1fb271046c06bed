#pragma once
// Colliders: boxes, spheres and upright capsules. A collider belongs to the nearest body on
// its object or above it, or is static when there is none; its tag and layer are its
// object's. A trigger reports overlaps (OnTriggerEnter/Exit) and stops nothing. Sizes are
// in the object's local units and follow its scale; changes take effect at the next step.
#include "platform/physics/Collision.h"
#include "platform/physics/Shapes.h"
#include "platform/runtime/Behaviour.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace Engine {

class Rigidbody;

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return m_isTrigger; }
    void SetTrigger(bool trigger);
    const PhysicMaterial& material() const { return m_material; }
    void SetMaterial(const PhysicMaterial& m);
    const glm::vec3& center() const { return m_center; }
    void SetCenter(const glm::vec3& c);

    // The nearest enabled body on this object or a parent; null when static.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider as its transform stands now.
    PhysicsShapes::Aabb bounds() const;
    // This collider alone, whether or not it is enabled.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance) const;

    // The collider in world space as its transform stands now (false when the object is gone).
    virtual bool BuildShape(PhysicsShapes::WorldShape& out) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    // Lets the world know its cached shape of this collider is out of date.
    void ShapeChanged() {
        ++m_shapeVersion;
        ++s_changes;
    }

private:
    friend class PhysicsWorld;
    // Moves on whenever any collider's size, centre, trigger flag or material changes, or a
    // collider goes: a world whose scenery saw none of that may keep what it built from it.
    static inline uint64_t s_changes = 0;
    glm::vec3 m_center{0.0f};
    uint32_t m_shapeVersion = 0;
    PhysicMaterial m_material;
    bool m_isTrigger = false;
    uint32_t m_worldId = 0; // set while registered with a world
};

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f));
    const glm::vec3& size() const { return m_size; }
    void SetSize(const glm::vec3& size);
    bool BuildShape(PhysicsShapes::WorldShape& out) const override;

private:
    glm::vec3 m_size{1.0f};
};

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, const glm::vec3& center = glm::vec3(0.0f));
    float radius() const { return m_radius; }
    void SetRadius(float radius);
    bool BuildShape(PhysicsShapes::WorldShape& out) const override;

private:
    float m_radius = 0.5f;
};

// Stays upright whatever the object's rotation: runners lean their bodies, not their capsules.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, const glm::vec3& center = glm::vec3(0.0f));
    float radius() const { return m_radius; }
    void SetRadius(float radius);
    // End to end, caps included; never less than twice the radius.
    float height() const { return m_height; }
    void SetHeight(float height);
    bool BuildShape(PhysicsShapes::WorldShape& out) const override;

private:
    float m_radius = 0.5f;
    float m_height = 2.0f;
};

} // namespace Engine
