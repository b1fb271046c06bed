#pragma once
// The publisher SDK helper: starts the SDK, answers and shows its adverts for the ad
// adapter, relays the SDK's ad events to it, and reports level progress and cash-card
// amounts as the SDK's custom events.
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/RuntimeLocal.h"
#include "platform/services/SabloSdk.h"

#include <string>

namespace QV {

class QVOrvaneAdsHandler;

class QVOrvaneSDKHelper : public Engine::Behaviour,
                          public SabloNS::RewardedVideoListener,
                          public SabloNS::InterstitialAdListener,
                          public SabloNS::NativeAdListener {
public:
    static constexpr const char* LEVEL_PREFIX2 = "{0}-{1}";

    bool m_gotPPcard = false;
    bool m_ppcard = false;
    QVOrvaneAdsHandler* m_adsHandler = nullptr; // linked by the adapter

    static inline Engine::RuntimeLocal<bool> sdkInitialized{false};
    static inline Engine::RuntimeLocal<bool> busy{false};

    // Made on first use on an object named "QVOrvaneSDKHelper" kept across scene loads.
    static QVOrvaneSDKHelper* Instance();
    static QVOrvaneSDKHelper* Existing();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Initialize();

    bool hasRewardedVideo(const std::string& placement);
    bool hasInterstitial(const std::string& placement);
    void showRewardVideoAd(const std::string& placement);
    void showInterstitialAd(const std::string& placement);
    void showBanner(SabloNS::BannerADPosition position);
    void dismissBanner();

    // Level events ("LevelStart", "LevelFinish", "LevelFail") with the label "007-1".
    static void LogStartLevel(int lvlID, int roundID);
    static void LogFinishLevel(int lvlID, int roundID);
    static void LogFailLevel(int lvlID, int roundID);
    static void LogPPCard(float ppCardValue);
    // Kept as hooks the level scene calls: the cash card is decided by the parameter and
    // attribution listeners, so asking again does nothing.
    static void CheckPPUser() {}
    static void CheckPPCard() {}
    // "{0}-{1}" with the level as at least three digits and the round counted from 1.
    static std::string LevelLabel(int lvlID, int roundID);

    void OnIngameParamsUpdatedListener(const SabloNS::StringMap& ingameParams);
    void AFOnConversionDataReceived(const SabloNS::StringMap& afDataParams);
    void SetShowPP();

    void onRewardedVideoStarted(const std::string& gameEntry) override;
    void onRewardedVideoPlaybackError(const std::string& gameEntry, int errorCode,
                                      const std::string& msg) override;
    void onRewardedVideoClicked(const std::string& gameEntry) override;
    void onRewardedVideoClosed(const std::string& gameEntry) override;
    void onRewardedVideoCompleted(const std::string& gameEntry) override;
    void onInterstitialShown(const std::string& gameEntry) override;
    void onInterstitialClicked(const std::string& gameEntry) override;
    void onInterstitialDismissed(const std::string& gameEntry) override;
    void onNativeAdDidShown(const std::string& gameEntry) override;
    void onNativeAdDismissed(const std::string& gameEntry) override;
    void onNativeAdClicked(const std::string& gameEntry) override;

private:
    static void LogLevel(const char* eventName, int lvlID, int roundID);
    void Unlisten();
};

} // namespace QV

using QV::QVOrvaneSDKHelper;
