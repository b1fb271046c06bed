#pragma once
// The race camera: rests in the trophy room at home, flies in behind the player at the
// start, follows the runner, swings to the finish marker, and widens briefly on a crash.
#include "platform/runtime/Behaviour.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {
class Camera;
}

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
    void Shake() { m_fovShakeOffset = 3.0f; }
    void SetFOV(float fov);
    void SetFOVOffset(float offset) { m_fovOffset = offset; }
    void SkipUpdate(bool isSkip) { m_skipUpdate = isSkip; }

    // Per axis into -180 .. 180.
    static glm::vec3 NormalizeAngles(const glm::vec3& e);
    static glm::vec3 BlendAngles(const glm::vec3& from, const glm::vec3& to, float t);

private:
    Engine::Routine Intro(bool special);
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
