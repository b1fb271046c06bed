#pragma once
// The publisher's SDK as the game sees it: adverts, custom events, server-side parameters
// and install attribution. `SabloSdk::getInstance()` is the current runtime's SDK; unless
// something else was installed it is the local house SDK (HouseSdk.h), which never leaves
// the machine. Callbacks always arrive on the main thread, from the frame loop, never from
// inside the call that caused them.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace SabloNS {

using StringMap = std::map<std::string, std::string>;

enum class BannerADPosition { bottomCenter = 0, topCenter = 1 };

// What a failure callback carries; the game only logs it.
struct SabloError {
    std::string errorDomain;
    int domainCode = 0;
    std::string domainMessage;
    int clientCode = 0;
    std::string clientMessage;
    std::string exception;
    std::string ToString() const;
};

class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    virtual void onRewardedVideoStarted(const std::string& gameEntry) = 0;
    virtual void onRewardedVideoPlaybackError(const std::string& gameEntry, int errorCode,
                                              const std::string& msg) = 0;
    virtual void onRewardedVideoClicked(const std::string& gameEntry) = 0;
    virtual void onRewardedVideoClosed(const std::string& gameEntry) = 0;
    virtual void onRewardedVideoCompleted(const std::string& gameEntry) = 0;
};

class InterstitialAdListener {
public:
    virtual ~InterstitialAdListener() = default;
    virtual void onInterstitialShown(const std::string& gameEntry) = 0;
    virtual void onInterstitialClicked(const std::string& gameEntry) = 0;
    virtual void onInterstitialDismissed(const std::string& gameEntry) = 0;
};

class NativeAdListener {
public:
    virtual ~NativeAdListener() = default;
    virtual void onNativeAdDidShown(const std::string& gameEntry) = 0;
    virtual void onNativeAdDismissed(const std::string& gameEntry) = 0;
    virtual void onNativeAdClicked(const std::string& gameEntry) = 0;
};

class SabloSdk {
public:
    using InitSuccess = std::function<void()>;
    using InitFailed = std::function<void(const SabloError&)>;
    using ParamsCallback = std::function<void(const StringMap&)>;

    virtual ~SabloSdk() = default;

    // The current runtime's SDK (made on first use).
    static SabloSdk& getInstance();
    // Replaces the current runtime's SDK (tests, another platform); null restores the local one.
    static void SetInstance(std::shared_ptr<SabloSdk> sdk);

    // Exactly one of the two callbacks follows, once.
    virtual void init(InitSuccess success, InitFailed failed) = 0;
    // Listeners are not owned; pass null before a listener goes away.
    virtual void setRewardedVideoListener(RewardedVideoListener* l) = 0;
    virtual void setInterstitialAdListener(InterstitialAdListener* l) = 0;
    virtual void setNativeAdListener(NativeAdListener* l) = 0;

    virtual bool hasRewardedVideo(const std::string& gameEntry) = 0;
    virtual bool hasInterstitial(const std::string& gameEntry) = 0;
    // A watched video sends Completed and then Closed; a skipped one Closed alone; a failed
    // one PlaybackError alone. A shown interstitial sends Shown, then Dismissed when closed.
    virtual void showRewardVideoAd(const std::string& gameEntry) = 0;
    virtual void showInterstitialAd(const std::string& gameEntry) = 0;
    virtual void showBanner(BannerADPosition position) = 0;
    virtual void dismissBanner() = 0;

    virtual void logCustomEvent(const std::string& eventName, const StringMap& data) = 0;
    virtual void setIngameParamsUpdatedListener(ParamsCallback cb) = 0;
    virtual void setAFDataUpdatedListener(ParamsCallback cb) = 0;
};

} // namespace SabloNS
