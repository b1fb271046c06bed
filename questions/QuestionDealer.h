#pragma once
// Chooses the questions of a level and deals them to its gates. The batch comes from the
// bank's groups at the stored positions; the dealing order is seeded by level and round
// only, so replaying a round deals the same questions to the same gates.
#include "questions/TheTriviaHandler.h"

#include <cstdint>
#include <vector>

class QuestionDealer {
public:
    // Normal, Fly and Swim levels: `gateCount` questions split by difficulty, read from each
    // group's start index plus the level offset. On a level's first round the offsets are
    // cleared first. Stored positions are not moved; `counts` is what Win adds later.
    static std::vector<const Trivia*> NormalBatch(TheTriviaHandler& bank, int gateCount, float diff,
                                                  QuesCounts& counts);
    // Boss levels: one question more than gates, and the start indices move on at once.
    static std::vector<const Trivia*> BossBatch(TheTriviaHandler& bank, int gateCount, float diff,
                                                QuesCounts& counts);
    // Tops the batch up with single draws until it covers every gate.
    static void FillUp(TheTriviaHandler& bank, std::vector<const Trivia*>& batch, int gateCount, float diff);
    // A won round of a normal level: the level offsets grow by that round's counts.
    static void OnRoundWon(const QuesCounts& counts);

    QuestionDealer(int lastLevel, int lastRound);
    // The next position in 0..count-1 (0 for an empty range).
    int NextIndex(int count) { return DrawIndex(m_seed, count); }
    // One generator step on `seed`, folded into 0..count-1 (the seed runs negative on late levels).
    static int DrawIndex(int64_t& seed, int count);
    // One question per gate in track order, removed from the batch (leftovers stay).
    std::vector<const Trivia*> Deal(std::vector<const Trivia*>& batch, int gateCount);

private:
    static std::vector<const Trivia*> Take(TheTriviaHandler& bank, const QuesCounts& counts, int easyFrom,
                                           int mediumFrom, int hardFrom, int funFrom);
    int64_t m_seed;
};
