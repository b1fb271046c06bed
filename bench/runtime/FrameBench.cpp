// One frame of the runtime: behaviours updated and routines resumed.
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {
class Spinner : public Behaviour {
public:
    float angle = 0.0f;
    void Update() override { angle += 0.5f; }
};

class Waiter : public Behaviour {
public:
    int resumes = 0;
    static Routine Loop(int* counter) {
        for (;;) {
            ++*counter;
            co_await WaitForNextFrame{};
        }
    }
    void Start() override { StartCoroutine(Loop(&resumes)); }
};

void Populate(int behaviours, int routines) {
    for (int i = 0; i < behaviours; ++i)
        GameObject::Create("S")->AddComponent<Spinner>();
    for (int i = 0; i < routines; ++i)
        GameObject::Create("W")->AddComponent<Waiter>();
}
} // namespace

// Items = behaviour updates per frame.
static void BM_FrameBehaviours(benchmark::State& state) {
    Runtime rt;
    Populate(static_cast<int>(state.range(0)), 0);
    rt.Tick(0.016f);
    for (auto _ : state)
        rt.Tick(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameBehaviours)->Arg(1000);

// Items = routine resumes per frame (their owners' empty updates are included).
static void BM_FrameRoutines(benchmark::State& state) {
    Runtime rt;
    Populate(0, static_cast<int>(state.range(0)));
    rt.Tick(0.016f);
    for (auto _ : state)
        rt.Tick(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameRoutines)->Arg(100);

// The case: 1,000 behaviours and 100 routines in one frame.
static void BM_FrameMixed(benchmark::State& state) {
    Runtime rt;
    Populate(1000, 100);
    rt.Tick(0.016f);
    for (auto _ : state)
        rt.Tick(1.0f / 60.0f);
}
BENCHMARK(BM_FrameMixed);
