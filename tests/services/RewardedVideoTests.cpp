// Rewarded videos end to end: a page asks the game manager, the facade and the publisher
// adapter start a house video, the sponsor card counts down and is closed by its buttons,
// and the page's callback learns the outcome once, a moment after the card went away.
#include "content/ui/AdOverlay.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Time.h"
#include "platform/services/AdsMode.h"
#include "platform/services/HouseSdk.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "services/GameManager.h"
#include "services/QVAdsHandler.h"
#include "services/QVOrvaneAdsHandler.h"
#include "services/QVRemoteCfgs.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace Engine;
using Content::AdOverlay;
using QV::VIDEO_AD_STATUS;
using Place = GameManager::VideoPlace;

namespace {
constexpr float kStep = 1.0f / 60.0f;

struct Game {
    // Declared first, so it exists before the constructor builds any object and is destroyed after
    // the other members.
    Runtime rt;
    GameManager* gm = nullptr;
    AdOverlay* overlay = nullptr;
    std::vector<bool> results;
    std::vector<float> resultTimes;

    // The mode and the video length are set before any object is created, so nothing starts under
    // other settings.
    explicit Game(AdsMode mode) {
        AdsSettings::SetMode(mode);
        PlayerPrefs::SetFloat(AdsSettings::kVideoSecondsKey, 1.0f);
        {
            BuildScope scope;
            GameObject* root = GameObject::Create("UIRoot");
            Content::BuildAdOverlay(*root);
            gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        }
        overlay = AdOverlay::I.Get();
        QVGARemoteCfgs::Init();
        (void)QVAdsHandler::Instance();
        Frames(3); // the SDK answers its start, the helper listens
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Tick(kStep);
    }
    // Notes the time beside the outcome, so a test can check how often and how long after the end
    // the page was told. The callback keeps a pointer to this Game, which must outlive it.
    GameManager::OnRewaredCallBack Callback() {
        return [this](bool ok) {
            results.push_back(ok);
            resultTimes.push_back(Time::unscaledTime());
        };
    }
    void Press(const char* name) {
        // The names are compared as text, and any name other than the skip button's stands for the
        // close button.
        Button* b = name == std::string(AdOverlay::SKIP_BUTTON) ? overlay->m_skipButton.Get()
                                                                : overlay->m_closeButton.Get();
        // A failed assertion leaves only this function; the calling test carries on.
        ASSERT_TRUE(b && b->gameObject()->activeInHierarchy()) << name << " is not on screen";
        b->onClick.Invoke();
    }
};
} // namespace

