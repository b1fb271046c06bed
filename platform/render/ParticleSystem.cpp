/*
 * Runs a particle emitter: the public controls reach each targeted system, which then changes its
 * own state, clock and particle list. Update passes the frame's time to Simulate, which ages and
 * moves the living, removes the dead, and then spawns from the rate and the bursts through Emit
 * and EmitOne. A system stays in the playing state after emission ends, until its last particle is
 * gone. Random draws need a seeded stream, so both PlaySelf and Emit seed it before anything
 * spawns.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
constexpr float kGravity = -9.81f;
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren || !gameObject()) return {this};
    return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Targets(withChildren))
        ps->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    for (ParticleSystem* ps : Targets(withChildren))
        ps->StopSelf(behavior);
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Targets(withChildren)) {
        ps->m_particles.clear();
        // Such a system was playing only for its last particles; one still emitting carries on.
        if (ps->m_state == State::Playing && !ps->m_emitting) ps->m_state = State::Stopped;
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* ps : Targets(withChildren))
        if (ps->m_state == State::Playing) ps->m_state = State::Paused;
}

void ParticleSystem::PlaySelf() {
    // Resuming keeps the clock, the particles and the emitting flag, so bursts already fired don't
    // fire again.
    if (m_state == State::Paused) {
        m_state = State::Playing;
        return;
    }
    if (m_state == State::Playing && m_emitting) return;
    // From stopped, or while the last particles of a stopped run are dying: emit again.
    SeedIfNeeded();
    m_state = State::Playing;
    m_emitting = true;
    m_time = 0.0f;
    m_emitAccumulator = 0.0f;
    // Bursts at time 0 go off at once, so a one-shot effect shows on its first frame.
    for (const Burst& b : emission.bursts)
        if (emission.enabled && b.time <= 0.0f) Emit(b.count);
}

void ParticleSystem::StopSelf(StopBehavior behavior) {
    if (behavior == StopBehavior::StopEmittingAndClear) {
        m_particles.clear();
        m_emitting = false;
        m_state = State::Stopped;
        return;
    }
    if (m_state == State::Stopped) return;
    m_emitting = false;
    // Simulate does nothing while paused, so the remaining particles could not age and die without
    // this.
    if (m_state == State::Paused) m_state = State::Playing;
    if (m_particles.empty()) m_state = State::Stopped;
}

void ParticleSystem::SeedIfNeeded() {
    if (m_rng != 0) return;
    // The low bit keeps a derived seed from being 0, which marks an unseeded stream and is a value
    // xorshift never leaves.
    m_rng = randomSeed ? randomSeed : (static_cast<uint32_t>(GetInstanceID()) * 2654435761u) | 1u;
}

float ParticleSystem::NextFloat() {
    // xorshift32
    uint32_t x = m_rng;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    m_rng = x;
    // The top 24 bits fit a float exactly, so the result starts at 0 and stays below 1.
    return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::EmitOne() {
    Particle p;
    p.startColor = main.startColor;
    p.startSize = main.startSize;
    p.startLifetime = p.remainingLifetime = std::max(main.startLifetime, 1e-4f);
    // The counts must match the draws below: two for the direction, then one for a sphere or two
    // for a cone.
    if (!Runtime::FrameIsDrawn()) {
        // Where a particle goes only shows: an undrawn one keeps its age alone (its draws
        // are taken all the same, so the effect's stream of draws stays as it is).
        for (int draws = shape.shapeType == ShapeType::Sphere ? 3 : 4; draws > 0; --draws)
            NextFloat();
        m_particles.push_back(p);
        return;
    }
    // A random unit direction, then shaped.
    const float u = NextFloat() * 2.0f - 1.0f;
    const float phi = NextFloat() * 6.2831853f;
    // With u as an evenly drawn height, directions spread evenly over the sphere; u = 0.6 gives s
    // = 0.8.
    const float s = std::sqrt(std::max(0.0f, 1.0f - u * u));
    glm::vec3 dir(s * std::cos(phi), s * std::sin(phi), u);
    glm::vec3 start(0.0f);
    if (shape.shapeType == ShapeType::Sphere) {
        // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius.
        start = dir * (shape.radius * std::cbrt(NextFloat()));
    } else {
        const float maxAngle = std::clamp(shape.angle, 0.0f, 90.0f) * 0.017453292f;
        // Drawing the cosine evenly, not the angle, avoids crowding at the axis. At 60 degrees a
        // draw of 0.5 gives 0.75.
        const float cosA = 1.0f - NextFloat() * (1.0f - std::cos(maxAngle));
        const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
        dir = glm::vec3(sinA * std::cos(phi), sinA * std::sin(phi), cosA);
        // The square root fills the disc evenly, and sharing phi with the direction makes
        // particles fan outwards.
        const float r = shape.radius * std::sqrt(NextFloat());
        start = glm::vec3(r * std::cos(phi), r * std::sin(phi), 0.0f);
    }
    p.velocity = dir * main.startSpeed;
    p.position = start;
    // World particles are converted once, at birth, so later moves of the emitter leave them
    // behind.
    if (main.simulationSpace == SimulationSpace::World && transform()) {
        p.position = transform()->TransformPoint(start);
        p.velocity = transform()->TransformDirection(p.velocity);
    }
    m_particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
    SeedIfNeeded();
    const int room = std::max(0, main.maxParticles - particleCount());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i)
        EmitOne();
    if (count > 0 && m_state == State::Stopped) {
        // Emitting by hand shows particles without starting the emitter.
        m_state = State::Playing;
        m_emitting = false;
    }
}

void ParticleSystem::Simulate(float dt) {
    if (m_state != State::Playing || dt <= 0.0f) return;

    // Age and move what is alive (moving only shows).
    const float g = kGravity * main.gravityModifier;
    if (Runtime::FrameIsDrawn()) {
        for (Particle& p : m_particles) {
            p.remainingLifetime -= dt;
            // Gravity acts along y of the simulation space, so a local system's fall turns with
            // its object.
            p.velocity.y += g * dt;
            p.position += p.velocity * dt;
        }
    } else {
        for (Particle& p : m_particles)
            p.remainingLifetime -= dt;
    }
    // Removing the dead before emitting frees their room under the maximum, and erasing in order
    // keeps the oldest first for the trim below.
    m_particles.erase(std::remove_if(m_particles.begin(), m_particles.end(),
                                     [](const Particle& p) { return p.remainingLifetime <= 0.0f; }),
                      m_particles.end());
    // A lowered maximum takes effect at once (the oldest go first).
    if (particleCount() > main.maxParticles)
        m_particles.erase(m_particles.begin(),
                          m_particles.begin() + (particleCount() - std::max(0, main.maxParticles)));

    if (m_emitting) {
        const float before = m_time;
        m_time += dt;
        if (emission.enabled) {
            // The fraction carries over: at rate 10 and dt 0.25, 2.5 emits 2, and the next step's
            // 3.0 emits 3.
            m_emitAccumulator += emission.rateOverTime * dt;
            const int n = static_cast<int>(m_emitAccumulator);
            m_emitAccumulator -= static_cast<float>(n);
            Emit(n);
            // The window leaves out its start, so a burst exactly on one step's end doesn't repeat
            // in the next.
            for (const Burst& b : emission.bursts)
                if (b.time > before && b.time <= m_time) Emit(b.count);
        }
        if (m_time >= main.duration) {
            if (main.loop && main.duration > 0.0f) {
                // The overshoot is kept: with duration 5, a clock of 5.1 wraps to 0.1 and bursts
                // up to 0.1 fire.
                m_time -= main.duration;
                for (const Burst& b : emission.bursts)
                    if (emission.enabled && b.time <= m_time) Emit(b.count);
            } else {
                m_emitting = false;
            }
        }
    }
    if (!m_emitting && m_particles.empty()) m_state = State::Stopped;
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = m_particles;
    return particleCount();
}

void ParticleSystem::OnEnable() {
    if (!main.playOnAwake) return;
    // Activating the object restarts the effect from scratch.
    m_particles.clear();
    // PlaySelf would merely resume a paused system, or return early for an emitting one.
    m_state = State::Stopped;
    PlaySelf();
}

void ParticleSystem::Update() {
    Simulate(main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

} // namespace Engine
