#pragma once
// Closed formulas for the shape of every level: rounds, runners, qualifying places,
// gates per round, question difficulty, opponent sprint, lucky spin and keys. Levels
// count from 1, rounds from 0; -1 for either means the player's current one.
//
// The arithmetic is 32-bit float throughout, as the level shapes of existing players
// depend on the exact results.

class Randomizer {
public:
    static constexpr int MAX_ROUND = 5;

    static int GetRaceRoundNumber(int race);
    static int GetCharacterNumber(int lvl, bool withRound);
    static int GetTopToWin(int lvl);
    static int GetIndex(int lvl, int round);
    static int GetLength(int lvl, int round);
    // Below 0 means the current level.
    static float GetDiff(float x);
    static float GetOpponentSpeedFactor(int lvl);
    static int GetRace(int race);
    // The round that ends with the lucky spin, or -1.
    static int SpinIndex(int lvl);
    static bool ShouldSpawnKey(int lvl, int round);
};
