/*
 * Maps screen points onto the plane of a UI rectangle by casting a ray at it, and world points
 * back to the screen. The containment test rests on the local-point query and that on the
 * world-point query, so a null rectangle or a missed plane fails all three.
 */
#include "platform/ui/RectTransformUtility.h"

#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

Ray RectTransformUtility::ScreenPointToRay(const Camera* cam, const glm::vec2& sp) {
    if (cam) return cam->ScreenPointToRay(sp);
    // Starts at z = -100 looking along +z, so a canvas plane at z = 0 is met at distance 100 with
    // x and y unchanged.
    return Ray(glm::vec3(sp.x, sp.y, -100.0f), glm::vec3(0.0f, 0.0f, 1.0f));
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const glm::vec2& sp,
                                                              const Camera* cam, glm::vec3& world) {
    // Set before the early returns, so a failed call yields zero.
    world = glm::vec3(0.0f);
    if (!rect) return false;
    const Ray ray = ScreenPointToRay(cam, sp);
    const glm::vec3 normal = rect->rotation() * glm::vec3(0.0f, 0.0f, -1.0f);
    float d = 0.0f;
    if (!RayPlaneIntersection(ray, normal, rect->position(), d)) return false;
    world = ray.GetPoint(d);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const glm::vec2& sp,
                                                              const Camera* cam, glm::vec2& local) {
    local = glm::vec2(0.0f);
    glm::vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, sp, cam, world)) return false;
    local = glm::vec2(rect->InverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const glm::vec2& sp,
                                                        const Camera* cam) {
    glm::vec2 local;
    // The && also keeps a null rect from being dereferenced.
    return ScreenPointToLocalPointInRectangle(rect, sp, cam, local) && rect->rect().Contains(local);
}

glm::vec2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, const glm::vec3& world) {
    if (!cam) return glm::vec2(world);
    return glm::vec2(cam->WorldToScreenPoint(world));
}

} // namespace Engine
