#pragma once
// What the race benchmarks share: a fresh game booted at a level on an in-memory store, frames
// until something holds, and the timing of whole races played by the built-in player.
#include "content/GameBoot.h"
#include "content/autoplay/AutoplayBot.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/UserData.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>

namespace BenchGame {

constexpr float kStep = 1.0f / 60.0f;

// A returning player (lessons done) at `level`, the boot scene loaded.
inline void FreshGame(Engine::Runtime& rt, int level, uint32_t seed) {
    Engine::Debug::SetEnabled(false);
    Engine::Random::InitState(seed);
    Engine::PlayerPrefs::SetStore(nullptr);
    UserData::Init();
    UserData::SetLastLevel(level);
    UserData::SetTUTShown();
    UserData::SetTUTHoldShown();
    Content::BootGame(rt, {});
    rt.Flush();
}

inline bool TickUntil(Engine::Runtime& rt, bool (*done)(), int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        rt.Tick(kStep);
    }
    return done();
}

// Each iteration boots a new game at `level` and lets the built-in player play a first race
// untimed; then it times the next race whole, from its scene load through the pages after it
// to the following scene load, as a long autoplay run meets every race. `game_s_per_wall_s`
// is that race's game time over the wall time it took.
inline void TimeAutoplayedRaces(benchmark::State& state, int level, uint32_t seed) {
    double gameSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = std::make_unique<Engine::Runtime>();
        FreshGame(*rt, level, seed);
        Engine::GameObject* go = Engine::GameObject::Create("Bot");
        Engine::Object::DontDestroyOnLoad(go);
        auto* bot = go->AddComponent<AutoplayBot>();
        bot->m_races = 2;
        float raceTime = 0.0f;
        bot->m_onReport = [&raceTime](const RaceReport& r) { raceTime = r.gameTime; };
        while (bot->RacesDone() < 1)
            rt->Tick(kStep);
        state.ResumeTiming();
        while (bot->RacesDone() < 2)
            rt->Tick(kStep);
        state.PauseTiming();
        gameSeconds += raceTime;
        rt.reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}

} // namespace BenchGame
