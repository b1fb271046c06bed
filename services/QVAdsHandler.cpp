/*
 * Each request walks the list of registered adapters, and an interstitial also has to be due by
 * check count or by clock. Awake fills the list and sets g_dataReady, which the requests and shows
 * test first, so it must run before Start asks for the first adverts. A shown interstitial
 * restarts both pacing measures, and its end restarts the clock once more. A rewarded video
 * reports back through the callback set in Awake, which leaves the outcome in m_videoResult.
 */
#include "services/QVAdsHandler.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/Time.h"
#include "services/QVOrvaneAdsHandler.h"
#include "services/QVRemoteCfgs.h"

#include <cmath>
#include <exception>

namespace QV {
namespace {
// The facade of this runtime, for callbacks that must not make one, and whether its
// adapter list is built (the singleton's own flag, kept per runtime).
Engine::RuntimeLocal<Engine::Ref<QVAdsHandler>> g_facade;
Engine::RuntimeLocal<bool> g_dataReady{false};
} // namespace

void QVAdsEntity::OnInterstitialEnd() {
    // This replaces the time set at the show. Shown at second 100 the clock stood at 105; ending
    // at 130 sets it to 130, so the wait counts from the end.
    if (QVAdsHandler* ads = QVAdsHandler::Existing()) ads->ResetTimer(0);
}

QVAdsHandler* QVAdsHandler::Existing() { return g_facade->Get(); }

int QVAdsHandler::GameSeconds() { return static_cast<int>(std::trunc(Engine::Time::time())); }

void QVAdsHandler::Awake() {
    if (!g_facade->Get()) g_facade = Engine::Ref<QVAdsHandler>(this);
    // Banners and interstitials follow the stored switch until the remote values say more.
    NoBanner = NoInterstitial = !QVGARemoteCfgs::IsAdOn();
    if (g_dataReady) return;
    try {
        QVOrvaneAdsHandler* orvane = QVOrvaneAdsHandler::Instance();
        Engine::Debug::Log("Initialize Orvane Ads");
        // The callback captures nothing and looks the facade up when it fires, so a result
        // arriving after the facade is gone is dropped.
        orvane->m_OnVideoResult = [](bool success, bool finished) {
            if (QVAdsHandler* ads = Existing()) ads->OnQVVideoResult(success, finished);
        };
        m_adsList.push_back(orvane);
    } catch (const std::exception&) {
        Engine::Debug::Log("Initialize Orvane Ads Failed");
        // A failed setup still sets g_dataReady below. The flag means that setup ran, not that an
        // adapter exists; with an empty list the loops find nothing.
        m_adsList.clear();
    }
    g_dataReady = true;
    bInitializedData = true;
}

void QVAdsHandler::Start() {
    RequestInterstitial();
    RequestRewaredVideo();
    ResetTimer(5);
}

void QVAdsHandler::OnDestroy() {
    Singleton<QVAdsHandler>::OnDestroy();
    if (g_facade->Get() == this) g_facade = Engine::Ref<QVAdsHandler>();
}

// The preferred network wins wherever it stands in the list; otherwise the first loaded one does.
// With Orvane before Google and both loaded, Google is picked. Null when none is loaded.
QVAdsEntity* QVAdsHandler::PickInterstitial() {
    QVAdsEntity* first = nullptr;
    for (QVAdsEntity* ad : m_adsList) {
        if (!ad->IsInterstitialLoaded()) continue;
        if (ad->m_adsType == SHOW_I_TYPE) return ad;
        if (!first) first = ad;
    }
    return first;
}

QVAdsEntity* QVAdsHandler::PickVideo() {
    QVAdsEntity* first = nullptr;
    for (QVAdsEntity* ad : m_adsList) {
        if (!ad->IsRewardedVideoLoaded()) continue;
        if (ad->m_adsType == SHOW_RV_TYPE) return ad;
        if (!first) first = ad;
    }
    return first;
}

// Asking has an effect: ShouldShowInsterstitial runs first and counts as a check, even when
// nothing is loaded.
bool QVAdsHandler::CanShowInterstitial() { return ShouldShowInsterstitial() && IsInterstitialLoaded(); }

bool QVAdsHandler::ShouldShowInsterstitial() {
    if (!g_dataReady || NoInterstitial) return false;
    ++m_adFequencyLevel;
    const int levels = m_firstAdShown ? QVRemoteCfgs::GetAdFequencyLevels() : QVRemoteCfgs::GetFirstAdLevel();
    const int seconds =
        m_firstAdShown ? QVRemoteCfgs::GetAdFequencySeconds() : QVRemoteCfgs::GetFirstAdSeconds();
    // Either measure is enough. With a level of 3, the first two checks depend on the clock and
    // the third passes whatever the time. Only a successful show sets the count back to zero.
    if (m_adFequencyLevel >= levels) return true;
    return GameSeconds() - m_lastAdsTime >= seconds;
}

bool QVAdsHandler::IsInterstitialLoaded() {
    if (!g_dataReady || NoInterstitial) return false;
    for (QVAdsEntity* ad : m_adsList)
        if (ad->IsInterstitialLoaded()) return true;
    return false;
}

bool QVAdsHandler::IsInterstitialShowing() {
    for (QVAdsEntity* ad : m_adsList)
        if (ad->IsInterstitialShowing()) return true;
    return false;
}

bool QVAdsHandler::ShowInterstitial(bool bRequestNew, bool mustShow) {
    // A one-time skip: it uses up this call, even a mustShow one, before the check counter moves.
    if (IgnoreInterstitial) {
        IgnoreInterstitial = false;
        return false;
    }
    // The check stands first so that forced calls are counted too. mustShow passes over the pacing
    // but not NoInterstitial, which IsInterstitialLoaded tests again.
    if (!ShouldShowInsterstitial() && !mustShow) return false;
    if (IsInterstitialLoaded()) {
        if (QVAdsEntity* ad = PickInterstitial()) {
            // A refusal leaves clock and counter as they were, so the next call may try again at
            // once.
            if (!ad->ShowInterstitial(bRequestNew)) return false;
            m_firstAdShown = true;
            ResetTimer(5);
            m_showingIAdd = true;
            m_adFequencyLevel = 0;
            ++m_interstitialsShown;
            return true;
        }
    }
    if (bRequestNew) RequestInterstitial();
    return false;
}

void QVAdsHandler::RequestInterstitial() {
    if (!g_dataReady || NoInterstitial) return;
    for (QVAdsEntity* ad : m_adsList)
        if (!ad->IsInterstitialLoaded()) ad->RequestInterstitial();
}

bool QVAdsHandler::IsRewardBasedVideoLoaded() {
    if (!g_dataReady || NoVideo) return false;
    for (QVAdsEntity* ad : m_adsList)
        if (ad->IsRewardedVideoLoaded()) return true;
    return false;
}

void QVAdsHandler::ShowRewardBasedVideo(bool bRequestNew) {
    if (!g_dataReady) return;
    QVAdsEntity* ad = PickVideo();
    if (!ad || !ad->ShowRewardBasedVideo(bRequestNew)) return;
    // Back to waiting, because OnQVVideoResult never replaces a SUCCESS and the previous video's
    // would otherwise stand for this one.
    m_videoResult = VIDEO_AD_STATUS::WAITTING;
    m_showVideoAddFinished = false;
    m_showingVideoAdd = true;
}

void QVAdsHandler::RequestRewaredVideo() {
    if (!g_dataReady || NoVideo) return;
    for (QVAdsEntity* ad : m_adsList)
        if (!ad->IsRewardedVideoLoaded()) ad->RequestRewardBasedVideo();
}

void QVAdsHandler::ShowBanner() {
    if (!g_dataReady || NoBanner) return;
    for (QVAdsEntity* ad : m_adsList)
        if (ad->ShowBanner()) return;
}

void QVAdsHandler::HideBanner() {
    if (!g_dataReady) return;
    // Every adapter is told, since the facade does not record whose banner is up.
    for (QVAdsEntity* ad : m_adsList)
        ad->HideBanner();
}

void QVAdsHandler::ResetTimer(int extraDelay) {
    // The extra delay puts the mark in the future. At second 40 with a delay of 5 it becomes 45,
    // so a 30-second threshold is met at 75, not 70.
    m_lastAdsTime = extraDelay + GameSeconds();
    Engine::Debug::Log("ResetICount " + std::to_string(QVRemoteCfgs::GetAdFequencySeconds()) + " " +
                       std::to_string(extraDelay));
}

void QVAdsHandler::OnQVVideoResult(bool success, bool finished) {
    // A success, once recorded, is never downgraded by the close that follows it.
    if (m_videoResult != VIDEO_AD_STATUS::SUCCESS)
        m_videoResult = success ? VIDEO_AD_STATUS::SUCCESS : VIDEO_AD_STATUS::FAILED;
    // Finished stays set once reported: (true, false) followed by (false, true) ends as SUCCESS
    // and finished.
    if (!m_showVideoAddFinished) m_showVideoAddFinished = finished;
}

void QVAdsHandler::OnApplicationPause(bool isPaused) {
    for (QVAdsEntity* ad : m_adsList)
        ad->OnApplicationPause(isPaused);
}

} // namespace QV
