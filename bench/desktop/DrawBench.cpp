// Drawing a race: building the frame's draw lists on the CPU, and building plus issuing the
// GL calls in a hidden window (skipped without a display). The race is the real one: level
// 3 with five runners, 150 frames in.
#include "backends/desktop/FrameBuilder.h"
#include "backends/desktop/GlRenderer.h"
#include "backends/desktop/Window.h"
#include "content/GameBoot.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/UserData.h"
#include "race/LevelManager.h"

#include <benchmark/benchmark.h>

namespace {
constexpr float kStep = 1.0f / 60.0f;

// False when the race never started.
bool RaceInProgress(Engine::Runtime& rt) {
    Engine::Debug::SetEnabled(false);
    // A fixed seed, set before the boot draws any random numbers, so that runs can be compared
    // with each other.
    Engine::Random::InitState(3);
    Engine::PlayerPrefs::SetStore(nullptr);
    UserData::Init();
    // The level and the finished lessons are set between Init and BootGame, so the boot already
    // finds a returning player at level 3.
    UserData::SetLastLevel(3);
    UserData::SetTUTShown();
    UserData::SetTUTHoldShown();
    Content::BootGame(rt, {});
    rt.Flush();
    // Gives the boot up to 600 frames, 10 seconds of game time, to bring up the level manager; the
    // loop ends early once it exists.
    for (int i = 0; i < 600 && !LevelManager::I.Get(); ++i)
        rt.Tick(kStep);
    if (!LevelManager::I.Get()) return false;
    // One more frame runs with the level manager present before the race is started.
    rt.Tick(kStep);
    LevelManager::I->OnGameStart();
    // 150 frames of 1/60 s put the race 2.5 seconds in.
    for (int i = 0; i < 150; ++i)
        rt.Tick(kStep);
    return true;
}

void Count(benchmark::State& state, const Desktop::FrameData& f) {
    state.counters["meshes"] = f.stats.meshesDrawn;
    state.counters["culled"] = f.stats.meshesCulled;
    state.counters["triangles"] = f.stats.triangles;
    state.counters["batches"] = f.stats.batches;
    state.counters["ui_graphics"] = f.stats.graphics;
    state.counters["quad_vertices"] = static_cast<double>(f.quads.size());
}
} // namespace

static void BM_BuildRaceFrame(benchmark::State& state) {
    Engine::Runtime rt;
    Engine::Screen::SetSize(540, 960);
    if (!RaceInProgress(rt)) {
        state.SkipWithError("no race");
        return;
    }
    // Builder and frame live outside the loop, so storage they hold on to can be reused from one
    // iteration to the next, as in a running game.
    Desktop::FrameBuilder builder;
    Desktop::FrameData frame;
    for (auto _ : state) {
        // The runtime is not ticked here, so each iteration builds the same moment of the race.
        builder.Build(frame, 540, 960);
        benchmark::DoNotOptimize(frame.quads.data());
    }
    // The counters describe the last frame built; with the race standing still it stands for the
    // others too.
    Count(state, frame);
}
BENCHMARK(BM_BuildRaceFrame)->Unit(benchmark::kMicrosecond);

// Build and submit, the swap (where the software rasteriser does its work) left out.
static void BM_SubmitRaceFrame(benchmark::State& state) {
    Desktop::WindowOptions options;
    options.visible = false;
    options.vsync = false;
    Desktop::WindowError error = Desktop::WindowError::None;
    std::string reason;
    // Declared before the runtime and the renderer, the window is destroyed after both, so its GL
    // context outlives them.
    std::unique_ptr<Desktop::Window> window = Desktop::Window::Open(options, &error, &reason);
    if (!window) {
        state.SkipWithError(("no window: " + reason).c_str());
        return;
    }
    Engine::Runtime rt;
    // The screen takes the framebuffer's real size before the game boots, so the layout fits what
    // is drawn.
    Engine::Screen::SetSize(window->framebufferWidth(), window->framebufferHeight());
    if (!RaceInProgress(rt)) {
        state.SkipWithError("no race");
        return;
    }
    Desktop::GlRenderer renderer;
    // Needs the GL context of the window opened above.
    if (!renderer.Initialise(&reason)) {
        state.SkipWithError(reason.c_str());
        return;
    }
    for (auto _ : state) {
        renderer.Render();
        // The swap still happens on each iteration, but with the clock stopped, so its cost stays
        // out of the result.
        state.PauseTiming();
        window->SwapBuffers();
        state.ResumeTiming();
    }
    Count(state, renderer.lastFrame());
    // Frees the GL objects while the window and its context still exist.
    renderer.Release();
}
BENCHMARK(BM_SubmitRaceFrame)->Unit(benchmark::kMicrosecond);
