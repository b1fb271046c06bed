/*
 * Moves the race camera by whichever method the game calls each frame, and keeps the field of view
 * and the world bend up to date beside it. CameraFollow records its framing in Awake as a
 * position, a rotation and an offset from the target, and the later moves steer back to these. Its
 * smoothed moves share one velocity, m_vel, so a change of method carries the motion over.
 * CurvedWorldShaderHelper publishes the bend to static values, and UpdateCurvedPos reads them back
 * to place objects.
 */
#include "racers/CameraFollow.h"

#include "modes/LevelBasketballEntity.h"
#include "modes/LevelBossEntity.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Mathf.h"
#include "platform/runtime/Time.h"
#include "qv/QVMath.h"

#include <algorithm>
#include <cmath>

using Engine::Mathf;

namespace {
float FrameTime() { return Engine::Time::deltaTime(); }

// The running view is wide and looks down on the track: a gate banner or the finish arch
// passing just under the camera would fill half of it, so on the track whatever comes within
// this distance thins out. At home, and before a boss stage or a court, the floor is close
// to the camera, so nothing fades.
constexpr float kTrackNearFade = 5.5f;

void SetNearFade(Engine::Camera* cam, float distance) {
    if (cam) cam->nearFadeDistance = distance;
}
} // namespace

glm::vec3 CameraFollow::NormalizeAngles(const glm::vec3& e) {
    auto axis = [](float a) {
        a = std::fmod(a, 360.0f);
        // 350 degrees becomes -10, so a blend from 350 to 10 passes through 0 instead of sweeping
        // back through 180.
        return a > 180.0f ? a - 360.0f : a;
    };
    return {axis(e.x), axis(e.y), axis(e.z)};
}

glm::vec3 CameraFollow::BlendAngles(const glm::vec3& from, const glm::vec3& to, float t) {
    const glm::vec3 a = NormalizeAngles(from), b = NormalizeAngles(to);
    return a + (b - a) * t;
}

void CameraFollow::Awake() {
    if (!m_cam) m_cam = GetComponent<Engine::Camera>();
    m_orgPos = transform()->position();
    // The distance set up in the scene between camera and target becomes the framing, so both must
    // stand in place before Awake runs.
    if (m_target) m_offset = m_orgPos - m_target->position();
    m_orgRot = transform()->localEulerAngles();
    m_timer = 0.0f;
    if (m_cam) m_orgFOV = m_cam->fieldOfView;
}

void CameraFollow::Update() {
    if (m_cam)
        m_cam->fieldOfView =
            Mathf::SmoothDamp(m_cam->fieldOfView, m_orgFOV + m_fovOffset + m_fovShakeOffset, m_fovVel, 0.05f);
    // Shake sets this to 3 degrees, and at 10 degrees a second it is gone after 0.3 s.
    m_fovShakeOffset = std::max(0.0f, m_fovShakeOffset - 10.0f * FrameTime());
}

void CameraFollow::ResetPos() {
    if (m_skipUpdate) return;
    // Jumps without smoothing, height included, unlike UpdatePos, which keeps the recorded height.
    if (m_target) transform()->SetPosition(m_target->position() + m_offset);
    m_isReady = true;
}

void CameraFollow::ResetPos(Engine::Transform* camMarker) {
    if (m_skipUpdate || !camMarker) return;
    transform()->SetEulerAngles(camMarker->eulerAngles());
    // This direction stands in when there is no target or the target sits on the marker, where
    // normalising a zero vector would give NaN.
    glm::vec3 away(0.0f, 0.0f, 1.0f);
    if (m_target) {
        const glm::vec3 d = camMarker->position() - m_target->position();
        if (glm::length(d) > 1e-5f) away = glm::normalize(d);
    }
    // Starts 10 units beyond the marker, on the side away from the target, so that UpdateHome has
    // a way to glide in.
    transform()->SetPosition(camMarker->position() + 10.0f * away);
}

void CameraFollow::UpdateHome(Engine::Transform* camMarker) {
    SetNearFade(m_cam.Get(), 0.0f);
    if (m_skipUpdate || !camMarker) return;
    // The smoothing time is ten frames' worth of time, so each call covers about the same share of
    // the way at any frame rate. The angle blend below is a fixed share per call as well.
    transform()->SetPosition(
        Mathf::SmoothDamp(transform()->position(), camMarker->position(), m_vel, 10.0f * FrameTime()));
    transform()->SetEulerAngles(BlendAngles(transform()->eulerAngles(), camMarker->eulerAngles(), 0.15f));
}

void CameraFollow::GameStart() {
    m_isReady = false;
    StartCoroutine(Intro(false));
}

void CameraFollow::GameStartSpecial() {
    m_isReady = false;
    StartCoroutine(Intro(true));
}

