// The race controller's events in the events file, for a won, a lost and a second-place race:
// start, then complete or fail with the level labels, the publisher's event and the social one.
#include "RaceFixture.h"

#include "platform/services/EventLog.h"
#include "tests/TempDir.h"
#include "ui/UIHandler.h"
#include "ui/UILose.h"
#include "ui/UIWin.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// Points the data folder at a temporary directory before the test body boots the game, so the
// events read back come from this test alone. The directory is a member and therefore outlives
// TearDown, which resets the folder first.
class LevelEvents : public RaceFixture {
protected:
    TempDir dir;
    void SetUp() override { Engine::DataFolder::Set(dir.path()); }
    void TearDown() override { Engine::DataFolder::Set({}); }

    // "sdk/name fields" for each event of the level (start-up events left out).
    std::vector<std::string> LevelLines() const {
        std::vector<std::string> out;
        std::ifstream in(dir.path() / "events.jsonl");
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line);
            const std::string name = j["name"];
            if (name == "initialize" || name == "activate_app") continue;
            // dump() writes compact JSON with its keys in alphabetical order, so the expected
            // strings must list their fields that way.
            out.push_back(j["sdk"].get<std::string>() + "/" + name + " " + j["fields"].dump());
        }
        return out;
    }

    // Hands out the finish places: the player takes `playerRank`, the opponents the others.
    void Finish(int playerRank) {
        // A fatal assertion in here leaves this helper but not the calling test, which carries on
        // to its own checks.
        StartRace();
        LevelEntity* level = Level();
        // Ranks count from zero. With playerRank 1 and four qualifying places there are four
        // finishers, and opponents 0, 1 and 2 take ranks 0, 2 and 3. The assertion below keeps the
        // opponent index within the field.
        const int finishers = std::max(playerRank + 1, Lm()->m_topToWin);
        ASSERT_LE(finishers, level->GetCharacterCount());
        P()->SetFinishRank(playerRank, 0.0f);
        int opp = 0;
        for (int rank = 0; rank < finishers; ++rank)
            if (rank != playerRank) level->GetOppCharacterByIndex(opp++)->SetFinishRank(rank, 0.0f);
        Lm()->EndGame();
        ASSERT_TRUE(RunUntil([this] { return Lm()->m_result != LevelManager::Result::None; }, 3.0f));
    }
};

TEST_F(LevelEvents, AWonRaceCompletesItsLevelAndALostOneFailsIt) {
    // The stored round is zero-based, so round 1 is reported as Round-2 and 007-2. The level is
    // padded to three digits there but stays a plain 7 in the social event.
    Boot(7, 1);
    Finish(0);
    EXPECT_TRUE(UIHandler::I->IsMenuEnabled<UIWin>());
    const std::vector<std::string> won = {
        R"(analytics/progression {"progression01":"Level-007","progression02":"Round-2","status":"start"})",
        R"(publisher/LevelStart {"Level":"007-2"})",
        R"(analytics/progression {"progression01":"Level-007","progression02":"Round-2","status":"complete"})",
        R"(publisher/LevelFinish {"Level":"007-2"})",
        R"(social/fb_mobile_level_achieved {"fb_level":"7","fb_success":"1","value_to_sum":"0"})",
    };
    EXPECT_EQ(LevelLines(), won);

    NextRace();
    // The last rank makes every runner a finisher, so the player ends behind all the opponents.
    const int lastPlace = Level()->GetCharacterCount() - 1;
    Finish(lastPlace);
    EXPECT_TRUE(UIHandler::I->IsMenuEnabled<UILose>());
    // The file keeps growing across races, so the second check expects the won race's lines first,
    // then the new ones under Round-3, since the win moved the round on.
    std::vector<std::string> both = won;
    for (const char* line :
         {R"(analytics/progression {"progression01":"Level-007","progression02":"Round-3","status":"start"})",
          R"(publisher/LevelStart {"Level":"007-3"})",
          R"(analytics/progression {"progression01":"Level-007","progression02":"Round-3","status":"fail"})",
          R"(publisher/LevelFail {"Level":"007-3"})",
          R"(social/fb_mobile_level_achieved {"fb_level":"7","fb_success":"0","value_to_sum":"0"})"})
        both.push_back(line);
    EXPECT_EQ(LevelLines(), both);
}

TEST_F(LevelEvents, SecondPlaceQualifiesYetIsReportedAsAFailedLevel) {
    // The first round of a four-round tournament lets four runners through.
    Boot(3, 0);
    Frames(2);
    // Second place is rank 1, which qualifies only when at least two runners go through.
    ASSERT_GE(Lm()->m_topToWin, 2);
    Finish(1);
    EXPECT_EQ(Lm()->m_result, LevelManager::Result::Won);
    EXPECT_TRUE(UIHandler::I->IsMenuEnabled<UIWin>());
    EXPECT_EQ(UserData::GetLastRound(), 1) << "the round is won";
    const std::vector<std::string> lines = LevelLines();
    // Two start events come first, leaving the outcome at indexes 2 to 4. The rfind from position
    // 0 below is a starts-with test.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[2].find(R"("status":"fail")"), std::string::npos) << lines[2];
    EXPECT_EQ(lines[3].rfind("publisher/LevelFail", 0), 0u) << lines[3];
    EXPECT_NE(lines[4].find(R"("fb_success":"0")"), std::string::npos) << lines[4];
}

} // namespace
