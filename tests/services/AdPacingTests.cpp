// Interstitial pacing and the remote ad settings: the clock and the check counter against
// the stored thresholds, the first-ad and frequency rules, the skip flag and mustShow, and
// the remote values applied once per run.
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "platform/services/EventLog.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/QVAdsHandler.h"
#include "services/QVRemoteCfgs.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

using namespace Engine;
using QV::QVAdsEntity;

namespace {
// A network whose interstitial is ready or not, as the case says.
struct FakeNetwork : QVAdsEntity {
    bool ready = true;
    int shown = 0, requested = 0, bannersShown = 0, bannersHidden = 0;
    void RequestInterstitial() override { ++requested; }
    bool RequestRewardBasedVideo() override { return true; }
    // The count rises only when the network is ready, because && stops before the increment
    // otherwise. A shown ad makes the count non-zero, which returns true.
    bool ShowInterstitial(bool) override { return ready && ++shown; }
    bool ShowRewardBasedVideo(bool) override { return false; }
    bool IsInterstitialLoaded() override { return ready; }
    bool IsInterstitialShowing() override { return false; }
    bool IsRewardedVideoLoaded() override { return false; }
    void OnApplicationPause(bool) override {}
    bool ShowBanner() override { return ++bannersShown; }
    void HideBanner() override { ++bannersHidden; }
};

struct Facade {
    Runtime rt;
    FakeNetwork net;
    QVAdsHandler* ads = nullptr;
    // Ads are switched on first because they are off by default. The handler's list is then
    // replaced with the fake, so its counters see what the handler asks of a network.
    Facade() {
        QVGARemoteCfgs::SetAdOn(true);
        ads = QVAdsHandler::Instance();
        ads->m_adsList = {&net};
        Frames(60); // 1 s in: Start has reset the clock to now + 5
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Tick(1.0f / 60.0f);
    }
};
} // namespace

