#pragma once
// A group of particle systems played as one effect: Play shows the object and starts every
// system (optionally at a position that follows a target); once no system plays any more
// the effect clears itself and hides. Playing a playing effect does nothing.
//
// Sections: CombineEffect | ParticleHelper
#include "platform/render/ParticleSystem.h"
#include "qv/QVOnValidate.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Engine {
class Transform;
}

// ---- CombineEffect ----

class CombineEffect : public QVOnValidate {
public:
    bool m_isPlaying = false;
    std::vector<Engine::Ref<Engine::ParticleSystem>> m_particles;
    Engine::Ref<Engine::Transform> m_followObj;
    glm::vec3 m_offsetPos{0.0f};

    // Collects the particle systems below it when none were given.
    void Awake() override;
    void Update() override;

    void Play();
    void Play(const glm::vec3& pos, Engine::Transform* followObj);
    // Stops emitting (what is out finishes); with reset also when it was not playing.
    void Stop(bool reset);
    bool IsPlaying() const { return m_isPlaying; }
    bool IsAnyParticlePlaying() const;
    // Rebuilds the list from the systems below it.
    void CollectParticles();

private:
    void StartAll();
};

// ---- ParticleHelper ----

class ParticleHelper : public Engine::Behaviour {
public:
    Engine::Ref<Engine::ParticleSystem> ps;

    void Awake() override;
    void SetMax(int max);
    std::vector<Engine::Particle> GetParticles() const;
};
