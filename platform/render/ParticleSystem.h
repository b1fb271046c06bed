#pragma once
// A small particle emitter: particles are born at a rate and in bursts, fly with a start
// speed in random directions from a sphere or cone, fall with gravity and die when their
// lifetime ends. The renderer draws them as billboards; effects read them as data.
//
// States: stopped (nothing alive), playing (emitting, or stopped emitting with particles
// still alive), paused. Each system has its own random stream, so effects never shift the
// game's seeded draws.
#include "platform/runtime/Behaviour.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace Engine {

struct Particle {
    glm::vec3 position{0.0f}; // in the simulation space
    glm::vec3 velocity{0.0f};
    glm::vec4 startColor{1.0f};
    float startSize = 1.0f;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
};

class ParticleSystem : public Behaviour {
public:
    enum class SimulationSpace { Local, World };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };
    enum class ShapeType { Sphere, Cone };

    struct Burst {
        float time = 0.0f;
        int count = 10;
    };
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        float startLifetime = 1.0f;
        float startSpeed = 5.0f;
        float startSize = 1.0f;
        glm::vec4 startColor{1.0f};
        float gravityModifier = 0.0f;
        int maxParticles = 1000;
        bool playOnAwake = true;
        bool useUnscaledTime = false;
        SimulationSpace simulationSpace = SimulationSpace::Local;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        ShapeType shapeType = ShapeType::Cone;
        float radius = 1.0f;
        float angle = 25.0f; // cone half-angle, degrees, around the local +z axis
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    // 0 seeds from the object's instance id.
    uint32_t randomSeed = 0;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Spawns up to `count` particles at once (limited by maxParticles).
    void Emit(int count);
    // Advances the simulation by dt seconds (the component calls it every frame).
    void Simulate(float dt);

    bool isPlaying() const { return m_state == State::Playing; }
    bool isPaused() const { return m_state == State::Paused; }
    bool isStopped() const { return m_state == State::Stopped; }
    bool isEmitting() const { return m_state == State::Playing && m_emitting; }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    float time() const { return m_time; }
    const std::vector<Particle>& particles() const { return m_particles; }
    int GetParticles(std::vector<Particle>& out) const;

    void OnEnable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };
    std::vector<ParticleSystem*> Targets(bool withChildren);
    void PlaySelf();
    void StopSelf(StopBehavior behavior);
    void EmitOne();
    void SeedIfNeeded();
    float NextFloat();

    State m_state = State::Stopped;
    bool m_emitting = false;
    float m_time = 0.0f;
    float m_emitAccumulator = 0.0f;
    uint32_t m_rng = 0;
    std::vector<Particle> m_particles;
};

} // namespace Engine
