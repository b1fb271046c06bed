/*
 * Plays several particle systems as one effect and hides the object when the last has finished.
 * Both forms of Play activate the object, set m_isPlaying and start the systems. Update then moves
 * the effect with its target until no system plays, and clears and deactivates it. Stop only halts
 * the systems and leaves the hiding to Update.
 */
#include "qv/CombineEffect.h"

#include "platform/runtime/GameObject.h"

// ---- CombineEffect ----

void CombineEffect::CollectParticles() {
    m_particles.clear();
    for (Engine::ParticleSystem* p : gameObject()->GetComponentsInChildren<Engine::ParticleSystem>(true))
        m_particles.emplace_back(p);
}

void CombineEffect::Awake() {
    if (m_particles.empty() || OnValidate()) CollectParticles();
}

void CombineEffect::StartAll() {
    // An effect placed inactive wakes only now; its systems are found on first play.
    if (m_particles.empty()) CollectParticles();
    for (const auto& p : m_particles)
        if (Engine::ParticleSystem* ps = p.Get()) ps->Play(false);
}

void CombineEffect::Play() {
    // A call during play changes nothing, so the effect also keeps its present target and offset.
    if (m_isPlaying) return;
    m_followObj = nullptr;
    m_offsetPos = glm::vec3(0.0f);
    gameObject()->SetActive(true);
    m_isPlaying = true;
    StartAll();
}

void CombineEffect::Play(const glm::vec3& pos, Engine::Transform* followObj) {
    if (m_isPlaying) return;
    m_followObj = followObj;
    m_offsetPos = pos;
    // With a target, pos is an offset added to its position: a target at (5, 0, 0) and pos (0, 1,
    // 0) give (5, 1, 0). Without one, pos is the position itself.
    const glm::vec3 at = followObj ? followObj->position() + pos : pos;
    transform()->SetPosition(at);
    gameObject()->SetActive(true);
    m_isPlaying = true;
    StartAll();
    transform()->SetPosition(at);
}

void CombineEffect::Stop(bool reset) {
    if (!m_isPlaying && !reset) return;
    // The flag drops at once, so Play can start the effect again while old particles are still
    // out.
    m_isPlaying = false;
    for (const auto& p : m_particles)
        if (Engine::ParticleSystem* ps = p.Get()) ps->Stop(false);
}

bool CombineEffect::IsAnyParticlePlaying() const {
    for (const auto& p : m_particles)
        if (const Engine::ParticleSystem* ps = p.Get(); ps && ps->isPlaying()) return true;
    return false;
}

void CombineEffect::Update() {
    if (!IsAnyParticlePlaying()) {
        m_isPlaying = false;
        m_followObj = nullptr;
        for (const auto& p : m_particles)
            if (Engine::ParticleSystem* ps = p.Get()) ps->Clear(false);
        gameObject()->SetActive(false);
        return;
    }
    // Without a target the effect stays where it was placed.
    if (Engine::Transform* follow = m_followObj.Get())
        transform()->SetPosition(follow->position() + m_offsetPos);
}

// ---- ParticleHelper ----

void ParticleHelper::Awake() {
    // A system assigned beforehand is kept; otherwise the one on this object is taken.
    if (!ps) ps = GetComponent<Engine::ParticleSystem>();
}

void ParticleHelper::SetMax(int max) {
    if (Engine::ParticleSystem* p = ps.Get()) p->main.maxParticles = max;
}

std::vector<Engine::Particle> ParticleHelper::GetParticles() const {
    const Engine::ParticleSystem* p = ps.Get();
    return p ? p->particles() : std::vector<Engine::Particle>{};
}
