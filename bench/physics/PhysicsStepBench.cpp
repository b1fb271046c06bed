// Cost of one physics step in a race-sized world: 10 runners on a track of 20 floor pieces
// between 20 side rails, 20 gate triggers across it, 8 balls in flight.
//
//   build/release/bench/physics/bench_physics --benchmark_repetitions=10 --benchmark_report_aggregates_only
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// Length of the track along z: 20 floor pieces of 10 each.
constexpr float kTrack = 200.0f;

GameObject* Place(const std::string& name, const glm::vec3& pos) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    return go;
}

// Builds the scene once and keeps it busy. `rt` is declared before `world`, so the runtime is
// already constructed when Physics::World() is called; keep that order.
struct RaceWorld {
    Runtime rt;
    PhysicsWorld* world = Physics::World();
    std::vector<Rigidbody*> runners, balls;
    int step = 0;

    RaceWorld() {
        for (int i = 0; i < 20; ++i) {
            // Centres run 5, 15, ... 195, so pieces 10 long join end to end from 0 to kTrack.
            const float z = 10.0f * static_cast<float>(i) + 5.0f;
            Place("Ground", {0.0f, -0.5f, z})->AddComponent<BoxCollider>(glm::vec3(8.0f, 1.0f, 10.0f));
            // The integer division gives both rails of a pair the same z: i = 6 and i = 7 both
            // yield 20 * 3 + 10 = 70, one on each side. Ten pairs of rails 20 long cover the
            // track.
            const float railZ = 20.0f * static_cast<float>(i / 2) + 10.0f;
            Place("Rail", {i % 2 ? 4.25f : -4.25f, 1.0f, railZ})
                ->AddComponent<BoxCollider>(glm::vec3(0.5f, 2.0f, 20.0f));
            GameObject* gate = Place("Gate", {0.0f, 1.5f, z});
            gate->AddComponent<BoxCollider>(glm::vec3(8.0f, 3.0f, 0.2f))->SetTrigger(true);
        }
        for (int i = 0; i < 10; ++i) {
            // Lanes are only 0.66 apart, less than a capsule's width of 1, so the stagger of 2
            // along z keeps neighbours from starting inside each other.
            GameObject* r = Place("Runner", {Lane(i), 1.0f, 2.0f * static_cast<float>(i)});
            r->AddComponent<CapsuleCollider>(0.5f, 2.0f);
            auto* rb = r->AddComponent<Rigidbody>();
            // Without this the upright capsules could tip over when they bump into something.
            rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
            // Speeds rise from 11 to 29 with the index, so the runners spread out and the faster
            // ones catch up with others after wrapping round.
            rb->SetVelocity({0.0f, 0.0f, 11.0f + 2.0f * static_cast<float>(i)});
            runners.push_back(rb);
        }
        for (int i = 0; i < 8; ++i) {
            GameObject* b = Place("Ball", {0.0f, 1.0f, 0.0f});
            b->AddComponent<SphereCollider>(0.25f);
            // The body must be in `balls` before Launch(i), which looks it up by index; Launch
            // also replaces the placeholder position given above.
            balls.push_back(b->AddComponent<Rigidbody>());
            Launch(i);
        }
    }

    static float Lane(int i) { return -3.0f + 0.66f * static_cast<float>(i); }

    void Launch(int i) {
        Rigidbody* b = balls[static_cast<size_t>(i)];
        const float fi = static_cast<float>(i);
        // Sets both position and velocity, so a throw does not depend on how the last one ended.
        // Ball 3 starts at x = -0.6, z = 70 and flies off with velocity (2, 9, 15).
        b->SetPosition({-3.0f + 0.8f * fi, 1.0f, 10.0f + 20.0f * fi});
        b->SetVelocity({i % 2 ? 2.0f : -2.0f, 9.0f, 12.0f + fi});
    }

    // What the game would do between steps: runners keep running round the track (back in
    // their lane if bumped out of it), each ball is thrown again once its flight is over.
    void Tend() {
        ++step;
        for (size_t i = 0; i < runners.size(); ++i) {
            Rigidbody* r = runners[i];
            glm::vec3 p = r->position();
            // Three cases send a runner back: within 10 of the track's end, fallen below the
            // floor's level, or pushed too far sideways.
            if (p.z > kTrack - 10.0f || p.y < 0.5f || std::fabs(p.x) > 3.5f) {
                // Only a runner near the end is moved along z, by 180: 190.4 becomes 10.4. One
                // that was bumped or fell keeps its z and returns to its lane.
                p = {Lane(static_cast<int>(i)), 1.0f, p.z > kTrack - 10.0f ? p.z - (kTrack - 20.0f) : p.z};
                r->SetPosition(p);
                r->SetVelocity({0.0f, 0.0f, 11.0f + 2.0f * static_cast<float>(i)});
            }
        }
        // Each ball is thrown every 90 steps, 1.8 seconds at 0.02 s a step. The offset of 11
        // spreads the throws: ball 0 goes at step 90, ball 1 at 79, ball 2 at 68.
        for (size_t i = 0; i < balls.size(); ++i)
            if ((step + 11 * static_cast<int>(i)) % 90 == 0) Launch(static_cast<int>(i));
    }
};

void BM_PhysicsStepRace(benchmark::State& state) {
    Debug::SetEnabled(false);
    RaceWorld race;
    // 50 steps of 0.02 s make one second of simulated time, left out of the measurement.
    for (int i = 0; i < 50; ++i) { // settle onto the floor first
        race.world->Step(0.02f);
        race.Tend();
    }
    for (auto _ : state) {
        race.world->Step(0.02f);
        // Tend runs on the clock, so its small cost is part of the reported time.
        race.Tend();
    }
    // Contacts are those left after the last step, a sample and not an average.
    state.counters["contacts"] = static_cast<double>(race.world->ContactCount());
    state.counters["colliders"] = static_cast<double>(race.world->ColliderCount());
}
BENCHMARK(BM_PhysicsStepRace)->Unit(benchmark::kMicrosecond);

} // namespace
