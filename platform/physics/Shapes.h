#pragma once
// World-space collision shapes and the narrow phase: contacts between shapes and ray hits.
// Internal to the physics layer; game code talks to colliders.
//
// Capsules are always upright (their axis is world y); a sphere is a capsule whose segment
// has no length. Boxes are oriented boxes.
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace Engine::PhysicsShapes {

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    // Without short-circuits: the broad phase runs this on everything, and branches mispredict.
    bool Overlaps(const Aabb& o, float margin) const {
        return (min.x - margin <= o.max.x) & (o.min.x - margin <= max.x) & (min.y - margin <= o.max.y) &
               (o.min.y - margin <= max.y) & (min.z - margin <= o.max.z) & (o.min.z - margin <= max.z);
    }
    void Translate(const glm::vec3& d) {
        min += d;
        max += d;
    }
    void Merge(const Aabb& o);
};

enum class ShapeKind { Box, Capsule };

struct WorldShape {
    ShapeKind kind = ShapeKind::Capsule;
    glm::vec3 center{0.0f};
    // Box: unit axes as columns, half extents along them.
    glm::mat3 axes{1.0f};
    glm::vec3 half{0.0f};
    bool upright = true; // box axes[1] is world up: yaw only
    // Capsule: segment center -/+ (0, halfSegment, 0), radius around it.
    float radius = 0.0f;
    float halfSegment = 0.0f;

    Aabb Bounds() const;
    void Translate(const glm::vec3& d) { center += d; }
    // Half the thinnest dimension: a move shorter than this cannot skip a thin wall.
    float Feature() const;
};

WorldShape MakeBox(const glm::vec3& center, const glm::mat3& axes, const glm::vec3& half);
WorldShape MakeCapsule(const glm::vec3& center, float radius, float halfSegment);

// Signed penetration of `a` into `b`: depth > 0 overlaps, depth < 0 is a gap (for boxes
// against boxes a lower bound of it). Moving `a` by normal * depth separates them; the
// point lies on the surface of `b`.
struct Contact {
    float depth = 0.0f;
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec3 point{0.0f};
};
Contact Collide(const WorldShape& a, const WorldShape& b);

// First hit along a unit direction within maxDistance. A ray that starts inside a shape
// does not hit it.
bool Raycast(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
             float& distance, glm::vec3& normal);

} // namespace Engine::PhysicsShapes
