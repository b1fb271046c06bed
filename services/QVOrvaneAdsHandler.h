#pragma once
// The publisher's network as an ad adapter: it asks the SDK helper for adverts and turns
// the SDK's events into the facade's video results and interstitial status.
#include "platform/runtime/Object.h"
#include "platform/runtime/RuntimeLocal.h"
#include "services/QVAdsEntity.h"

#include <functional>
#include <memory>
#include <string>

namespace QV {

class QVOrvaneSDKHelper;

class QVOrvaneAdsHandler : public QVAdsEntity {
public:
    using OnVideoResult = std::function<void(bool sussces, bool finished)>;

    OnVideoResult m_OnVideoResult;
    AdStatus m_bannerStatus = AdStatus::Invalid;
    AdStatus m_nativeStatus = AdStatus::Invalid;
    AdStatus m_interstitialStatus = AdStatus::Invalid;
    AdStatus m_videoStatus = AdStatus::Invalid;
    Engine::Ref<QVOrvaneSDKHelper> m_sdkHelper;
    std::string INTERSTITIAL_ID = "default";
    std::string REWARED_VIDEO_ID = "default";
    // The SDK said the current interstitial is on screen.
    static inline Engine::RuntimeLocal<bool> InterstitialShown{false};

    // The one adapter of this runtime, made on first use.
    static QVOrvaneAdsHandler* Instance();
    // Without making one.
    static QVOrvaneAdsHandler* Existing();

    QVOrvaneAdsHandler();

    void RequestInterstitial() override {} // the SDK loads by itself
    bool RequestRewardBasedVideo() override { return true; }
    bool ShowInterstitial(bool bRequestNew) override;
    bool ShowRewardBasedVideo(bool bRequestNew) override;
    bool IsInterstitialLoaded() override;
    bool IsInterstitialShowing() override;
    bool IsRewardedVideoLoaded() override;
    void OnApplicationPause(bool) override {}
    bool ShowBanner() override;
    void HideBanner() override;

    // SDK events, forwarded by the helper.
    void OnInterstitialShown();
    void OnInterstitialDismissed();
    void OnInterstitialClicked(const std::string& placement);
    void OnRewardedVideoCompleted();
    void OnRewardedVideoClosed();
    void OnRewardedVideoPlaybackError();
};

} // namespace QV

using QV::QVOrvaneAdsHandler;
