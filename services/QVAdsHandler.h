#pragma once
// The ad facade: the one place the game asks for adverts. It keeps the registered network
// adapters, paces interstitials by a clock and a check counter (thresholds in the settings
// store, overwritten by the remote configuration) and records the outcome of the current
// rewarded video for the game manager.
#include "platform/runtime/RuntimeLocal.h"
#include "qv/Singleton.h"
#include "services/QVAdsEntity.h"

#include <string>
#include <vector>

namespace QV {

class QVAdsHandler : public Singleton<QVAdsHandler> {
public:
    std::vector<QVAdsEntity*> m_adsList; // not owned: adapters live for the run
    bool NoBanner = false;
    bool NoVideo = false;
    bool NoInterstitial = false;
    bool IgnoreInterstitial = false;
    bool m_showVideoAddFinished = false;
    bool m_showingVideoAdd = false;
    bool m_showingIAdd = false;
    VIDEO_AD_STATUS m_videoResult = VIDEO_AD_STATUS::INVALID;
    bool m_firstAdShown = false;
    int m_lastAdsTime = 0;
    int m_adFequencyLevel = 0;

    // Placement names for the next interstitial and rewarded video.
    static inline Engine::RuntimeLocal<std::string> InterstitialName{std::string("default")};
    static inline Engine::RuntimeLocal<std::string> RewardedVideoName{std::string("default")};
    static constexpr QVAdsEntity::Ads SHOW_I_TYPE = QVAdsEntity::Ads::Google;
    static constexpr QVAdsEntity::Ads SHOW_RV_TYPE = QVAdsEntity::Ads::Google;

    // The facade when it exists, without making one (callbacks arriving at shutdown).
    static QVAdsHandler* Existing();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool CanShowInterstitial();
    bool ShouldShowInsterstitial();
    bool IsInterstitialLoaded();
    bool IsInterstitialShowing();
    bool ShowInterstitial(bool bRequestNew, bool mustShow);
    void RequestInterstitial();
    bool IsRewardBasedVideoLoaded();
    void ShowRewardBasedVideo(bool bRequestNew);
    void RequestRewaredVideo();
    void ShowBanner();
    void HideBanner();
    void ResetTimer(int extraDelay);
    void OnQVVideoResult(bool success, bool finished);
    void OnApplicationPause(bool isPaused);

    // Whole seconds of game time, as the pacing counts them.
    static int GameSeconds();
    int InterstitialsShown() const { return m_interstitialsShown; }

private:
    QVAdsEntity* PickInterstitial();
    QVAdsEntity* PickVideo();
    int m_interstitialsShown = 0;
};

} // namespace QV

using QV::QVAdsHandler;
