// The race headless: boot to the first race frame, one race frame, a whole autoplayed race.
#include "content/GameBoot.h"
#include "content/autoplay/AutoplayBot.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/UserData.h"
#include "race/LevelEntity.h"
#include "race/LevelManager.h"
#include "ui/UIHandler.h"
#include "ui/UIHome.h"

#include "bench/race/BenchGame.h"

#include <benchmark/benchmark.h>

namespace {
using BenchGame::kStep;
using BenchGame::TickUntil;
void FreshGame(Engine::Runtime& rt, int level) { BenchGame::FreshGame(rt, level, 3); }
} // namespace

// From a new runtime to the race scene's first frame: every service and bank loaded.
static void BM_BootToFirstRaceFrame(benchmark::State& state) {
    for (auto _ : state) {
        Engine::Runtime rt;
        FreshGame(rt, 5);
        if (!TickUntil(
                rt, [] { return LevelManager::I.Get() != nullptr; }, 600))
            state.SkipWithError("no race");
        rt.Tick(kStep);
    }
}
BENCHMARK(BM_BootToFirstRaceFrame)->Unit(benchmark::kMillisecond);

// From a new runtime to the home page taking input: the boot, the loaders, the level build,
// the race scene and the page, as a returning player meets them.
static void BM_BootToHomePage(benchmark::State& state) {
    for (auto _ : state) {
        Engine::Runtime rt;
        FreshGame(rt, 5);
        if (!TickUntil(
                rt, [] { return UIHandler::I && UIHandler::I->IsMenuEnabled<UIHome>(); }, 600))
            state.SkipWithError("no home page");
    }
}
BENCHMARK(BM_BootToHomePage)->Unit(benchmark::kMillisecond);

// One frame of a running normal race with 5 runners (level 3: four rounds, four rivals).
static void BM_RaceFrame(benchmark::State& state) {
    Engine::Runtime rt;
    FreshGame(rt, 3);
    TickUntil(
        rt, [] { return LevelManager::I.Get() != nullptr; }, 600);
    rt.Tick(kStep);
    LevelManager::I->OnGameStart();
    TickUntil(
        rt, [] { return LevelManager::I->m_isGameStarted; }, 600);
    state.counters["runners"] = static_cast<double>(LevelManager::I->GetLevel()->GetCharacterCount());
    int frames = 0;
    for (auto _ : state) {
        rt.Tick(kStep);
        if (++frames == 600) { // keep the measurement inside the race
            state.PauseTiming();
            LevelManager::I->m_levelEntity->SetFreezing();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond)->Iterations(500);

// A whole race and the pages after it, played by the built-in player in a running game.
static void BM_WholeRace(benchmark::State& state) {
    BenchGame::TimeAutoplayedRaces(state, 6, 3); // a plain running level
}
BENCHMARK(BM_WholeRace)->Unit(benchmark::kMillisecond)->Iterations(10);
