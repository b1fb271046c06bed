// Boss and basketball levels headless: one frame of a boss stage with 8 runners, one frame of
// a court with 5 runners and their balls in flight, and whole levels played by the built-in
// player (game time over wall time).
#include "content/GameBoot.h"
#include "content/autoplay/AutoplayBot.h"
#include "content/race/Levels.h"
#include "modes/BasketBall.h"
#include "modes/BasketballCourt.h"
#include "modes/LevelBasketballEntity.h"
#include "modes/LevelBossEntity.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/UserData.h"
#include "race/LevelManager.h"
#include "race/Randomizer.h"
#include "racers/LevelOppPosMarkers.h"
#include "racers/OppPlayer.h"
#include "racers/PosMarker.h"

#include "bench/race/BenchGame.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {
using BenchGame::kStep;
using BenchGame::TickUntil;

// The first level of `mode` whose first round races rounds + 1 runners.
int LevelOf(LevelMode mode, int rounds) {
    for (int l = 2; l < 1000; ++l)
        if (Content::ModeForLevel(l) == mode && Randomizer::GetRaceRoundNumber(l) >= rounds) return l;
    return -1;
}

// A new game at `level`, in its race with the race started; false when it never got there.
bool StartedRace(Engine::Runtime& rt, int level) {
    BenchGame::FreshGame(rt, level, 3);
    if (!TickUntil(
            rt, [] { return LevelManager::I.Get() != nullptr; }, 600))
        return false;
    rt.Tick(kStep);
    LevelManager::I->OnGameStart();
    return TickUntil(
        rt, [] { return LevelManager::I->m_isGameStarted; }, 600);
}

// More opponents on the stage's free places, set up as the level sets up its own.
void AddOpponents(int total) {
    LevelEntity* level = LevelManager::I->GetLevel();
    LevelOppPosMarkers* places = level->m_posMarkers.Get();
    std::vector<PosMarker*> free;
    for (const auto& m : places->m_markers)
        if (m && !m->gameObject()->activeSelf()) free.push_back(m.Get());
    for (size_t k = 0; level->GetCharacterCount() < total && k < free.size(); ++k) {
        Engine::GameObject* go =
            Engine::Instantiate(places->m_oppPrefabs.front().tmpl, places->transform()->parent());
        auto* opp = go->GetComponent<OppPlayer>();
        opp->SetPosMarker(free[k]);
        opp->SetUp(level);
        opp->OnGameStart();
        level->m_oppCharacters.emplace_back(opp);
        level->m_rankList.emplace_back(opp);
    }
}

AutoplayBot* AddBot() {
    Engine::GameObject* go = Engine::GameObject::Create("Bot");
    Engine::Object::DontDestroyOnLoad(go);
    auto* bot = go->AddComponent<AutoplayBot>();
    bot->m_races = 1000000;
    return bot;
}

// Whether every runner's ball is up in the air.
bool AllBallsFlying(const LevelEntity* level) {
    for (const auto& c : level->m_rankList)
        if (!c || !c->m_ball || !c->m_ball->IsThrowing() || c->m_ball->IsDone()) return false;
    return true;
}
} // namespace

// One frame of a boss level with 8 runners, the built-in player answering: signs go up,
// runners are blown off, the ladder climbs; a finished level is replaced off the clock.
static void BM_BossFrame(benchmark::State& state) {
    const int level = LevelOf(LevelMode::Boss, 5);
    std::unique_ptr<Engine::Runtime> rt;
    auto setUp = [&] {
        rt.reset(); // one runtime at a time
        rt = std::make_unique<Engine::Runtime>();
        if (!StartedRace(*rt, level)) return false;
        AddOpponents(8);
        AddBot();
        return true;
    };
    if (!setUp()) state.SkipWithError("no boss race");
    state.counters["runners"] = static_cast<double>(LevelManager::I->GetLevel()->GetCharacterCount());
    for (auto _ : state) {
        rt->Tick(kStep);
        if (LevelManager::I->m_isGameFinished) {
            state.PauseTiming();
            if (!setUp()) state.SkipWithError("no boss race");
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_BossFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// One frame of a basketball level with 5 runners and all five balls in flight: whenever they
// are down, everyone throws again off the clock.
static void BM_BasketballFrame(benchmark::State& state) {
    Engine::Runtime rt;
    if (!StartedRace(rt, LevelOf(LevelMode::Basketball, 4))) state.SkipWithError("no basketball race");
    LevelEntity* level = LevelManager::I->GetLevel();
    LevelBasketballEntity* court = level->GetLevelBasketball();
    state.counters["runners"] = static_cast<double>(level->GetCharacterCount());
    int side = 0;
    auto throwAll = [&] {
        for (const auto& c : level->m_rankList) {
            Basketballhoop* hoop = (side++ % 2) ? court->m_hoopA.Get() : court->m_hoopB.Get();
            c->m_ball->ResetPos(c->GetHandsPos());
            c->m_ball->Throw(hoop->m_centerMarker->position());
        }
        rt.Tick(kStep); // into the air
    };
    throwAll();
    for (auto _ : state) {
        rt.Tick(kStep);
        if (!AllBallsFlying(level)) {
            state.PauseTiming();
            throwAll();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_BasketballFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// A whole boss or basketball level played by the built-in player; `game_s_per_wall_s` is
// game time over wall time.
static void WholeLevel(benchmark::State& state, LevelMode mode) {
    BenchGame::TimeAutoplayedRaces(state, LevelOf(mode, 4), 5);
}
static void BM_WholeBossLevel(benchmark::State& state) { WholeLevel(state, LevelMode::Boss); }
static void BM_WholeBasketballLevel(benchmark::State& state) { WholeLevel(state, LevelMode::Basketball); }
BENCHMARK(BM_WholeBossLevel)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_WholeBasketballLevel)->Unit(benchmark::kMillisecond)->Iterations(10);