Engine::Routine CameraFollow::Intro(bool special) {
    // Holds off the other track and home moves while the intro flies. The routine leaves it set
    // when it ends; SkipUpdate(false) gives the camera back to them.
    m_skipUpdate = true;
    // Worked out once, so the flight does not follow a target that moves meanwhile. The special
    // intro flies to m_orgPos, so SetOrgValues has to be called before it for a marker to count.
    const glm::vec3 goal =
        special ? m_orgPos : (m_target ? m_target->position() : m_orgPos) + m_offset - glm::vec3(0, 1, 0);
    float t = 0.0f;
    for (;;) {
        const glm::vec3 pos = transform()->position();
        if (glm::length(goal - pos) < 0.01f) break;
        const float step = 33.0f * FrameTime() * QV::Math::SmoothIn(5.0f * t);
        // MoveTowards stops at the goal instead of passing it, so the distance test above ends the
        // loop.
        transform()->SetPosition(Mathf::MoveTowards(pos, goal, step));
        transform()->SetLocalEulerAngles(
            BlendAngles(transform()->localEulerAngles(), m_orgRot, special ? 0.1f : 0.05f));
        t += FrameTime();
        co_await Engine::WaitForNextFrame{};
    }
    // The angle blend only nears its goal, so the special intro snaps the rest. After the normal
    // intro UpdatePos goes on blending toward the same rotation.
    if (special) {
        transform()->SetPosition(goal);
        transform()->SetLocalEulerAngles(m_orgRot);
    }
    m_isReady = true;
}

void CameraFollow::SetOrgValues(Engine::Transform* camMarker) {
    if (!camMarker) return;
    // UpdatePos takes its height and rotation from these values too. m_offset stays as it was.
    m_orgPos = camMarker->position();
    m_orgRot = camMarker->eulerAngles();
}

void CameraFollow::UpdatePos(bool isFinish, Engine::Transform* overrideTarget) {
    // Set before the skip test, so the fade already applies while the intro is flying.
    SetNearFade(m_cam.Get(), m_framesStage ? 0.0f : kTrackNearFade);
    if (m_skipUpdate) return;
    const float dt = FrameTime();
    if (!isFinish) {
        if (!m_target) return;
        const glm::vec3 tp = m_target->position();
        // The height comes from m_orgPos, not from the target, so the camera does not bob when the
        // runner jumps.
        const glm::vec3 goal(tp.x + m_offset.x, m_orgPos.y, tp.z + m_offset.z);
        glm::vec3 pos = transform()->position();
        // Depth is copied rather than smoothed, so the runner cannot pull away from the camera;
        // sideways moves and height still ease.
        pos.z = goal.z;
        const glm::vec3 smoothed = Mathf::SmoothDamp(pos, goal, m_vel, 5.0f * dt);
        transform()->SetPosition({smoothed.x, smoothed.y, goal.z});
        transform()->SetLocalEulerAngles(BlendAngles(transform()->localEulerAngles(), m_orgRot, 0.05f));
        return;
    }
    // At the finish the camera goes to the followed transform's own position and rotation, with no
    // offset added.
    Engine::Transform* follow = overrideTarget ? overrideTarget : m_target.Get();
    if (!follow) return;
    transform()->SetPosition(
        Mathf::SmoothDamp(transform()->position(), follow->position(), m_vel, 10.0f * dt));
    transform()->SetEulerAngles(BlendAngles(transform()->eulerAngles(), follow->eulerAngles(), 0.05f));
}

void CameraFollow::GlideTo(const glm::vec3& pos, const glm::vec3& eulerAngles) {
    transform()->SetPosition(Mathf::SmoothDamp(transform()->position(), pos, m_vel, 10.0f * FrameTime()));
    transform()->SetEulerAngles(BlendAngles(transform()->eulerAngles(), eulerAngles, 0.15f));
}

void CameraFollow::UpdateBossPos(LevelBossEntity* levelBossEntity, bool isFinish) {
    // No method clears this again, so later UpdatePos calls on this camera also leave the near
    // fade off.
    m_framesStage = true;
    SetNearFade(m_cam.Get(), 0.0f);
    if (!levelBossEntity) return;
    Engine::Transform* marker = isFinish ? levelBossEntity->m_oppCam.Get() : levelBossEntity->GetCamPos();
    if (marker) GlideTo(marker->position(), marker->eulerAngles());
}

void CameraFollow::UpdateBasketballPos(LevelBasketballEntity* levelBasketEntity, bool /*isFinish*/) {
    m_framesStage = true;
    SetNearFade(m_cam.Get(), 0.0f);
    Engine::Transform* cam = levelBasketEntity ? levelBasketEntity->m_playerCam.Get() : nullptr;
    if (!cam) return;
    const glm::vec3 c = cam->position();
    // Side and height come from the court's marker and depth from the player. This relies on
    // UpdateOffsetForBasketball having run first; the offset recorded in Awake would shift the
    // goal on every axis.
    const glm::vec3 goal = glm::vec3(c.x, c.y, m_target ? m_target->position().z : c.z) + m_offset;
    GlideTo(goal, cam->eulerAngles());
}

