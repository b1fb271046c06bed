#pragma once
// The local publisher SDK. Its adverts are the game's own sponsor cards: a presenter (the
// game's ad overlay) draws them and reports back when a card was closed or its countdown
// ran out. Custom events go to the events file; server-side parameters and attribution
// come from remote.json in the data folder. What it says is queued and delivered at the
// start of the next frame, in the order it happened.
#include "platform/services/AdsMode.h"
#include "platform/services/SabloSdk.h"

#include <deque>
#include <functional>
#include <memory>

namespace SabloNS {

enum class HouseAdKind { RewardedVideo, Interstitial };

// Draws house adverts. The overlay calls back HouseSdk::OnAdCompleted / OnAdClosed.
class HouseAdPresenter {
public:
    virtual ~HouseAdPresenter() = default;
    // Puts a card on screen; false when it cannot (one is already up, no screen).
    virtual bool Present(HouseAdKind kind, const std::string& gameEntry, float seconds) = 0;
    virtual bool IsPresenting() const = 0;
    virtual void ShowBanner(BannerADPosition position) = 0;
    virtual void HideBanner() = 0;
};

class HouseSdk final : public SabloSdk {
public:
    HouseSdk();
    ~HouseSdk() override;

    // The current runtime's house SDK, or null when another SDK is installed.
    static HouseSdk* Current();
    // The presenter is not owned; null when it goes away.
    void SetPresenter(HouseAdPresenter* presenter) { m_presenter = presenter; }
    HouseAdPresenter* Presenter() const { return m_presenter; }

    // From the presenter: the countdown of the card on screen ran out / the card was closed.
    void OnAdCompleted(HouseAdKind kind, const std::string& gameEntry);
    void OnAdClosed(HouseAdKind kind, const std::string& gameEntry);

    // Delivers what is queued (the frame loop calls it once per frame).
    void Pump();
    size_t Pending() const { return m_queue.size(); }
    bool IsBannerShowing() const { return m_bannerShowing; }
    int AdsShown() const { return m_adsShown; }

    void init(InitSuccess success, InitFailed failed) override;
    void setRewardedVideoListener(RewardedVideoListener* l) override { m_video = l; }
    void setInterstitialAdListener(InterstitialAdListener* l) override { m_interstitial = l; }
    void setNativeAdListener(NativeAdListener* l) override { m_native = l; }
    bool hasRewardedVideo(const std::string& gameEntry) override;
    bool hasInterstitial(const std::string& gameEntry) override;
    void showRewardVideoAd(const std::string& gameEntry) override;
    void showInterstitialAd(const std::string& gameEntry) override;
    void showBanner(BannerADPosition position) override;
    void dismissBanner() override;
    void logCustomEvent(const std::string& eventName, const StringMap& data) override;
    void setIngameParamsUpdatedListener(ParamsCallback cb) override;
    void setAFDataUpdatedListener(ParamsCallback cb) override;

private:
    bool CanServe() const;
    void Post(std::function<void()> call) { m_queue.push_back(std::move(call)); }

    HouseAdPresenter* m_presenter = nullptr;
    RewardedVideoListener* m_video = nullptr;
    InterstitialAdListener* m_interstitial = nullptr;
    NativeAdListener* m_native = nullptr;
    std::deque<std::function<void()>> m_queue;
    bool m_initialized = false;
    bool m_bannerShowing = false;
    bool m_videoCompleted = false; // the card on screen has run its countdown
    int m_adsShown = 0;
};

} // namespace SabloNS
