// The SDK helper's level and cash-card events, the social wrapper's level event, and the
// cash-card decision from the publisher's parameters and the install attribution.
#include "platform/runtime/Runtime.h"
#include "platform/services/EventLog.h"
#include "platform/services/SocialSdk.h"
#include "progress/UserData.h"
#include "services/FacebookHandler.h"
#include "services/QVOrvaneSDKHelper.h"
#include "services/QVOrvaneSDKPPHelper.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

using namespace Engine;

namespace {
// Each line of the events file as "sdk/name {fields}".
std::vector<std::string> Events(const TempDir& dir) {
    std::vector<std::string> out;
    std::istringstream in(TempDir::Read(dir / EventLog::kFileName));
    for (std::string line; std::getline(in, line);) {
        // The ordered parser keeps the fields as the log wrote them. The plain json type would
        // sort the keys, putting fb_level before value_to_sum, and the text comparison below would
        // fail.
        const auto j = nlohmann::ordered_json::parse(line);
        out.push_back(j["sdk"].get<std::string>() + "/" + j["name"].get<std::string>() + " " +
                      j["fields"].dump());
    }
    return out;
}
} // namespace

TEST(SdkEvents, LevelLabels) {
    struct Case {
        int level, round;
        const char* label;
    };
    // The level is padded to three digits and the round, counted from zero, is shown from one:
    // level 123 in round 2 reads 123-3. A fourth digit is kept, and a minus sign stands before the
    // padding.
    const Case cases[] = {
        {7, 0, "007-1"}, {123, 2, "123-3"}, {0, 0, "000-1"}, {1000, 0, "1000-1"}, {-7, 0, "-007-1"}};
    for (const Case& c : cases)
        EXPECT_EQ(QVOrvaneSDKHelper::LevelLabel(c.level, c.round), c.label);
}

TEST(SdkEvents, ARaceWritesItsLevelEventsInOrder) {
    TempDir dir;
    Runtime rt;
    // The folder is set before the first event goes out, since Events reads the log from there.
    DataFolder::Set(dir.path());
    QVOrvaneSDKHelper::LogStartLevel(7, 0);    // sent whether or not the SDK has started
    FacebookHandler::LogLevelEvent("7", true); // the social SDK has not started: dropped
    FacebookHandler::Init();
    ASSERT_TRUE(FacebookHandler::I && FacebookHandler::I->m_isInitialized);
    FacebookHandler::Init(); // a second start does nothing
    QVOrvaneSDKHelper::LogFinishLevel(7, 0);
    FacebookHandler::LogLevelEvent("7", true);
    QVOrvaneSDKHelper::LogFailLevel(8, 1);
    FacebookHandler::LogLevelEvent("8", false);
    QVOrvaneSDKHelper::LogPPCard(12.5f);
    // The list is compared whole, so a missing, extra or misplaced event fails. No social line
    // stands between the level start and activate_app, as the early call was dropped, and
    // activate_app comes once despite two starts.
    const std::vector<std::string> expected = {
        R"(publisher/LevelStart {"Level":"007-1"})",
        R"(social/activate_app {})",
        R"(publisher/LevelFinish {"Level":"007-1"})",
        R"(social/fb_mobile_level_achieved {"value_to_sum":"0","fb_level":"7","fb_success":"1"})",
        R"(publisher/LevelFail {"Level":"008-2"})",
        R"(social/fb_mobile_level_achieved {"value_to_sum":"0","fb_level":"8","fb_success":"0"})",
        R"(publisher/PPCard {"Value":"12.50"})",
    };
    EXPECT_EQ(Events(dir), expected);
}

TEST(CashCard, OnlyANonOrganicInstallWithATrueCardGetsTheCashFeatures) {
    using Map = SabloNS::StringMap;
    struct Case {
        const char* name;
        std::vector<Map> params; // parameter callbacks, then the attribution
        Map af;
        int expected; // 1 on, 0 off, -1 undecided (left as it was)
    };
    // A true card counts in each letter case tried here, but "yes" and "1" do not. An empty
    // attribution map means that callback is not made at all.
    const Case cases[] = {
        {"non-organic with a true card", {{{"ppcard", "True"}}}, {{"af_status", "Non-organic"}}, 1},
        {"organic with a true card", {{{"ppcard", "TRUE"}}}, {{"af_status", "Organic"}}, 0},
        {"lower-case organic", {{{"ppcard", "true"}}}, {{"af_status", "organic"}}, 0},
        {"a card that is not plainly true waits",
         {{{"ppcard", "yes"}}, {{"ppcard", "1"}}},
         {{"af_status", "x"}},
         -1},
        {"no attribution yet waits", {{{"ppcard", "true"}}}, {}, -1},
    };
    struct Who {
        const char* name;
        void (*params)(const Map&);
        void (*af)(const Map&);
    };
    const Who whom[] = {
        {"SabloTestManager", &SabloTestManager::OnIngameParams, &SabloTestManager::OnAFData},
        {"QVOrvaneSDKPPHelper", &QVOrvaneSDKPPHelper::OnIngameParams, &QVOrvaneSDKPPHelper::OnAFData},
    };
    for (const Who& w : whom) {
        for (const Case& c : cases) {
            // Both starting values are needed to tell undecided from off: after an off start the
            // two look the same, while after an on start undecided stays on and 0 turns it off.
            for (bool before : {false, true}) { // what the store recorded last
                SCOPED_TRACE(std::string(w.name) + ": " + c.name + (before ? ", was on" : ", was off"));
                // Each run expects no card or attribution left from the one before. Otherwise the
                // row without an attribution could be decided by an earlier row's.
                Runtime rt;
                UserData::SetShowPaypal(before);
                for (const Map& p : c.params)
                    w.params(p);
                EXPECT_EQ(UserData::ShouldShowPaypal(), before) << "nothing before the attribution";
                if (!c.af.empty()) w.af(c.af);
                EXPECT_EQ(UserData::ShouldShowPaypal(), c.expected == -1 ? before : c.expected == 1);
            }
        }
    }
    // The last run starts with the flag on and leaves it undecided, so without this it would still
    // be on for the tests that follow.
    UserData::SetShowPaypal(false);
}

TEST(CashCard, TheHelpersObjectListensFromStartUpAndRemoteJsonDecides) {
    TempDir dir;
    Runtime rt;
    DataFolder::Set(dir.path());
    // Card and attribution both come from this file, so it is written before the helper is asked
    // for; the test calls no callback by hand.
    TempDir::Write(dir / "remote.json",
                   R"({"ingame_params": {"ppcard": "true"}, "attribution": {"af_status": "Non-organic"}})");
    UserData::SetShowPaypal(false);
    ASSERT_NE(QVOrvaneSDKHelper::Instance(), nullptr);
    // Three frames are the time allowed for both parts to reach the listener and settle the flag.
    for (int i = 0; i < 3; ++i)
        rt.Tick(1.0f / 60.0f);
    EXPECT_TRUE(UserData::ShouldShowPaypal());
    EXPECT_EQ(QVAppsFlyer::user.get(), QVAppsFlyer::User::NonOrganic);
    EXPECT_TRUE(QVAppsFlyer::IsInitialized.get());
    UserData::SetShowPaypal(false);
}