// Each case makes two calls, CanShowInterstitial and then ShowInterstitial, and both can move the
// counter. A refused pair leaves 0 + 1 + 1 = 2, a shown ad sets it back to 0, and the skip flag
// ends the second call before it counts, leaving 1.
TEST(AdPacing, TheClockTheCounterAndTheFlagsDecide) {
    struct Case {
        const char* name;
        bool firstAdShown;
        int elapsed;     // whole seconds since the clock was reset
        int priorChecks; // counter before the call
        int levels;      // the level threshold in force
        bool ready, ignore, mustShow;
        bool canShow; // CanShowInterstitial()
        bool shows;   // then ShowInterstitial(true, mustShow)
        int counterAfter;
    };
    // first ad after 10 s, later ones every 20 s; the level counters are out of reach
    // unless a case lowers them.
    const Case cases[] = {
        {"first ad, clock not out", false, 9, 0, 1000000, true, false, false, false, false, 2},
        {"first ad, clock out", false, 10, 0, 1000000, true, false, false, true, true, 0},
        {"later ad, first threshold no longer counts", true, 15, 0, 1000000, true, false, false, false, false,
         2},
        {"later ad, frequency out", true, 20, 0, 1000000, true, false, false, true, true, 0},
        {"counter reaches the level threshold", false, 0, 2, 3, true, false, false, true, true, 0},
        {"mustShow before the clock", false, 3, 0, 1000000, true, false, true, false, true, 0},
        {"skip flag beats mustShow", false, 30, 0, 1000000, true, true, true, true, false, 1},
        {"nothing ready", false, 30, 0, 1000000, false, false, true, false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Facade f;
        PlayerPrefs::SetInt(QVRemoteCfgs::FIRST_AD_SECONDS, 10);
        PlayerPrefs::SetInt(QVRemoteCfgs::AD_FREQUENCY_SECONDS, 20);
        // The level threshold goes to the key in force for this case, and the other key gets a
        // number out of reach. In the counter case two earlier checks plus this one make 3, which
        // meets the threshold of 3 with no time elapsed.
        PlayerPrefs::SetInt(c.firstAdShown ? QVRemoteCfgs::AD_FREQUENCY_LEVELS : QVRemoteCfgs::FIRST_AD_LEVEL,
                            c.levels);
        PlayerPrefs::SetInt(c.firstAdShown ? QVRemoteCfgs::FIRST_AD_LEVEL : QVRemoteCfgs::AD_FREQUENCY_LEVELS,
                            1000000);
        f.ads->m_firstAdShown = c.firstAdShown;
        // Sets the clock back instead of ticking through the seconds: 9 elapsed is short of the
        // first-ad limit of 10, and 10 meets it.
        f.ads->m_lastAdsTime = QVAdsHandler::GameSeconds() - c.elapsed;
        f.ads->m_adFequencyLevel = c.priorChecks;
        f.net.ready = c.ready;
        EXPECT_EQ(f.ads->CanShowInterstitial(), c.canShow);
        EXPECT_EQ(f.ads->m_adFequencyLevel, c.priorChecks + 1) << "every check counts";
        // Raised only after the plain check, so that check still answers true in the skip case and
        // the refusal comes from ShowInterstitial.
        f.ads->IgnoreInterstitial = c.ignore;
        EXPECT_EQ(f.ads->ShowInterstitial(true, c.mustShow), c.shows);
        EXPECT_FALSE(f.ads->IgnoreInterstitial) << "the skip flag is used up";
        EXPECT_EQ(f.ads->m_adFequencyLevel, c.counterAfter);
        EXPECT_EQ(f.net.shown, c.shows ? 1 : 0);
        if (c.shows) {
            EXPECT_TRUE(f.ads->m_firstAdShown);
            // Starting the clock 5 s in the future lengthens the wait: with a frequency of 20 s
            // the next ad is due 25 s after this one.
            EXPECT_EQ(f.ads->m_lastAdsTime, QVAdsHandler::GameSeconds() + 5) << "the clock restarts 5 s late";
        }
        if (!c.ready) {
            EXPECT_GE(f.net.requested, 1) << "a missing interstitial is asked for";
        }
    }
}

TEST(AdPacing, AdsSwitchedOffStopInterstitialsAndBannersButNotVideos) {
    Facade f;
    PlayerPrefs::SetInt(QVRemoteCfgs::FIRST_AD_SECONDS, 0);
    // One switch sets both the banner and the interstitial flags and leaves video alone. It also
    // acts at once on the networks in the list.
    QVGARemoteCfgs::SetAdOn(false);
    EXPECT_TRUE(f.ads->NoBanner && f.ads->NoInterstitial);
    EXPECT_FALSE(f.ads->NoVideo);
    EXPECT_EQ(f.net.bannersHidden, 1) << "switching off takes the banner down";
    EXPECT_FALSE(f.ads->CanShowInterstitial());
    EXPECT_EQ(f.ads->m_adFequencyLevel, 0) << "a switched-off check does not count";
    f.ads->ShowBanner();
    EXPECT_EQ(f.net.bannersShown, 0);
    QVGARemoteCfgs::SetAdOn(true);
    f.ads->ShowBanner();
    // Exactly one, so switching ads back on does not bring up a banner by itself; the caller has
    // to ask for it.
    EXPECT_EQ(f.net.bannersShown, 1);
    EXPECT_TRUE(f.ads->CanShowInterstitial());
}

TEST(RemoteAdSettings, BootCopiesTheStoredValuesAndTheRemoteOnesApplyOncePerRun) {
    struct Case {
        const char* name;
        const char* remote; // null: no remote.json
        bool adOn;
        int firstSeconds, freqSeconds;
    };
    // A missing key and an unreadable value differ: the first falls back to the default of 10, the
    // second keeps what was stored. "5s" counts as unreadable although it begins with a digit.
    const Case cases[] = {
        {"no remote file: the stored values stay", nullptr, false, 25, 35},
        {"remote values", R"({"config": {"ad_on": "1", "first_ad": "10", "freq_ad": "12"}})", true, 10, 12},
        {"missing keys take the defaults", R"({"config": {}})", false, 10, 10},
        {"numbers that do not parse keep the stored ones",
         R"({"config": {"ad_on": "1", "first_ad": "ten", "freq_ad": "5s"}})", true, 25, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Runtime rt;
        DataFolder::Set(dir.path());
        if (c.remote) TempDir::Write(dir / "remote.json", c.remote);
        // 25 and 35 differ from the default of 10 and from the remote numbers, so the result shows
        // which source was used.
        PlayerPrefs::SetInt(QVGARemoteCfgs::FIRST_AD, 25);
        PlayerPrefs::SetInt(QVGARemoteCfgs::FREQ_AD, 35);

        QVGARemoteCfgs::Init();
        // Init puts the level thresholds out of reach, which leaves the seconds to decide when an
        // ad is due.
        EXPECT_EQ(QVRemoteCfgs::GetFirstAdLevel(), 1000000);
        EXPECT_EQ(QVRemoteCfgs::GetAdFequencyLevels(), 1000000);
        EXPECT_EQ(QVRemoteCfgs::GetFirstAdSeconds(), 25);
        EXPECT_EQ(QVRemoteCfgs::GetAdFequencySeconds(), 35);
        EXPECT_TRUE(QVAdsHandler::Instance()->NoInterstitial) << "off until a remote value says on";

        QVGARemoteCfgs::UpdateConfigs();
        EXPECT_EQ(QVGARemoteCfgs::IsAdOn(), c.adOn);
        EXPECT_EQ(QVAdsHandler::Instance()->NoInterstitial, !c.adOn);
        EXPECT_EQ(QVRemoteCfgs::GetFirstAdSeconds(), c.firstSeconds);
        EXPECT_EQ(QVRemoteCfgs::GetAdFequencySeconds(), c.freqSeconds);
        // The flag is set only when there was a remote file to apply, even one with missing or
        // unreadable values.
        EXPECT_EQ(QVGARemoteCfgs::m_isUpdate.get(), c.remote != nullptr);

        // A second race start in the same run changes nothing.
        PlayerPrefs::SetInt(QVRemoteCfgs::FIRST_AD_SECONDS, 99);
        // 99 stands for a value changed after the first update. Applying the remote numbers again
        // would replace it with 10 in the case with valid values.
        QVGARemoteCfgs::UpdateConfigs();
        EXPECT_EQ(QVRemoteCfgs::GetFirstAdSeconds(), 99);
    }
}
