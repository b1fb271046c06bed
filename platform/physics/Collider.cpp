/*
 * Checks colliders' settings and turns them into world-space shapes. The setters turn down
 * non-finite values with a warning, keep what was there, and raise the counters by which
 * PhysicsWorld tells which kept shapes and scenery are out of date. BuildShape reads the transform
 * at the moment of the call through WorldFrame; bounds, the single-collider Raycast and the world
 * all start from it. Enabling a collider registers it with the current world and disabling takes
 * it out again.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Engine {

using PhysicsShapes::WorldShape;

namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Centre, unit axes and per-axis scale of a collider's frame in world space.
struct Frame {
    glm::vec3 center;
    glm::mat3 axes;
    glm::vec3 scale;
};

// Spheres and capsules need only the centre and scale; boxes their axes as well.
bool WorldFrame(const Transform* t, const glm::vec3& localCenter, Frame& f, bool withAxes) {
    if (!t) return false;
    const glm::mat4 m = t->localToWorldMatrix();
    f.center = glm::vec3(m * glm::vec4(localCenter, 1.0f));
    const glm::vec3 c0(m[0]), c1(m[1]), c2(m[2]);
    // Column lengths drop the sign, so a mirrored scale of -2 counts as 2.
    f.scale = glm::vec3(glm::length(c0), glm::length(c1), glm::length(c2));
    if (!Finite(f.center) || !Finite(f.scale)) return false;
    if (!withAxes) return true;
    // Orthonormal axes even under skew from non-uniform parent scale; a flattened axis keeps
    // a sensible direction so the box stays a box.
    glm::vec3 a0 = f.scale.x > 1e-12f ? c0 / f.scale.x : glm::vec3(1, 0, 0);
    glm::vec3 a1 = f.scale.y > 1e-12f ? c1 / f.scale.y : glm::vec3(0, 1, 0);
    // Takes a0's share out of a1, which leaves the two perpendicular; when next to nothing is left
    // (a1 ran along a0), both fall back to the world axes.
    a1 -= a0 * glm::dot(a1, a0);
    const float l1 = glm::length(a1);
    if (l1 < 1e-6f) {
        a0 = glm::vec3(1, 0, 0);
        a1 = glm::vec3(0, 1, 0);
    } else {
        a1 /= l1;
    }
    // The third axis comes from the cross product, not from c2: that removes the skew, and a box
    // is symmetric, so the axis's sign does not matter.
    f.axes = glm::mat3(a0, a1, glm::cross(a0, a1));
    return true;
}

// The fallback is the field's current value, so a setter given -1 or NaN leaves the size alone; in
// a constructor that is the default from the header.
float CheckedSize(float v, float fallback, const char* what) {
    if (std::isfinite(v) && v >= 0.0f) return v;
    Debug::LogWarning(std::string("Collider: ") + what + " must be finite and not negative; kept as it was");
    return fallback;
}
} // namespace

// ---------------------------------------------------------------- Collider

Collider::~Collider() { ++s_changes; }

void Collider::SetTrigger(bool trigger) {
    if (trigger == m_isTrigger) return;
    m_isTrigger = trigger;
    // The geometry is the same, so m_shapeVersion stays and the cached shape remains usable.
    ++s_changes;
}

void Collider::SetMaterial(const PhysicMaterial& m) {
    if (!std::isfinite(m.friction) || !std::isfinite(m.bounciness)) {
        Debug::LogWarning("Collider: material values must be finite; kept as it was");
        return;
    }
    m_material.friction = std::max(m.friction, 0.0f);
    m_material.bounciness = std::clamp(m.bounciness, 0.0f, 1.0f);
    ++s_changes;
}

void Collider::SetCenter(const glm::vec3& c) {
    if (!Finite(c)) {
        Debug::LogWarning("Collider: center must be finite; kept as it was");
        return;
    }
    m_center = c;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const { return PhysicsWorld::FindBody(gameObject()); }

PhysicsShapes::Aabb Collider::bounds() const {
    WorldShape s;
    if (!BuildShape(s)) return {};
    return s.Bounds();
}

bool Collider::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                       float maxDistance) const {
    const float len = glm::length(direction);
    // The comparisons are negated so that NaN fails them too; an infinite maxDistance passes.
    if (!Finite(origin) || !(len > 1e-12f) || !std::isfinite(len) || !(maxDistance >= 0.0f)) return false;
    WorldShape s;
    if (!BuildShape(s)) return false;
    const glm::vec3 dir = direction / len;
    // Filled apart from the caller's hit, which stays untouched on a miss.
    RaycastHit h;
    if (!PhysicsShapes::Raycast(s, origin, dir, maxDistance, h.distance, h.normal)) return false;
    h.collider = const_cast<Collider*>(this);
    h.point = origin + dir * h.distance;
    h.rigidbody = attachedRigidbody();
    hit = h;
    return true;
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = Physics::World()) w->Register(this);
}

void Collider::OnDisable() {
    // FindWorld rather than World: a collider switched off must not create a world or log an error
    // when there is none.
    if (PhysicsWorld* w = Physics::FindWorld()) w->Unregister(this);
}

// ---------------------------------------------------------------- shapes

BoxCollider::BoxCollider(const glm::vec3& size, const glm::vec3& center) {
    SetSize(size);
    SetCenter(center);
}

void BoxCollider::SetSize(const glm::vec3& size) {
    if (!Finite(size)) {
        Debug::LogWarning("BoxCollider: size must be finite; kept as it was");
        return;
    }
    m_size = glm::abs(size);
    ShapeChanged();
}

bool BoxCollider::BuildShape(WorldShape& out) const {
    Frame f;
    if (!WorldFrame(transform(), center(), f, true)) return false;
    // MakeBox takes half extents: size 2 under scale 3 gives 3 each way.
    out = PhysicsShapes::MakeBox(f.center, f.axes, 0.5f * m_size * f.scale);
    return true;
}

SphereCollider::SphereCollider(float radius, const glm::vec3& center) {
    SetRadius(radius);
    SetCenter(center);
}

void SphereCollider::SetRadius(float radius) {
    m_radius = CheckedSize(radius, m_radius, "radius");
    ShapeChanged();
}

bool SphereCollider::BuildShape(WorldShape& out) const {
    Frame f;
    if (!WorldFrame(transform(), center(), f, false)) return false;
    // A sphere is a capsule without a straight part. The largest axis scale wins: radius 0.5 under
    // scale (1, 2, 3) gives 1.5.
    out = PhysicsShapes::MakeCapsule(f.center, m_radius * std::max(f.scale.x, std::max(f.scale.y, f.scale.z)),
                                     0.0f);
    return true;
}

CapsuleCollider::CapsuleCollider(float radius, float height, const glm::vec3& center) {
    SetRadius(radius);
    SetHeight(height);
    SetCenter(center);
}

void CapsuleCollider::SetRadius(float radius) {
    m_radius = CheckedSize(radius, m_radius, "radius");
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    m_height = CheckedSize(height, m_height, "height");
    ShapeChanged();
}

bool CapsuleCollider::BuildShape(WorldShape& out) const {
    Frame f;
    if (!WorldFrame(transform(), center(), f, false)) return false;
    const float radius = m_radius * std::max(f.scale.x, f.scale.z);
    const float height = m_height * f.scale.y;
    // Half the straight part between the caps: radius 0.5 and height 2 give 1 - 0.5 = 0.5. A
    // height under two radii gives 0, a plain sphere.
    out = PhysicsShapes::MakeCapsule(f.center, radius, std::max(0.0f, 0.5f * height - radius));
    return true;
}

} // namespace Engine
