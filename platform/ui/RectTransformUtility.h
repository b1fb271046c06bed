#pragma once
// Screen points against UI rectangles. Without a camera (screen-space overlay) a screen
// point is the world point (x, y) on the canvas plane; with one it is the camera's ray.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class Camera;
class RectTransform;
struct Ray;

class RectTransformUtility {
public:
    static Ray ScreenPointToRay(const Camera* cam, const glm::vec2& screenPoint);
    // The point in the rectangle's local space (its plane); false when the ray misses it.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const glm::vec2& screenPoint,
                                                   const Camera* cam, glm::vec2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const glm::vec2& screenPoint,
                                                   const Camera* cam, glm::vec3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const glm::vec2& screenPoint,
                                             const Camera* cam);
    static glm::vec2 WorldToScreenPoint(const Camera* cam, const glm::vec3& worldPoint);
};

} // namespace Engine
