/*
 * Drives particle systems through play, stop, clear and expiry by ticking a Runtime in steps of
 * 0.02 s, and checks their state and particle counts. Most tests share one setup: a burst of 20 at
 * time 0, then 100 particles a second for 0.5 s, each living 0.3 s. The last test runs the same
 * effect with and without a subsystem that draws frames and compares the two frame by frame.
 */
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Template.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Set up inside a build scope, so it wakes with its settings in place.
ParticleSystem* MakeSystem(bool loop) {
    // Holds back waking until the function returns. With playOnAwake already off by then, the
    // tests decide when Play happens.
    BuildScope scope;
    ParticleSystem* ps = GameObject::Create("FX")->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.loop = loop;
    ps->main.duration = 0.5f;
    ps->main.startLifetime = 0.3f;
    ps->emission.rateOverTime = 100.0f;
    ps->emission.bursts.push_back({0.0f, 20});
    return ps;
}
// Ticks until the steps add up to at least the given time. Rounding in the sum can cost one extra
// tick, so the checks after it leave some margin.
void Advance(Runtime& rt, float seconds) {
    for (float t = 0; t < seconds; t += 0.02f)
        rt.Tick(0.02f);
}
} // namespace

TEST(ParticleSystem, PlaysStopsAndClears) {
    Runtime rt;
    ParticleSystem* ps = MakeSystem(true);
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 20) << "a burst at time 0 shows at once";
    Advance(rt, 0.2f);
    EXPECT_TRUE(ps->isEmitting());
    const int alive = ps->particleCount();
    // The burst is younger than its 0.3 s lifetime, and 0.2 s at 100 a second adds about 20 more.
    EXPECT_GT(alive, 20);

    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "particles already out finish";
    // Longer than the 0.3 s lifetime, so even a particle born just before the stop is gone.
    Advance(rt, 0.4f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    Advance(rt, 0.1f);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isEmitting()) << "clearing does not stop the emitter";
    // Unlike the plain Stop above, this ends the system at once, with no tick needed for particles
    // to run out.
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps->isStopped());
}

TEST(ParticleSystem, OneShotEndsByItselfAndKeepsToItsMaximum) {
    Runtime rt;
    ParticleSystem* ps = MakeSystem(false);
    ps->main.maxParticles = 15;
    ps->Play();
    // The burst asks for 20, but the maximum of 15 cuts it short.
    EXPECT_EQ(ps->particleCount(), 15);
    std::vector<Particle> copy;
    EXPECT_EQ(ps->GetParticles(copy), 15);
    ps->main.maxParticles = 5; // lowered while playing: the oldest go
    rt.Tick(0.02f);
    EXPECT_LE(ps->particleCount(), 5);
    Advance(rt, 1.0f); // 0.5 s of emission, then the last particles live 0.3 s
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, ChildrenFollowAndActivationReplays) {
    Runtime rt;
    ParticleSystem* parent = MakeSystem(true);
    GameObject* childGo = nullptr;
    ParticleSystem* child = nullptr;
    {
        // The child must wake with playOnAwake off, so that only the parent's Play can have
        // started it.
        BuildScope scope;
        childGo = GameObject::Create("Child", parent->transform());
        child = childGo->AddComponent<ParticleSystem>();
        child->main.playOnAwake = false;
    }
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    parent->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child->isStopped());

    // Read when the object is activated again, so it has to be set before the toggle below.
    child->main.playOnAwake = true;
    childGo->SetActive(false);
    childGo->SetActive(true);
    EXPECT_TRUE(child->isPlaying()) << "play on awake replays when the object comes back";
    // Activating the child does not reach upwards.
    EXPECT_TRUE(parent->isStopped());
}

namespace {
// Its one effect is to make the runtime report that frames are drawn.
class Screen : public Subsystem {
public:
    bool DrawsFrames() const override { return true; }
};
} // namespace

// Nothing but the picture depends on where particles are: with no frame drawn they only age,
// and the effect lives, ends and counts exactly as a drawn one does.
TEST(ParticleSystem, UndrawnParticlesAgeAsDrawnOnes) {
    struct Run {
        std::vector<int> counts;
        std::vector<bool> playing;
        float spread = 0.0f; // how far the particles got from the emitter
    };
    const auto run = [](bool drawn) {
        Runtime rt;
        if (drawn) rt.AddSubsystem<Screen>();
        // Both runs spend this frame before the effect exists, so their recordings line up.
        rt.Tick(0.02f);
        ParticleSystem* ps = MakeSystem(false);
        ps->main.startSpeed = 2.0f;
        ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
        ps->Play();
        Run r;
        // 50 frames of 0.02 s make 1 s, past the 0.5 s of emission plus the 0.3 s lifetime, so the
        // end of the effect is recorded too.
        for (int i = 0; i < 50; ++i) {
            rt.Tick(0.02f);
            r.counts.push_back(ps->particleCount());
            r.playing.push_back(ps->isPlaying());
            // The emitter sits at the origin, so the length of a position is the distance flown.
            for (const Particle& p : ps->particles())
                r.spread = std::max(r.spread, glm::length(p.position));
        }
        return r;
    };
    const Run drawn = run(true), undrawn = run(false);
    EXPECT_EQ(undrawn.counts, drawn.counts);
    EXPECT_EQ(undrawn.playing, drawn.playing);
    EXPECT_FALSE(drawn.playing.back()) << "the one-shot ended";
    EXPECT_GT(drawn.spread, 0.1f) << "drawn particles fly";
    // Exact on purpose: an undrawn particle is not moved at all.
    EXPECT_EQ(undrawn.spread, 0.0f);
}
