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

#include <benchmark/benchmark.h>

namespace {
constexpr float kStep = 1.0f / 60.0f;

void FreshGame(Engine::Runtime& rt, int level) {
    Engine::Debug::SetEnabled(false);
    Engine::Random::InitState(3);
    Engine::PlayerPrefs::SetStore(nullptr);
    UserData::Init();
    UserData::SetLastLevel(level);
    UserData::SetTUTShown();
    UserData::SetTUTHoldShown();
    Content::BootGame(rt, {});
    rt.Flush();
}

bool TickUntil(Engine::Runtime& rt, bool (*done)(), int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        rt.Tick(kStep);
    }
    return done();
}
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

// A whole race played by the built-in player; `speedup` is game time over wall time.
static void BM_WholeRace(benchmark::State& state) {
    double gameSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = std::make_unique<Engine::Runtime>();
        FreshGame(*rt, 6); // a plain running level
        Engine::GameObject* go = Engine::GameObject::Create("Bot");
        Engine::Object::DontDestroyOnLoad(go);
        auto* bot = go->AddComponent<AutoplayBot>();
        float raceTime = 0.0f;
        bot->m_onReport = [&raceTime](const RaceReport& r) { raceTime = r.gameTime; };
        state.ResumeTiming();
        while (bot->RacesDone() < 1)
            rt->Tick(kStep);
        gameSeconds += raceTime;
        state.PauseTiming();
        rt.reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeRace)->Unit(benchmark::kMillisecond)->Iterations(10);
