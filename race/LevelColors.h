#pragma once
// Colour schemes of a level and the components that push them into the scene's fog and
// ambient light every frame.
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/RuntimeLocal.h"

#include <glm/vec4.hpp>

struct FogColor {
    glm::vec4 BGCol{1.0f};
    glm::vec4 FogCol{1.0f};
    glm::vec4 CamCol{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 CarCol{0.0f, 0.0f, 0.0f, 1.0f}; // black: the car material keeps its colour
    static bool IsBlack(const glm::vec4& c) { return c.x == 0.0f && c.y == 0.0f && c.z == 0.0f; }
};

class LevelAmbientColor : public Engine::Behaviour {
public:
    glm::vec4 m_ambientColor{0.6f, 0.6f, 0.65f, 1.0f};
    float m_intensity = 1.0f;
    float m_fogNear = 20.0f;
    float m_fogFar = 140.0f;
    glm::vec4 m_fogCol{0.75f, 0.85f, 1.0f, 1.0f};
    // Extra fog distance (the basketball walk-back raises it); per runtime.
    static inline Engine::RuntimeLocal<float> _fogFar{0.0f};

    void Start() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply() const;
};

class FogSettings : public Engine::Behaviour {
public:
    glm::vec4 m_fogCol{0.75f, 0.85f, 1.0f, 1.0f};
    float m_near = 0.0f;
    float m_far = 300.0f;
    // Colours handed over by the level for the next race scene (black: none); per runtime.
    static inline Engine::RuntimeLocal<glm::vec4> _overrideCol{glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)};
    static inline Engine::RuntimeLocal<glm::vec4> _cameraCol{glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
