#pragma once
// One advertising network as the facade sees it, and the statuses the adapters share.
namespace QV {

enum class VIDEO_AD_STATUS { INVALID = -1, WAITTING = 0, FAILED = 1, SUCCESS = 2 };

enum class AdStatus {
    Invalid = -1,
    Requesting = 0,
    Loaded = 1,
    FailedToLoad = 2,
    Opened = 3,
    Started = 4,
    Closed = 5,
    Shown = 6,
    LeavingApplication = 7,
};

class QVAdsEntity {
public:
    enum class Ads { Invalid = -1, Google = 0, Unused = 1, Chartboost = 2, IronSource = 3, Orvane = 4 };

    Ads m_adsType = Ads::Invalid;

    virtual ~QVAdsEntity() = default;
    virtual void RequestInterstitial() = 0;
    virtual bool RequestRewardBasedVideo() = 0;
    virtual bool ShowInterstitial(bool bRequestNew) = 0;
    virtual bool ShowRewardBasedVideo(bool bRequestNew) = 0;
    virtual bool IsInterstitialLoaded() = 0;
    virtual bool IsInterstitialShowing() = 0;
    virtual bool IsRewardedVideoLoaded() = 0;
    virtual void OnApplicationPause(bool isPaused) = 0;
    virtual bool ShowBanner() = 0;
    virtual void HideBanner() = 0;

    // An interstitial ended: the facade's clock starts over.
    void OnInterstitialEnd();
};

} // namespace QV
