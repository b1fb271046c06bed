// The events file and remote.json: one JSON line per analytics, social and publisher event
// in the order they happened, and remote settings that are present, absent or broken.
#include "platform/runtime/Runtime.h"
#include "platform/services/Analytics.h"
#include "platform/services/EventLog.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/SocialSdk.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SettingsStore.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

using namespace Engine;

namespace {
// Sends events through the analytics and social calls, then reads the file back from disk to see
// what was really written. A typical test makes a Runtime, points the data folder at a TempDir,
// makes its calls and hands events.jsonl to Lines, which parses one JSON value per line and throws
// on a broken one. The ordered JSON type keeps keys as they stood in the file, so dump() can check
// their order. Remote settings go the other way: remote.json is written first, then asked for
// values while stderr is captured.
std::vector<nlohmann::ordered_json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> out;
    std::istringstream in(TempDir::Read(file));
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::ordered_json::parse(line));
    return out;
}
} // namespace

TEST(EventLog, EachEventIsOneLineWithItsFieldsInOrderAndBothClocks) {
    TempDir dir;
    Runtime rt;
    DataFolder::Set(dir.path());
    for (int i = 0; i < 30; ++i)
        rt.Tick(0.05f); // 1.5 s of game time
    GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, "Level-007", "Round-1");
    GameAnalytics::NewDesignEvent("Game_CR_Quiz");
    SocialSdk::LogAppEvent("fb_mobile_level_achieved", 0, {{"fb_level", "7"}}); // before init: dropped
    SocialSdk::Init({});
    SocialSdk::LogAppEvent("fb_mobile_level_achieved", 0, {{"fb_level", "7"}, {"fb_success", "1"}});
    GameAnalytics::NewProgressionEvent(GAProgressionStatus::Fail, "Level-007");

    const auto lines = Lines(dir / "events.jsonl");
    // Five events are sent and four are kept: the one before Init is dropped, and Init adds no
    // line of its own.
    ASSERT_EQ(lines.size(), 4u);
    // The two clock values vary from run to run, so they are spliced in from the parsed line; the
    // names, order and nesting around them are compared exactly.
    EXPECT_EQ(lines[0].dump(), R"({"sdk":"analytics","name":"progression","fields":{"status":"start",)"
                               R"("progression01":"Level-007","progression02":"Round-1"},"game_time":)" +
                                   lines[0]["game_time"].dump() + R"(,"wall_time":)" +
                                   lines[0]["wall_time"].dump() + "}")
        << "keys and fields in a fixed order";
    // The margin is a little over one 0.05 s tick, so a clock one frame off still passes.
    EXPECT_NEAR(lines[0]["game_time"].get<double>(), 1.5, 0.06);
    EXPECT_EQ(lines[0]["wall_time"].get<std::string>().back(), 'Z');
    EXPECT_EQ(lines[1]["fields"]["event_id"], "Game_CR_Quiz");
    EXPECT_EQ(lines[2]["sdk"], "social");
    // The sum argument comes first and as text, so 0 is written as "0" ahead of the caller's own
    // fields.
    EXPECT_EQ(lines[2]["fields"].dump(), R"({"value_to_sum":"0","fb_level":"7","fb_success":"1"})");
    // The second progression part was not given, so its key is absent rather than present with an
    // empty value.
    EXPECT_EQ(lines[3]["fields"].dump(), R"({"status":"fail","progression01":"Level-007"})");
}

// The file stays open between events, but follows the folder and comes back when deleted.
TEST(EventLog, AFileDeletedOrAFolderChangedMidRunIsWrittenAnew) {
    TempDir a, b;
    Runtime rt;
    DataFolder::Set(a.path());
    GameAnalytics::NewDesignEvent("one");
    // Deleting the file while the log may still hold it open is the point: on POSIX, writes to the
    // old handle would vanish with it. File a must therefore hold "two" alone.
    std::filesystem::remove(a / "events.jsonl");
    GameAnalytics::NewDesignEvent("two");
    DataFolder::Set(b.path());
    GameAnalytics::NewDesignEvent("three");
    const auto inA = Lines(a / "events.jsonl"), inB = Lines(b / "events.jsonl");
    ASSERT_EQ(inA.size(), 1u);
    EXPECT_EQ(inA[0]["fields"]["event_id"], "two");
    ASSERT_EQ(inB.size(), 1u);
    EXPECT_EQ(inB[0]["fields"]["event_id"], "three");
}

TEST(EventLog, TheDataFolderIsTheSettingsStoresUnlessSetAndNothingIsWrittenWithoutOne) {
    TempDir dir;
    {
        Runtime rt; // an in-memory store and no folder: nowhere to write
        EXPECT_TRUE(EventLog::Path().empty());
        GameAnalytics::NewDesignEvent("x");
        // The event is counted although no line could be written.
        EXPECT_EQ(EventLog::Count(), 1);
    }
    {
        Runtime rt;
        PlayerPrefs::OpenFolder(dir.path());
        EXPECT_EQ(EventLog::Path(), dir / "events.jsonl");
        GameAnalytics::NewDesignEvent("y");
        EXPECT_EQ(Lines(dir / "events.jsonl").size(), 1u);
    }
}

TEST(RemoteSettings, PresentAbsentOrMalformed) {
    struct Case {
        const char* name;
        const char* file; // null: no file
        bool ready;
        std::string adOn;
        bool complains;
    };
    // Only the last two rows complain. A file without a config section is valid JSON and merely
    // not ready, while an array parses but cannot hold sections.
    const Case cases[] = {
        {"absent", nullptr, false, "0", false},
        {"present", R"({"config": {"ad_on": 1, "first_ad": "12"}})", true, "1", false},
        {"no config section", R"({"ingame_params": {"ppcard": "true"}})", false, "0", false},
        {"malformed", R"({"config": {"ad_on": "1",)", false, "0", true},
        {"not an object", R"(["ad_on"])", false, "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Runtime rt;
        DataFolder::Set(dir.path());
        if (c.file) TempDir::Write(dir / "remote.json", c.file);
        // Capturing starts before the first question about remote.json, so a complaint made while
        // it is loaded is not missed.
        testing::internal::CaptureStderr();
        EXPECT_EQ(GameAnalytics::IsRemoteConfigsReady(), c.ready);
        EXPECT_EQ(GameAnalytics::GetRemoteConfigsValueAsString("ad_on", "0"), c.adOn);
        (void)RemoteSettings::IngameParams();
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.complains) {
            EXPECT_NE(err.find("remote.json"), std::string::npos);
            // First and last position agree only when the name occurs once, so three questions
            // about one broken file give one report.
            EXPECT_EQ(err.find("remote.json"), err.rfind("remote.json")) << "reported once: " << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
}
