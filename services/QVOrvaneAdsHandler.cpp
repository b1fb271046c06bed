/*
 * Serves the ad facade's load and show calls by turning each into a request to the SDK helper with
 * a remembered placement name. Showing an interstitial or a rewarded video goes through the
 * matching load check first, because that check both settles the placement and proves the helper
 * exists. What happens next arrives as events from the helper, which move the status fields and
 * call the video result callback.
 */
#include "services/QVOrvaneAdsHandler.h"

#include "platform/runtime/Debug.h"
#include "services/QVAdsHandler.h"
#include "services/QVOrvaneSDKHelper.h"

namespace QV {
namespace {
Engine::RuntimeLocal<std::unique_ptr<QVOrvaneAdsHandler>> g_instance;

// The placement the next advert goes to: the name a page set, else the last one used.
const std::string& Placement(const std::string& asked, std::string& remembered) {
    if (!asked.empty()) remembered = asked;
    return remembered;
}
} // namespace

QVOrvaneAdsHandler* QVOrvaneAdsHandler::Instance() {
    std::unique_ptr<QVOrvaneAdsHandler>& inst = g_instance;
    // The pointer is filled only after the constructor returns, so nothing the constructor runs
    // may call Instance(); it would start building another adapter.
    if (!inst) inst = std::make_unique<QVOrvaneAdsHandler>();
    return inst.get();
}

QVOrvaneAdsHandler* QVOrvaneAdsHandler::Existing() { return g_instance->get(); }

QVOrvaneAdsHandler::QVOrvaneAdsHandler() {
    m_adsType = Ads::Orvane;
    m_sdkHelper = QVOrvaneSDKHelper::Instance();
    // The link is made before the SDK starts, so events find their adapter.
    if (QVOrvaneSDKHelper* helper = m_sdkHelper.Get()) helper->m_adsHandler = this;
    QVOrvaneSDKHelper::Initialize();
}

bool QVOrvaneAdsHandler::IsInterstitialLoaded() {
    QVOrvaneSDKHelper* helper = QVOrvaneSDKHelper::Existing();
    const std::string& placement = Placement(QVAdsHandler::InterstitialName, INTERSTITIAL_ID);
    return helper && helper->hasInterstitial(placement);
}

bool QVOrvaneAdsHandler::ShowInterstitial(bool) {
    if (!IsInterstitialLoaded()) return false;
    // INTERSTITIAL_ID was just refreshed by the load check, so the advert shown uses the placement
    // that was checked.
    QVOrvaneSDKHelper::Existing()->showInterstitialAd(INTERSTITIAL_ID);
    m_interstitialStatus = AdStatus::Started;
    InterstitialShown = false;
    return true;
}

// True from the show request until the dismissal event, so it covers the time before the advert
// appears; InterstitialShown marks the appearance itself.
bool QVOrvaneAdsHandler::IsInterstitialShowing() { return m_interstitialStatus == AdStatus::Started; }

bool QVOrvaneAdsHandler::IsRewardedVideoLoaded() {
    QVOrvaneSDKHelper* helper = QVOrvaneSDKHelper::Existing();
    const std::string& placement = Placement(QVAdsHandler::RewardedVideoName, REWARED_VIDEO_ID);
    return helper && helper->hasRewardedVideo(placement);
}

bool QVOrvaneAdsHandler::ShowRewardBasedVideo(bool) {
    if (!IsRewardedVideoLoaded()) return false;
    QVOrvaneSDKHelper::Existing()->showRewardVideoAd(REWARED_VIDEO_ID);
    return true;
}

bool QVOrvaneAdsHandler::ShowBanner() {
    if (QVOrvaneSDKHelper* helper = QVOrvaneSDKHelper::Existing())
        helper->showBanner(SabloNS::BannerADPosition::bottomCenter);
    return true;
}

void QVOrvaneAdsHandler::HideBanner() {
    if (QVOrvaneSDKHelper* helper = QVOrvaneSDKHelper::Existing()) helper->dismissBanner();
}

void QVOrvaneAdsHandler::OnInterstitialShown() { InterstitialShown = true; }

void QVOrvaneAdsHandler::OnInterstitialDismissed() { m_interstitialStatus = AdStatus::Shown; }

void QVOrvaneAdsHandler::OnInterstitialClicked(const std::string& placement) {
    Engine::Debug::Log("onInterstitialClicked:" + placement);
}

void QVOrvaneAdsHandler::OnRewardedVideoCompleted() {
    m_videoStatus = AdStatus::Shown;
    // Completion and closing report separately: a video with both events calls back twice, with
    // (true, false) and (false, true).
    if (m_OnVideoResult) m_OnVideoResult(true, false);
}

void QVOrvaneAdsHandler::OnRewardedVideoClosed() {
    m_videoStatus = AdStatus::Shown;
    if (m_OnVideoResult) m_OnVideoResult(false, true);
}

void QVOrvaneAdsHandler::OnRewardedVideoPlaybackError() {
    // The callback gets the same arguments as for a close; only this status tells the two apart.
    m_videoStatus = AdStatus::Closed;
    if (m_OnVideoResult) m_OnVideoResult(false, true);
}

} // namespace QV
