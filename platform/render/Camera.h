#pragma once
// A view into the scene: perspective or orthographic, drawing into a part of the screen
// (its viewport rect, 0..1). Screen points are pixels from the bottom-left corner; their z is
// the distance in front of the camera in world units. The main camera is the first enabled
// camera tagged "MainCamera".
#include "platform/render/Ray.h"
#include "platform/render/Rect.h"
#include "platform/runtime/Behaviour.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Engine {

class Camera : public Behaviour {
public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height in world units
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    float depth = 0.0f; // draw order among cameras, lower first
    ClearFlags clearFlags = ClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    uint32_t cullingMask = 0xFFFFFFFFu;
    // Meshes nearer the camera than this (world units) thin out and vanish before they reach
    // it, so a banner passing just under a wide view never fills it; 0 for none.
    float nearFadeDistance = 0.0f;

    // Width over height of the viewport, unless set.
    float aspect() const;
    void SetAspect(float aspect) { m_aspect = aspect; }
    void ResetAspect() { m_aspect = 0.0f; }

    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ScreenPointToRay(const glm::vec3& screen) const { return ScreenPointToRay(glm::vec2(screen)); }

    // For the renderer, in the GL convention (the view looks down -z, clip space -1..1).
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    static Camera* main();
    // Enabled cameras in the order they were enabled.
    static std::vector<Camera*> allCameras();

    void OnEnable() override;
    void OnDisable() override;

private:
    // Camera space with +z forward (the direction the camera looks).
    glm::vec3 ToCameraSpace(const glm::vec3& world) const;
    glm::vec3 FromCameraSpace(const glm::vec3& local) const;
    float m_aspect = 0.0f;
};

} // namespace Engine
