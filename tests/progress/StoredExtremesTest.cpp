// Stored values at the ends of an int's range, as a damaged or hand-edited save may hold
// them: the progress bounds them where they are read, so the level formulas and the
// question dealer never overflow on them.
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SettingsStore.h"
#include "progress/UserData.h"
#include "questions/QuestionDealer.h"
#include "race/Randomizer.h"

#include <gtest/gtest.h>

#include <climits>

using Engine::PlayerPrefs;

namespace {
class StoredExtremesTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::SetStore(Engine::SettingsStore::OpenInMemory());
        UserData::ClearCache();
    }
    void TearDown() override { PlayerPrefs::Close(); }
    Engine::Runtime m_rt; // the store belongs to it
};
} // namespace

TEST_F(StoredExtremesTest, LevelAndRoundAreBoundedWhereTheyAreRead) {
    const struct {
        int level, round;
        int wantLevel, wantRound;
    } cases[] = {
        {INT_MAX, INT_MAX, UserData::MAX_LEVEL, Randomizer::MAX_ROUND},
        {INT_MIN, INT_MIN, 1, 0},
        {-7, -3, 1, 0},
        {429496730, 2, UserData::MAX_LEVEL, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " / " << c.round);
        PlayerPrefs::SetInt(UserData::LAST_LEVEL, c.level);
        PlayerPrefs::SetInt(UserData::LAST_ROUND, c.round);
        UserData::ClearCache();
        EXPECT_EQ(UserData::GetLastLevel(), c.wantLevel);
        EXPECT_EQ(UserData::GetLastRound(), c.wantRound);
        // The round index of the key marker: level x 5 + round, exactly, not wrapped round.
        EXPECT_EQ(Randomizer::GetIndex(-1, -1), c.wantLevel * 5 + c.wantRound);
        const int rounds = Randomizer::GetRaceRoundNumber(-1);
        EXPECT_GE(rounds, 1);
        EXPECT_LE(rounds, Randomizer::MAX_ROUND);
        EXPECT_GE(Randomizer::GetLength(-1, -1), 1);
        EXPECT_GE(Randomizer::SpinIndex(-1), -1);
        UserData::SetKeyGot();
        EXPECT_TRUE(UserData::IsKeyGot());
        UserData::NextLevel();
        EXPECT_LE(UserData::GetLastLevel(), UserData::MAX_LEVEL);
    }
    // Arguments given directly are computed wide and saturate.
    EXPECT_EQ(Randomizer::GetIndex(INT_MAX, INT_MAX), INT_MAX);
    EXPECT_EQ(Randomizer::GetIndex(INT_MIN, 0), INT_MIN);
    EXPECT_EQ(Randomizer::GetRace(INT_MIN), 0);
    EXPECT_EQ(Randomizer::GetRaceRoundNumber(INT_MIN), 1);
    EXPECT_GE(Randomizer::SpinIndex(-5), -1);
}

TEST_F(StoredExtremesTest, QuestionPositionsAtTheirEndsStillDeal) {
    for (const char* key :
         {UserData::QUES_START_INDEX_EASY, UserData::QUES_START_INDEX_MEDIUM, UserData::QUES_START_INDEX_HARD,
          UserData::QUES_START_INDEX_FUN, UserData::QUES_INDEX_EASY, UserData::QUES_INDEX_MEDIUM,
          UserData::QUES_INDEX_HARD, UserData::QUES_INDEX_FUN})
        PlayerPrefs::SetInt(key, INT_MAX);
    EXPECT_EQ(UserData::GetEasyStartIndex(), UserData::MAX_QUESTION_INDEX);
    EXPECT_EQ(UserData::GetFunIndex(), UserData::MAX_QUESTION_INDEX);
    UserData::UpdateStartIndex();
    EXPECT_EQ(UserData::GetHardStartIndex(), UserData::MAX_QUESTION_INDEX);
    EXPECT_EQ(UserData::GetHardIndex(), 0);

    TheTriviaHandler& bank = *Engine::GameObject::Create("Bank")->AddComponent<TheTriviaHandler>();
    for (auto* list : {&bank.m_easyList, &bank.m_mediumList, &bank.m_hardList, &bank.m_funList}) {
        list->clear();
        for (int i = 0; i < 7; ++i) {
            Trivia t;
            t.m_id = i;
            t.m_question = "Q" + std::to_string(i);
            *t.m_answerList = {"right", "wrong"};
            list->push_back(t);
        }
    }
    PlayerPrefs::SetInt(UserData::LAST_LEVEL, INT_MAX);
    UserData::ClearCache();
    QuesCounts counts;
    const auto batch = QuestionDealer::NormalBatch(bank, 5, 0.5f, counts);
    EXPECT_EQ(batch.size(), 5u);
    for (const Trivia* t : batch)
        EXPECT_NE(t, nullptr);
    QuestionDealer::OnRoundWon(counts);
    QuestionDealer::OnRoundWon(counts);
    EXPECT_LE(UserData::GetEasyIndex(), UserData::MAX_QUESTION_INDEX);

    // Seeds at the top of the generator's range: the float rounding of 2^31 - 1 is 2^31.
    int64_t seed = 1;
    for (int i = 0; i < 100000; ++i) {
        const int drawn = QuestionDealer::DrawIndex(seed, 7);
        ASSERT_GE(drawn, 0);
        ASSERT_LT(drawn, 7);
    }
}
