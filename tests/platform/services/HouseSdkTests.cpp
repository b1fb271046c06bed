// The local publisher SDK: which adverts it offers under each ads setting, the order of its
// callbacks (always a frame later, never inside the call), and the parameters it hands on
// from remote.json.
#include "platform/runtime/Runtime.h"
#include "platform/services/AdsMode.h"
#include "platform/services/EventLog.h"
#include "platform/services/HouseSdk.h"
#include "platform/services/RemoteSettings.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace SabloNS;
using Engine::AdsMode;
using Engine::AdsSettings;

namespace {
// A screen that accepts every card and lets the test play the player's part.
struct FakeScreen : HouseAdPresenter {
    // Present raises up, but nothing here lowers it: a test clears it by hand to stand for the
    // card leaving the screen.
    bool up = false, banner = false;
    std::vector<std::string> cards; // kind:placement:seconds
    bool Present(HouseAdKind kind, const std::string& entry, float seconds) override {
        // A second card is refused while one is up, and the refused card is not recorded.
        if (up) return false;
        up = true;
        // Seconds are cut to a whole number to keep the text simple: a 5 s video at Earnedx3Coins
        // becomes "video:Earnedx3Coins:5".
        cards.push_back(std::string(kind == HouseAdKind::RewardedVideo ? "video:" : "inter:") + entry + ":" +
                        std::to_string(static_cast<int>(seconds)));
        return true;
    }
    bool IsPresenting() const override { return up; }
    void ShowBanner(BannerADPosition) override { banner = true; }
    void HideBanner() override { banner = false; }
};

// Records every callback as "name:placement".
struct Recorder : RewardedVideoListener, InterstitialAdListener {
    // Both listeners write to this one list, so a comparison checks the order of callbacks as well
    // as their presence.
    std::vector<std::string> said;
    void onRewardedVideoStarted(const std::string& e) override { said.push_back("started:" + e); }
    void onRewardedVideoPlaybackError(const std::string& e, int, const std::string&) override {
        said.push_back("error:" + e);
    }
    void onRewardedVideoClicked(const std::string& e) override { said.push_back("clicked:" + e); }
    void onRewardedVideoClosed(const std::string& e) override { said.push_back("closed:" + e); }
    void onRewardedVideoCompleted(const std::string& e) override { said.push_back("completed:" + e); }
    void onInterstitialShown(const std::string& e) override { said.push_back("shown:" + e); }
    // The extra letter keeps an interstitial click apart from a video click at the same placement.
    void onInterstitialClicked(const std::string& e) override { said.push_back("iclicked:" + e); }
    void onInterstitialDismissed(const std::string& e) override { said.push_back("dismissed:" + e); }
};

// Brings the SDK to the point where adverts can be asked for: mode set, screen and listeners
// attached, init answered. The runtime is the first member, so it exists before Current() is
// called for the sdk member.
struct HouseFixture {
    Engine::Runtime rt;
    FakeScreen screen;
    Recorder rec;
    HouseSdk* sdk = HouseSdk::Current();
    HouseFixture(AdsMode mode) {
        AdsSettings::SetMode(mode);
        sdk->SetPresenter(&screen);
        sdk->setRewardedVideoListener(&rec);
        sdk->setInterstitialAdListener(&rec);
        bool ok = false;
        // The success callback refers to the local ok, which works because the Tick below delivers
        // it before the constructor returns.
        sdk->init([&] { ok = true; }, [](const SabloError&) {});
        EXPECT_FALSE(ok) << "the answer comes with the next frame";
        rt.Tick(1.0f / 60.0f);
        EXPECT_TRUE(ok);
    }
    // Callbacks wait for a tick, so a test calls this after an action and before looking at what
    // was said.
    void Frame() { rt.Tick(1.0f / 60.0f); }
};
using Said = std::vector<std::string>;
} // namespace

