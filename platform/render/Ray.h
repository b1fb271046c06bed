#pragma once
// A half-line: an origin and a unit direction.
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace Engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(const glm::vec3& o, const glm::vec3& d) : origin(o), direction(glm::normalize(d)) {}
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The plane through `point` facing `normal`. Answers the distance along the ray, or false
// when the ray runs parallel to the plane or the plane lies behind the origin.
inline bool RayPlaneIntersection(const Ray& ray, const glm::vec3& normal, const glm::vec3& point,
                                 float& distance) {
    const float denom = glm::dot(ray.direction, normal);
    distance = 0.0f;
    if (denom > -1e-6f && denom < 1e-6f) return false;
    distance = glm::dot(point - ray.origin, normal) / denom;
    return distance >= 0.0f;
}

} // namespace Engine