void CameraFollow::UpdateOffsetForBasketball(LevelBasketballEntity* levelBasketEntity) {
    Engine::Transform* cam = levelBasketEntity ? levelBasketEntity->m_playerCam.Get() : nullptr;
    if (!cam) return;
    // With the marker at z = -4 and the player at 2 the offset is -6, so once the player has
    // walked back to 0 the camera aims for z = -6.
    m_offset = glm::vec3(0.0f, 0.0f, cam->position().z - (m_target ? m_target->position().z : 0.0f));
}

void CameraFollow::SetFOV(float fov) {
    if (m_cam) m_cam->fieldOfView = fov;
    m_fovOffset = 0.0f;
    // The base changes along with the camera; otherwise Update would ease straight back to the old
    // angle.
    m_orgFOV = fov;
}

// ---------------------------------------------------------------- CameraHandler

float CameraHandler::CalcVertivalFOV(float hFOVInDeg, float aspectRatio) {
    if (aspectRatio <= 0.0f) return hFOVInDeg;
    const float h = hFOVInDeg * Mathf::Deg2Rad;
    // 92 degrees across at an aspect of 0.5625 gives 2 * atan(1.036 / 0.5625), about 123 degrees;
    // a square screen keeps 92.
    return 2.0f * std::atan(std::tan(h * 0.5f) / aspectRatio) * Mathf::Rad2Deg;
}

void CameraHandler::Awake() {
    I = this;
    if (!m_camera) m_camera = GetComponent<Engine::Camera>();
    if (m_camera) m_fieldOfView = m_camera->fieldOfView;
    m_fieldOfViewExtra = m_fieldOfViewExtraDesired = m_fieldOfViewExtraVel = 0.0f;
}

void CameraHandler::OnDisable() {
    // Clears the shared reference only while it still points here, so a handler that has taken
    // over stays registered.
    if (I.Get() == this) I = nullptr;
}

void CameraHandler::OnDestroy() {
    if (I.Get() == this) I = nullptr;
}

void CameraHandler::OnResize() {
    const Engine::Camera* main = Engine::Camera::main();
    // The aspect is read from the main camera if there is one, while the result goes to m_camera.
    const Engine::Camera* cam = main ? main : m_camera.Get();
    if (!cam) return;
    m_fieldOfView = CalcVertivalFOV(m_horizontalFOV, cam->aspect());
    if (m_camera) m_camera->fieldOfView = m_fieldOfView + m_fieldOfViewExtra;
}

void CameraHandler::LateUpdate() {
    // The stored size starts at -1, so the first pass fits the view without waiting for a real
    // resize.
    if (Engine::Screen::width() != m_width || Engine::Screen::height() != m_height) {
        m_width = Engine::Screen::width();
        m_height = Engine::Screen::height();
        OnResize();
    }
    // At most 20 degrees a second toward the extra asked for.
    m_fieldOfViewExtra = Mathf::SmoothDamp(m_fieldOfViewExtra, m_fieldOfViewExtraDesired,
                                           m_fieldOfViewExtraVel, 0.1f, 20.0f, FrameTime());
    if (m_camera) m_camera->fieldOfView = m_fieldOfView + m_fieldOfViewExtra;
}

// ---------------------------------------------------------------- CurvedWorldShaderHelper

void CurvedWorldShaderHelper::SetValues(const glm::vec4& offset, float dis) {
    m_offset = offset;
    m_distance = dis;
    Publish();
}
void CurvedWorldShaderHelper::SetDis(float dis) {
    m_distance = dis;
    Publish();
}
void CurvedWorldShaderHelper::SetCurved(const glm::vec4& offset) {
    m_offset = offset;
    Publish();
}

void CurvedWorldShaderHelper::Publish() {
    // The renderer and the static copies are written together, so objects placed by CurvedPosition
    // match the drawn bend. The statics are shared, so the last helper to publish decides.
    Engine::RenderSettings::worldBendOffset = m_offset;
    Engine::RenderSettings::worldBendDistance = m_distance;
    _offset = glm::vec3(m_offset);
    _distance = m_distance;
}

// ---------------------------------------------------------------- UpdateCurvedPos

glm::vec3 UpdateCurvedPos::CurvedPosition(const glm::vec3& p, float cameraZ) {
    // A distance of zero or less means no bend, and it also keeps the division below from failing.
    if (CurvedWorldShaderHelper::_distance <= 0.0f) return p;
    const float d = (p.z - cameraZ) / CurvedWorldShaderHelper::_distance;
    // The bend grows with the square of the depth: with an offset of -1.5 and a distance of 50, a
    // point 100 ahead has d = 2 and drops by 6.
    return p + CurvedWorldShaderHelper::_offset * (d * d);
}

void UpdateCurvedPos::Update() {
    if (!m_refTM) return;
    const Engine::Camera* cam = Engine::Camera::main();
    const float camZ = cam ? cam->transform()->position().z : 0.0f;
    // Only the reference object is displaced; this one stays at its unbent position, so the bend
    // does not build up from frame to frame.
    m_refTM->SetPosition(CurvedPosition(transform()->position(), camZ));
}

// ---------------------------------------------------------------- CameraFollower

void CameraFollower::AttachToCam(CameraFollow* cam) {
    if (cam) transform()->SetParent(cam->transform());
}