// Plays one video per row. The test takes the screen's part: the SDK puts the card up, and the
// test reports back through OnAdCompleted and OnAdClosed. When watched, the first frame brings
// "started" and the second brings "completed" and "closed"; when skipped, "completed" is left out.
TEST(HouseSdk, CallbacksFollowTheVideoThePlayerWatchedSkippedOrCouldNotPlay) {
    struct Case {
        const char* name;
        AdsMode mode;
        // Not consulted in the failing row, where no card goes up that could be watched.
        bool watchToEnd; // else skipped
        Said expected;
    };
    const Case cases[] = {
        {"watched",
         AdsMode::House,
         true,
         {"started:Earnedx3Coins", "completed:Earnedx3Coins", "closed:Earnedx3Coins"}},
        {"skipped", AdsMode::House, false, {"started:Earnedx3Coins", "closed:Earnedx3Coins"}},
        {"failing", AdsMode::Fail, true, {"error:Earnedx3Coins"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HouseFixture f(c.mode);
        // The failing mode also claims to have a video, so callers go down the show path and meet
        // the error there.
        ASSERT_TRUE(f.sdk->hasRewardedVideo("Earnedx3Coins"));
        f.sdk->showRewardVideoAd("Earnedx3Coins");
        EXPECT_TRUE(f.rec.said.empty()) << "nothing is said inside the show call";
        f.Frame();
        if (c.mode == AdsMode::House) {
            EXPECT_EQ(f.screen.cards, Said{"video:Earnedx3Coins:5"});
            EXPECT_FALSE(f.sdk->hasRewardedVideo("Earnedx3Coins")) << "one card at a time";
            // Completion is reported before the close, and the listener must hear them in that
            // order, so a reward can be given before the game resumes.
            if (c.watchToEnd) f.sdk->OnAdCompleted(HouseAdKind::RewardedVideo, "Earnedx3Coins");
            // The card is taken down before its close is reported, since the fake screen does not
            // do so itself.
            f.screen.up = false;
            f.sdk->OnAdClosed(HouseAdKind::RewardedVideo, "Earnedx3Coins");
            // The reports above are queued like the first callback, so they need a frame of their
            // own.
            f.Frame();
        } else {
            EXPECT_TRUE(f.screen.cards.empty()) << "a failing video never reaches the screen";
        }
        EXPECT_EQ(f.rec.said, c.expected);
    }
}

TEST(HouseSdk, InterstitialsShowAndDismissUnlessTheSettingSaysOtherwise) {
    {
        HouseFixture f(AdsMode::House);
        ASSERT_TRUE(f.sdk->hasInterstitial("Win"));
        f.sdk->showInterstitialAd("Win");
        f.Frame();
        // Interstitials run for 3 seconds where the rewarded video above ran for 5.
        EXPECT_EQ(f.screen.cards, Said{"inter:Win:3"});
        f.screen.up = false;
        f.sdk->OnAdCompleted(HouseAdKind::Interstitial, "Win"); // a countdown that ran out says nothing
        f.sdk->OnAdClosed(HouseAdKind::Interstitial, "Win");
        f.Frame();
        EXPECT_EQ(f.rec.said, (Said{"shown:Win", "dismissed:Win"}));
        EXPECT_EQ(f.sdk->AdsShown(), 1);
    }
    {
        HouseFixture f(AdsMode::Fail);
        // As with videos, the failing mode still offers the advert. Here the failure is silent: no
        // card, and no callback for a caller to wait on.
        EXPECT_TRUE(f.sdk->hasInterstitial("Win"));
        f.sdk->showInterstitialAd("Win");
        f.Frame();
        EXPECT_TRUE(f.screen.cards.empty());
        EXPECT_TRUE(f.rec.said.empty()) << "a failing interstitial never reports itself shown";
    }
}

TEST(HouseSdk, NothingIsReadyWhenTheSettingIsNeverOrBeforeInitOrWithoutAScreen) {
    {
        HouseFixture f(AdsMode::Never);
        EXPECT_FALSE(f.sdk->hasRewardedVideo("x"));
        EXPECT_FALSE(f.sdk->hasInterstitial("x"));
        // The Never setting covers banners too, so the call leaves the screen untouched.
        f.sdk->showBanner(BannerADPosition::bottomCenter);
        EXPECT_FALSE(f.screen.banner);
        f.sdk->showRewardVideoAd("x"); // asked anyway: it fails rather than hang
        f.Frame();
        EXPECT_EQ(f.rec.said, Said{"error:x"});
    }
    {
        // HouseFixture is not used here because it finishes init in its constructor, and this
        // block needs to look at the SDK before that.
        Engine::Runtime rt;
        AdsSettings::SetMode(AdsMode::House);
        FakeScreen screen;
        HouseSdk* sdk = HouseSdk::Current();
        sdk->SetPresenter(&screen);
        EXPECT_FALSE(sdk->hasRewardedVideo("x")) << "before init";
        // Both callbacks are left empty, which init accepts. The tick below is still needed before
        // adverts are on offer.
        sdk->init({}, {});
        rt.Tick(0.02f);
        EXPECT_TRUE(sdk->hasRewardedVideo("x"));
        sdk->showBanner(BannerADPosition::bottomCenter);
        EXPECT_TRUE(screen.banner && sdk->IsBannerShowing());
        sdk->dismissBanner();
        EXPECT_FALSE(screen.banner);
        // Init stays done, but taking the screen away withdraws the offer at once, without a tick.
        sdk->SetPresenter(nullptr);
        EXPECT_FALSE(sdk->hasRewardedVideo("x")) << "no screen to show it on";
    }
    EXPECT_EQ(AdsSettings::Parse("fail"), AdsMode::Fail);
    // An unknown word gives no value rather than a default mode, so the caller can tell a typing
    // mistake from a real choice.
    EXPECT_EQ(AdsSettings::Parse("sometimes"), std::nullopt);
}

TEST(HouseSdk, ServerParametersAndAttributionComeFromRemoteJsonAndCustomEventsGoToTheFile) {
    TempDir dir;
    Engine::Runtime rt;
    Engine::DataFolder::Set(dir.path());
    // The file is in place before the listeners are set, so the next frame has both sections to
    // deliver.
    TempDir::Write(dir / "remote.json",
                   R"({"ingame_params": {"ppcard": true}, "attribution": {"af_status": "Non-organic"}})");
    SabloSdk& sdk = SabloSdk::getInstance();
    StringMap params, af;
    sdk.setIngameParamsUpdatedListener([&](const StringMap& m) { params = m; });
    sdk.setAFDataUpdatedListener([&](const StringMap& m) { af = m; });
    // Setting a listener does not call it on the spot; the parameters arrive with the tick below,
    // like the other callbacks.
    EXPECT_TRUE(params.empty());
    rt.Tick(0.02f);
    // Listeners receive text only, so the JSON value true arrives as the string "true".
    EXPECT_EQ(params, (StringMap{{"ppcard", "true"}}));
    EXPECT_EQ(af, (StringMap{{"af_status", "Non-organic"}}));

    sdk.logCustomEvent("LevelStart", {{"Level", "007-1"}});
    // No tick comes between the call and the read: a custom event is written at once, unlike the
    // callbacks.
    const std::string lines = TempDir::Read(dir / "events.jsonl");
    // A search for part of the line is used because the clock fields after it change with each
    // run.
    EXPECT_NE(lines.find(R"("sdk":"publisher","name":"LevelStart","fields":{"Level":"007-1"})"),
              std::string::npos)
        << lines;
}
