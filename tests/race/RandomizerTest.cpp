// Level shapes from the closed formulas. The expected rows were worked out separately
// with single-precision arithmetic, so any change in the float evaluation shows here.
#include "race/Randomizer.h"

#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SettingsStore.h"
#include "progress/UserData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Level and round are read from stored preferences, so each test gets a fresh in-memory store and
// closes it afterwards; nothing one test saves reaches the next.
class RandomizerTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::PlayerPrefs::SetStore(Engine::SettingsStore::OpenInMemory()); }
    void TearDown() override { Engine::PlayerPrefs::Close(); }
};

// One expected level. gates and keys need one entry for each of the rounds, and spin is either -1
// or a round index counted from zero.
struct LevelRow {
    int level;
    int rounds;
    std::vector<int> gates; // per round
    float diff;
    int spin;
    const char* keys; // per round: K when a key spawns
};

// The rows at 999, 1000 and 2000 sit at the steps where the fewest gates per round goes from 1 to
// 2 to 3. Level 5 reads as four rounds with 1, 2, 1 and 1 gates, spin index 2, and keys in rounds
// 1 and 2, counted from zero.
const LevelRow kRows[] = {
    {1, 1, {1}, 0.0f, -1, "."},
    {2, 2, {1, 1}, 0.18414709f, 0, "KK"},
    {3, 4, {1, 1, 1, 1}, 0.25910902f, 1, "K.K."},
    {4, 2, {1, 1}, 0.242062718f, 0, ".."},
    {5, 4, {1, 2, 1, 1}, 0.207162455f, 2, ".KK."},
    {6, 3, {1, 2, 1}, 0.238477737f, 1, ".K."},
    {7, 3, {1, 2, 1}, 0.355424315f, 1, "KK."},
    {8, 4, {1, 2, 1, 1}, 0.496050358f, 1, ".K.K"},
    {9, 2, {1, 2}, 0.574618697f, 0, ".K"},
    {10, 4, {1, 2, 1, 2}, 0.560827076f, 2, "KK.K"},
    {11, 3, {1, 2, 1}, 0.507939219f, 1, "K.."},
    {12, 4, {1, 2, 1, 2}, 0.504011512f, 1, "K.KK"},
    {999, 5, {1, 2, 1, 1, 2}, 1.0f, 2, "K.K.K"},
    {1000, 5, {2, 3, 2, 2, 3}, 1.0f, 2, "..KKK"},
    {2000, 5, {3, 4, 3, 4, 3}, 1.0f, 2, ".K.K."},
    {1000000, 5, {4, 3, 4, 3, 3}, 1.0f, 1, "..KKK"},
};

} // namespace

TEST_F(RandomizerTest, LevelTable) {
    for (const LevelRow& row : kRows) {
        SCOPED_TRACE("level " + std::to_string(row.level));
        const int rounds = Randomizer::GetRaceRoundNumber(row.level);
        // Fatal, because the loop below uses rounds to index gates and keys, and a larger count
        // would read past them.
        ASSERT_EQ(rounds, row.rounds);
        EXPECT_EQ(Randomizer::GetDiff(static_cast<float>(row.level)), row.diff);
        EXPECT_EQ(Randomizer::SpinIndex(row.level), row.spin);
        for (int r = 0; r < rounds; ++r) {
            EXPECT_EQ(Randomizer::GetLength(row.level, r), row.gates[r]) << "round " << r;
            EXPECT_EQ(Randomizer::ShouldSpawnKey(row.level, r), row.keys[r] == 'K') << "round " << r;
            // Five slots per level keep the indices apart: level 2 round 4 gives 14 and level 3
            // round 0 gives 15.
            EXPECT_EQ(Randomizer::GetIndex(row.level, r), row.level * 5 + r);
        }
    }
}

