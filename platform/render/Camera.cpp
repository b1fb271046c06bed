#include "platform/render/Camera.h"

#include "platform/render/Screen.h"
#include "platform/runtime/GameObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {
namespace {
std::vector<Ref<Camera>>& Registry() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}
void Prune() {
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [](const Ref<Camera>& c) { return !c; }), r.end());
}
float TanHalfFov(float fov) { return std::tan(fov * 0.5f * 0.017453292f); }
} // namespace

float Camera::aspect() const {
    if (m_aspect > 0.0f) return m_aspect;
    const Rect px = pixelRect();
    return px.height > 0.0f ? px.width / px.height : 1.0f;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

glm::vec3 Camera::ToCameraSpace(const glm::vec3& world) const {
    const Transform* t = transform();
    return glm::inverse(t->rotation()) * (world - t->position());
}

glm::vec3 Camera::FromCameraSpace(const glm::vec3& local) const {
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec3 c = ToCameraSpace(world);
    const float a = aspect();
    if (orthographic) {
        const float s = orthographicSize > 0.0f ? orthographicSize : 1e-6f;
        return {0.5f + 0.5f * c.x / (s * a), 0.5f + 0.5f * c.y / s, c.z};
    }
    // A point on the camera plane has no projection; keep it finite.
    const float z = std::fabs(c.z) > 1e-6f ? c.z : 1e-6f;
    const float th = TanHalfFov(fieldOfView);
    return {0.5f + 0.5f * c.x / (z * th * a), 0.5f + 0.5f * c.y / (z * th), c.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const {
    const float a = aspect();
    const float nx = (v.x - 0.5f) * 2.0f;
    const float ny = (v.y - 0.5f) * 2.0f;
    if (orthographic) return FromCameraSpace({nx * orthographicSize * a, ny * orthographicSize, v.z});
    const float th = TanHalfFov(fieldOfView);
    return FromCameraSpace({nx * v.z * th * a, ny * v.z * th, v.z});
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    const Rect px = pixelRect();
    return {px.width > 0 ? (s.x - px.x) / px.width : 0.0f, px.height > 0 ? (s.y - px.y) / px.height : 0.0f,
            s.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    const Rect px = pixelRect();
    return {px.x + v.x * px.width, px.y + v.y * px.height, v.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& v) const {
    const glm::vec3 onNear = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(onNear, transform()->forward());
    return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 v = ScreenToViewportPoint({screen.x, screen.y, 0.0f});
    return ViewportPointToRay({v.x, v.y});
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // Camera space looks down +z here; GL looks down -z, so flip z.
    const Transform* t = transform();
    const glm::mat4 view =
        glm::mat4_cast(glm::inverse(t->rotation())) * glm::translate(glm::mat4(1.0f), -t->position());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * view;
}

glm::mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic)
        return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                          nearClipPlane, farClipPlane);
    return glm::perspective(fieldOfView * 0.017453292f, a, nearClipPlane, farClipPlane);
}

Camera* Camera::main() {
    for (const Ref<Camera>& c : Registry())
        if (Camera* cam = c.Get())
            if (cam->isActiveAndEnabled() && cam->CompareTag("MainCamera")) return cam;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (const Ref<Camera>& c : Registry())
        if (Camera* cam = c.Get())
            if (cam->isActiveAndEnabled()) out.push_back(cam);
    return out;
}

void Camera::OnEnable() {
    Prune();
    Registry().push_back(this);
}

void Camera::OnDisable() {
    auto& r = Registry();
    r.erase(
        std::remove_if(r.begin(), r.end(), [this](const Ref<Camera>& c) { return !c || c.Get() == this; }),
        r.end());
}

} // namespace Engine
