/*
 * Derives the shape of a level from its number alone, mixing slow powers with sines so that the
 * values vary yet repeat exactly. Wave feeds the round count, from which the runner count,
 * qualifying places and spin round follow; GetIndex feeds the length and the keys. The player's
 * saved level and round are read wherever the caller passes no number.
 */
#include "race/Randomizer.h"

#include "platform/runtime/Mathf.h"
#include "progress/UserData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Float results of the double functions, the way the engine's float math works.
float Pow(float x, float p) {
    return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(p)));
}
float Sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }

int Level(int lvl) { return lvl == -1 ? UserData::GetLastLevel() : lvl; }
int Round(int round) { return round == -1 ? UserData::GetLastRound() : round; }

// Sums and products of levels in 64 bits, brought back into an int's range.
int Narrow(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
int LevelBefore(int lvl) { return Narrow(std::max<int64_t>(static_cast<int64_t>(lvl) - 1, 0)); }

// trunc(t^0.25 + 1 + sin t), t = x / 0.1; levels below 0 count as 0.
int Wave(float x) {
    const float t = std::max(x, 0.0f) / 0.1f;
    // Level 3 calls this with 2: t = 20, 2.11 + 1 + 0.91 = 4.03, so 4 rounds.
    return static_cast<int>(Pow(t, 0.25f) + 1.0f + Sin(t));
}

} // namespace

int Randomizer::GetRaceRoundNumber(int race) {
    race = Level(race);
    const int m = LevelBefore(race);
    int a = Wave(static_cast<float>(m));
    if (m >= 2 && a == 1) a = race % 2 + 2;
    return std::clamp(a, 1, MAX_ROUND);
}

int Randomizer::GetCharacterNumber(int lvl, bool withRound) {
    lvl = Level(lvl);
    if (lvl == 0) return 0;
    const int rounds = GetRaceRoundNumber(lvl);
    // Holding the saved round below the round count keeps at least one runner: 4 rounds in round 1
    // give 3.
    const int round = std::clamp(UserData::GetLastRound(), 0, rounds - 1);
    return withRound ? rounds - round : rounds;
}

int Randomizer::GetTopToWin(int lvl) { return GetRaceRoundNumber(lvl) - UserData::GetLastRound(); }

int Randomizer::GetIndex(int lvl, int round) {
    // With at most 5 rounds a level, each level and round has its own index: level 3, round 2
    // gives 17.
    return Narrow(static_cast<int64_t>(Round(round)) + 5 * static_cast<int64_t>(Level(lvl)));
}

int Randomizer::GetLength(int lvl, int round) {
    lvl = Level(lvl);
    if (lvl == 0) return 1;
    const float t = static_cast<float>(GetIndex(lvl, round)) / 0.1f;
    const int s = static_cast<int>(Engine::Mathf::Round(Sin(t)));
    // s is -1, 0 or 1. Level 2, round 2 has index 12, and sin 120 = 0.58 rounds to 1, so the
    // length is 2.
    if (lvl < 1000) return std::clamp(s + 1, 1, 2);
    if (lvl < 2000) return std::clamp(s + 2, 2, 3);
    return std::clamp(s + 3, 3, 5);
}

float Randomizer::GetDiff(float x) {
    if (x < 0.0f) x = static_cast<float>(UserData::GetLastLevel());
    const float a = std::max(std::trunc(x) - 1.0f, 0.0f);
    // Level 5 gives a = 4 and (2.83 - 0.76) / 10 = 0.21.
    return Engine::Mathf::Clamp01((Pow(a, 0.75f) + Sin(a)) / 10.0f);
}

float Randomizer::GetOpponentSpeedFactor(int lvl) {
    // Level 1 gives 0, level 2 a third, and level 4 onward the full 1.
    return Engine::Mathf::Clamp01(static_cast<float>(LevelBefore(Level(lvl))) / 3.0f);
}

int Randomizer::GetRace(int race) { return LevelBefore(Level(race)); }

int Randomizer::SpinIndex(int lvl) {
    lvl = Level(lvl);
    const int rounds = GetRaceRoundNumber(lvl);
    if (rounds < 2) return -1;
    if (rounds == 2) return GetLength(lvl, 0) % 2 == 1 ? 0 : -1;
    // The two-round case has returned already, so the modulo is never by zero. The result runs
    // from 1 to rounds - 2, which leaves out the first and last rounds.
    const int i = Wave(static_cast<float>(lvl)) % (rounds - 2) + 1;
    return i < rounds ? i : -1;
}

bool Randomizer::ShouldSpawnKey(int lvl, int round) {
    lvl = Level(lvl);
    if (lvl == 1) return false;
    switch (GetIndex(lvl, round) % 12) {
    case 0:
    case 2:
    case 3:
    case 5:
    case 7:
    case 10:
    case 11: return true;
    default: return false;
    }
}