TEST_F(RandomizerTest, RangesOverManyLevels) {
    for (int level = 1; level <= 3000; ++level) {
        SCOPED_TRACE(level);
        const int rounds = Randomizer::GetRaceRoundNumber(level);
        ASSERT_GE(rounds, 1);
        ASSERT_LE(rounds, Randomizer::MAX_ROUND);
        const int lo = level < 1000 ? 1 : level < 2000 ? 2 : 3;
        for (int r = 0; r < rounds; ++r) {
            const int gates = Randomizer::GetLength(level, r);
            ASSERT_GE(gates, lo);
            ASSERT_LE(gates, lo + 1);
        }
        const int spin = Randomizer::SpinIndex(level);
        ASSERT_TRUE(spin == -1 || (spin >= 0 && spin < rounds));
        // The curve dips early on (0.5746 at level 9, 0.5040 at level 12), so the lower bound is
        // checked only from level 21.
        if (level >= 21) {
            ASSERT_GT(Randomizer::GetDiff(static_cast<float>(level)), 0.95f);
        }
    }
    // Level 0 lies below the first level and must still give one gate, but no runners.
    EXPECT_EQ(Randomizer::GetLength(0, 0), 1);
    EXPECT_EQ(Randomizer::GetCharacterNumber(0, true), 0);
}

TEST_F(RandomizerTest, SmallHelpers) {
    // The factor is (n - 1) / 3, capped at 1 from n = 4 on: 2 gives 1/3 and 50 gives 1.
    EXPECT_EQ(Randomizer::GetOpponentSpeedFactor(1), 0.0f);
    EXPECT_EQ(Randomizer::GetOpponentSpeedFactor(2), 1.0f / 3.0f);
    EXPECT_EQ(Randomizer::GetOpponentSpeedFactor(3), 2.0f / 3.0f);
    EXPECT_EQ(Randomizer::GetOpponentSpeedFactor(4), 1.0f);
    EXPECT_EQ(Randomizer::GetOpponentSpeedFactor(50), 1.0f);
    EXPECT_EQ(Randomizer::GetRace(1), 0);
    EXPECT_EQ(Randomizer::GetRace(0), 0);
    EXPECT_EQ(Randomizer::GetRace(7), 6);
    EXPECT_EQ(Randomizer::GetDiff(2.9f), Randomizer::GetDiff(2.0f)); // the level is truncated
}

// -1 stands for the current level and round from the user data.
TEST_F(RandomizerTest, CurrentLevelAndRound) {
    UserData::SetLastLevel(8); // four rounds
    UserData::SetLastRound(1);
    EXPECT_EQ(Randomizer::GetRaceRoundNumber(-1), 4);
    // 8 * 5 + 1 = 41, so both stored values were used.
    EXPECT_EQ(Randomizer::GetIndex(-1, -1), 41);
    EXPECT_EQ(Randomizer::GetLength(-1, -1), Randomizer::GetLength(8, 1));
    EXPECT_EQ(Randomizer::GetDiff(-1.0f), Randomizer::GetDiff(8.0f));
    EXPECT_EQ(Randomizer::ShouldSpawnKey(-1, -1), Randomizer::ShouldSpawnKey(8, 1));
    // Round r of an R-round level: R - r runners and places.
    for (int round = 0; round < 4; ++round) {
        UserData::SetLastRound(round);
        // True counts the runners left in the stored round, 4, 3, 2, then 1; false ignores the
        // round and gives the full 4.
        EXPECT_EQ(Randomizer::GetCharacterNumber(8, true), 4 - round);
        EXPECT_EQ(Randomizer::GetCharacterNumber(8, false), 4);
        EXPECT_EQ(Randomizer::GetTopToWin(8), 4 - round);
    }
    // Unclamped, 4 - 9 would be -5; the last round, 3, leaves one runner.
    UserData::SetLastRound(9); // a stale round is clamped for the runners
    EXPECT_EQ(Randomizer::GetCharacterNumber(8, true), 1);

    UserData::SetLastLevel(1);
    UserData::SetLastRound(0);
    EXPECT_EQ(Randomizer::GetCharacterNumber(-1, true), 1);
    EXPECT_EQ(Randomizer::GetTopToWin(-1), 1);
    EXPECT_FALSE(Randomizer::ShouldSpawnKey(-1, -1));
}
