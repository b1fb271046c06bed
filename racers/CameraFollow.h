#pragma once
// The race camera: rests in the trophy room at home, flies in behind the player at the
// start, follows the runner, frames the boss stage or the court in those levels, swings to
// the finish marker, and widens briefly on a crash. Beside it: the screen fitter that keeps
// the horizontal field of view, the curved-world helpers and the follower that rides along.
//
// Sections: CameraFollow | CameraHandler | CurvedWorldShaderHelper | UpdateCurvedPos |
//           CameraFollower
#include "platform/runtime/Behaviour.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {
class Camera;
}
class LevelBasketballEntity;
class LevelBossEntity;

class CameraFollow : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Camera> m_cam;
    float m_orgFOV = 60.0f;
    Engine::Ref<Engine::Transform> m_target;
    glm::vec3 m_orgPos{0.0f};
    glm::vec3 m_offset{0.0f};
    glm::vec3 m_vel{0.0f};
    glm::vec3 m_orgRot{0.0f};
    float m_timer = 0.0f;
    bool m_skipUpdate = false;
    float m_fovVel = 0.0f;
    float m_fovOffset = 0.0f;
    float m_fovShakeOffset = 0.0f;
    bool m_isReady = false;

    void Awake() override;
    void Update() override;

    void ResetPos();
    void ResetPos(Engine::Transform* camMarker);
    void UpdateHome(Engine::Transform* camMarker);
    void GameStart();
    void GameStartSpecial();
    bool IsReady() const { return m_isReady; }
    void SetOrgValues(Engine::Transform* camMarker);
    void UpdatePos(bool isFinish, Engine::Transform* overrideTarget);
    // Boss and basketball framing; these move the camera even while m_skipUpdate is set.
    void UpdateBossPos(LevelBossEntity* levelBossEntity, bool isFinish);
    void UpdateBasketballPos(LevelBasketballEntity* levelBasketEntity, bool isFinish);
    // The camera keeps the court spot's distance behind the player as it walks back.
    void UpdateOffsetForBasketball(LevelBasketballEntity* levelBasketEntity);
    void Shake() { m_fovShakeOffset = 3.0f; }
    void SetFOV(float fov);
    void SetFOVOffset(float offset) { m_fovOffset = offset; }
    void SkipUpdate(bool isSkip) { m_skipUpdate = isSkip; }

    // Per axis into -180 .. 180.
    static glm::vec3 NormalizeAngles(const glm::vec3& e);
    static glm::vec3 BlendAngles(const glm::vec3& from, const glm::vec3& to, float t);

private:
    // The camera has framed a boss stage or a court this race (no near fade there).
    bool m_framesStage = false;
    Engine::Routine Intro(bool special);
    void GlideTo(const glm::vec3& pos, const glm::vec3& eulerAngles);
};

// Fits the vertical field of view to the screen so the horizontal one stays the same on
// every aspect ratio, plus a smoothed extra that others may ask for.
class CameraHandler : public Engine::Behaviour {
public:
    static inline Engine::Ref<CameraHandler> I;

    float m_fieldOfView = 60.0f;
    float m_fieldOfViewExtra = 0.0f;
    float m_fieldOfViewExtraVel = 0.0f;
    float m_fieldOfViewExtraDesired = 0.0f;
    float m_horizontalFOV = 92.0f;
    Engine::Ref<Engine::Camera> m_camera;
    glm::vec3 m_targetOffset{0.0f};

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    // The screen changed size: the field of view is fitted again at once.
    void OnResize();

    void SetExtraFieldOfView(float desired) { m_fieldOfViewExtraDesired = desired; }
    glm::vec3 GetTargetOffset() const { return m_targetOffset; }
    void SetTargetOffset(const glm::vec3& offset) { m_targetOffset = offset; }
    static float CalcVertivalFOV(float hFOVInDeg, float aspectRatio);

private:
    int m_width = -1, m_height = -1;
};

// Publishes the bend of the curved-world look ("_QOffset", "_Dist").
class CurvedWorldShaderHelper : public Engine::Behaviour {
public:
    glm::vec4 m_offset{0.0f, -1.5f, 0.0f, 0.0f};
    float m_distance = 50.0f;
    static inline glm::vec3 _offset{0.0f, -1.5f, 0.0f};
    static inline float _distance = 50.0f;

    void Start() override { Publish(); }
    void SetValues(const glm::vec4& offset, float dis);
    void SetDis(float dis);
    void SetCurved(const glm::vec4& offset);

private:
    void Publish();
};

// Places its reference object where the curved world draws this one.
class UpdateCurvedPos : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> m_refTM;
    void Update() override;
    static glm::vec3 CurvedPosition(const glm::vec3& p, float cameraZ);
};

// Rides along with the race camera once attached (a backdrop or effect that should stay in
// view).
class CameraFollower : public Engine::Behaviour {
public:
    void AttachToCam(CameraFollow* cam);
};
