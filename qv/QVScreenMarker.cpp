/*
 * Hides placeholder objects and pins each screen marker to its edge through the camera. Awake
 * caches what Place needs, Start places the marker once, and LateUpdate places it again so it
 * follows the camera and any change of screen size.
 */
#include "qv/QVScreenMarker.h"

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/GameObject.h"

// ---- QVMarker ----

void QVMarker::Start() {
    if (auto* mesh = GetComponent<Engine::MeshRenderer>()) mesh->SetEnabled(false);
    if (auto* sprite = GetComponent<Engine::SpriteRenderer>()) sprite->SetEnabled(false);
}

// ---- QVScreenMarker ----

void QVScreenMarker::Awake() {
    m_camera = Engine::Camera::main();
    m_transform = transform();
    m_pos = transform()->position();
}

void QVScreenMarker::Start() {
    QVMarker::Start();
    Place();
}

void QVScreenMarker::Place() {
    if (!m_camera) m_camera = Engine::Camera::main();
    Engine::Camera* cam = m_camera.Get();
    Engine::Transform* t = m_transform.Get();
    if (!cam || !t) return;
    // ScreenToWorldPoint takes z as the distance from the camera: a camera at z = -10 gives 10,
    // which lands on the world plane z = 0 when it looks along +z.
    m_zOffest = -cam->transform()->position().z;
    const float w = static_cast<float>(Engine::Screen::width());
    const float h = static_cast<float>(Engine::Screen::height());
    glm::vec3 screen(0.0f);
    switch (marker) {
    case Marker::Top: screen = {w / 2.0f, h, 0.0f}; break;
    case Marker::Left: screen = {0.0f, h / 2.0f, 0.0f}; break;
    case Marker::Bottom: screen = {w / 2.0f, 0.0f, 0.0f}; break;
    case Marker::Right: screen = {w, h / 2.0f, 0.0f}; break;
    }
    screen.z = m_zOffest;
    t->SetPosition(cam->ScreenToWorldPoint(screen));
    m_pos = t->position();
}