TEST(RewardedVideo, TheOutcomeReachesThePageOnceAfterTheCardCloses) {
    struct Case {
        const char* name;
        AdsMode mode;
        bool waitForCountdown; // then close, else skip at once
        bool success;
    };
    const Case cases[] = {
        {"watched to the end, then closed", AdsMode::House, true, true},
        {"skipped during the countdown", AdsMode::House, false, false},
        {"playback fails", AdsMode::Fail, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g(c.mode);
        QVAdsHandler* ads = QVAdsHandler::Instance();
        ASSERT_TRUE(ads->IsRewardBasedVideoLoaded());
        ASSERT_TRUE(g.gm->ShowVideoAds(Place::Earnedx3Coins, -1, g.Callback()));
        EXPECT_EQ(ads->m_videoResult, VIDEO_AD_STATUS::WAITTING);
        EXPECT_TRUE(ads->m_showingVideoAdd && g.gm->m_waittingForVideo);
        EXPECT_EQ(g.gm->m_videoAdsPosition, static_cast<int>(Place::Earnedx3Coins));
        // The request is accepted at once, but the card is given a frame to appear.
        g.Frames(1);

        // When playback fails there is no card to close, so the delay is measured from here; the
        // other cases move this time to the press of the button.
        float endedAt = Time::unscaledTime();
        if (c.mode == AdsMode::House) {
            ASSERT_TRUE(g.overlay->IsPresenting());
            EXPECT_EQ(g.overlay->Placement(), "Earnedx3Coins") << "the placement is the place's name";
            if (c.waitForCountdown) {
                // Seventy frames are about 1.17 s, just over the length set in the constructor.
                g.Frames(70); // the 1 s countdown runs out
                EXPECT_FALSE(g.overlay->IsCounting());
                // Success is recorded when the countdown ends, but the finished flag waits for the
                // card to close. The callback needs that second step, so the results are still
                // empty here.
                EXPECT_EQ(ads->m_videoResult, VIDEO_AD_STATUS::SUCCESS);
                EXPECT_FALSE(ads->m_showVideoAddFinished) << "completed but still on screen";
                EXPECT_TRUE(g.results.empty());
                g.Press(AdOverlay::CLOSE_BUTTON);
            } else {
                g.Press(AdOverlay::SKIP_BUTTON);
            }
            endedAt = Time::unscaledTime();
            EXPECT_FALSE(g.overlay->IsPresenting());
        }
        // A full second, ten times the expected delay, so a second delivery would be caught as
        // well.
        g.Frames(60);
        ASSERT_EQ(g.results, std::vector<bool>{c.success}) << "delivered exactly once";
        // The delay is 0.1 s, with a little slack for float rounding. The upper limit allows three
        // more frames, which makes 0.15 s.
        EXPECT_GE(g.resultTimes[0] - endedAt, 0.1f - 1e-4f);
        EXPECT_LE(g.resultTimes[0] - endedAt, 0.1f + 3 * kStep) << "and promptly";
        EXPECT_FALSE(g.gm->m_waittingForVideo);
        EXPECT_EQ(g.gm->m_videoAdsPosition, -1);
        EXPECT_EQ(ads->m_videoResult, VIDEO_AD_STATUS::INVALID);
        EXPECT_FALSE(ads->m_showingVideoAdd || ads->m_showVideoAddFinished);
        EXPECT_TRUE(ads->IsRewardBasedVideoLoaded() == (c.mode != AdsMode::Never))
            << "ready for the next one";
    }
}

TEST(RewardedVideo, WithNoVideoReadyTheRequestIsRefusedAndTheLastCallbackWaits) {
    Game g(AdsMode::Never);
    EXPECT_FALSE(QVAdsHandler::Instance()->IsRewardBasedVideoLoaded());
    int first = 0, second = 0;
    // A refused request still leaves its callback and its place name behind, and the next request
    // replaces both. That is why the later OnRewared reaches the second callback and not the
    // first.
    EXPECT_FALSE(g.gm->ShowVideoAds(Place::ReplayRound, -1, [&](bool) { ++first; }));
    EXPECT_FALSE(g.gm->ShowVideoAds(Place::SkipQuestion, -1, [&](bool) { ++second; }));
    g.Frames(30);
    EXPECT_EQ(first + second, 0) << "a refused request calls nobody";
    EXPECT_FALSE(g.gm->m_waittingForVideo);
    EXPECT_EQ(QVAdsHandler::RewardedVideoName.get(), "SkipQuestion");
    g.gm->OnRewared(true); // whatever ends next reaches only the latest callback
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(RewardedVideo, ASuccessIsNeverUndoneAndTheEndIsRecordedOnce) {
    using R = VIDEO_AD_STATUS;
    struct Step {
        bool success, finished;
    };
    struct Case {
        const char* name;
        std::vector<Step> reports;
        R result;
        bool finished;
    };
    // Each report is {success, finished}. Closing after completion reports success as false, yet
    // the result stays SUCCESS; an error after a close leaves FAILED in place and does not clear
    // the finished flag.
    const Case cases[] = {
        {"completed, then closed", {{true, false}, {false, true}}, R::SUCCESS, true},
        {"completed only", {{true, false}}, R::SUCCESS, false},
        {"closed early", {{false, true}}, R::FAILED, true},
        {"error after a close", {{false, true}, {false, false}}, R::FAILED, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        QVAdsHandler* ads = QVAdsHandler::Instance();
        // Set by hand, as if a video had just been started, so the reports can be fed in without
        // any playback.
        ads->m_videoResult = R::WAITTING;
        for (const Step& s : c.reports)
            ads->OnQVVideoResult(s.success, s.finished);
        EXPECT_EQ(ads->m_videoResult, c.result);
        EXPECT_EQ(ads->m_showVideoAddFinished, c.finished);
    }
}

TEST(HouseInterstitial, ShowsOnTheCardAndReportsItselfUntilClosed) {
    Game g(AdsMode::House);
    QVAdsHandler* ads = QVAdsHandler::Instance();
    QVGARemoteCfgs::SetAdOn(true);
    QVOrvaneAdsHandler* orvane = QVOrvaneAdsHandler::Existing();
    ASSERT_NE(orvane, nullptr);
    EXPECT_EQ(orvane->INTERSTITIAL_ID, "default");
    // Must be set before the call that shows the ad, because the card takes its placement from
    // this name.
    QVAdsHandler::InterstitialName = std::string("Lose");
    ASSERT_TRUE(ads->ShowInterstitial(true, true));
    EXPECT_TRUE(ads->IsInterstitialShowing());
    // The card and the shown flag are checked after a frame, whereas the handler counts the ad as
    // showing at once.
    g.Frames(1);
    EXPECT_TRUE(QVOrvaneAdsHandler::InterstitialShown.get());
    EXPECT_EQ(g.overlay->Placement(), "Lose");
    EXPECT_EQ(g.overlay->Kind(), SabloNS::HouseAdKind::Interstitial);
    g.Press(AdOverlay::SKIP_BUTTON);
    g.Frames(1);
    EXPECT_FALSE(ads->IsInterstitialShowing());
    // The adapter's status stays at Shown after the card is closed, so the handler's
    // IsInterstitialShowing() is the one that tells whether the ad is still up.
    EXPECT_EQ(orvane->m_interstitialStatus, QV::AdStatus::Shown);

    ads->ShowBanner();
    EXPECT_TRUE(g.overlay->m_banner->activeSelf());
    // Switching ads off hides a banner that is already up, with no frame needed in between.
    QVGARemoteCfgs::SetAdOn(false);
    EXPECT_FALSE(g.overlay->m_banner->activeSelf());
}
