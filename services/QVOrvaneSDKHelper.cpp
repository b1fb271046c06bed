/*
 * Stands between the game and the SDK singleton: starts it once, guards its advert calls, passes
 * its events on and sends custom events. Instance() builds the object, Awake claims the single
 * slot and Start registers the listeners, which OnDestroy takes back. Advert events are logged,
 * and those the ad adapter needs are forwarded to it. Separately, the card parameter and the
 * install attribution arrive in either order, and each arrival ends in SetShowPP, which acts once
 * it has both.
 */
#include "services/QVOrvaneSDKHelper.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "progress/UserData.h"
#include "services/QVOrvaneAdsHandler.h"
#include "services/QVOrvaneSDKPPHelper.h"

#include <cstdio>

namespace QV {
namespace {
Engine::RuntimeLocal<Engine::Ref<QVOrvaneSDKHelper>> g_instance;
SabloNS::SabloSdk& Sdk() { return SabloNS::SabloSdk::getInstance(); }
std::string Bool(bool b) { return b ? "True" : "False"; }
} // namespace

QVOrvaneSDKHelper* QVOrvaneSDKHelper::Existing() { return g_instance->Get(); }

// Returns null when the object cannot be created. The slot is not filled here but by the
// component's own Awake, so later calls find the same helper through Existing().
QVOrvaneSDKHelper* QVOrvaneSDKHelper::Instance() {
    if (QVOrvaneSDKHelper* inst = Existing()) return inst;
    Engine::GameObject* go = Engine::GameObject::Create("QVOrvaneSDKHelper");
    if (!go) return nullptr;
    auto* helper = go->AddComponent<QVOrvaneSDKHelper>();
    // The object that listens for the cash-card inputs from the start.
    go->AddComponent<SabloTestManager>();
    return helper;
}

void QVOrvaneSDKHelper::Awake() {
    // A second helper removes its whole object and leaves the slot alone, so the first one stays
    // in charge.
    if (QVOrvaneSDKHelper* inst = Existing(); inst && inst != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    g_instance = Engine::Ref<QVOrvaneSDKHelper>(this);
    Engine::Object::DontDestroyOnLoad(gameObject());
}

void QVOrvaneSDKHelper::Start() {
    m_gotPPcard = false;
    m_ppcard = false;
    g_instance = Engine::Ref<QVOrvaneSDKHelper>(this);
    // Does nothing when the adapter's constructor already has a start under way or finished; it
    // matters when the helper was made without the adapter.
    Initialize();
    Sdk().setRewardedVideoListener(this);
    Sdk().setInterstitialAdListener(this);
    Sdk().setNativeAdListener(this);
}

void QVOrvaneSDKHelper::OnDestroy() {
    // A rejected duplicate also ends here, and must not clear the listeners or the slot that
    // belong to the surviving helper.
    if (Existing() != this) return;
    Unlisten();
    g_instance = Engine::Ref<QVOrvaneSDKHelper>();
}

// The SDK was handed this object as a plain pointer, so the listeners are cleared before the
// object goes away.
void QVOrvaneSDKHelper::Unlisten() {
    Sdk().setRewardedVideoListener(nullptr);
    Sdk().setInterstitialAdListener(nullptr);
    Sdk().setNativeAdListener(nullptr);
}

void QVOrvaneSDKHelper::Initialize() {
    if (sdkInitialized || busy) return;
    // Set before init() is called: if a callback ran inside that call, setting it afterwards would
    // leave busy true for good.
    busy = true;
    // No retry: a failed start leaves every advert unavailable for this run.
    Sdk().init(
        [] {
            Engine::Debug::Log("initSuccess");
            sdkInitialized = true;
            busy = false;
        },
        [](const SabloNS::SabloError& error) {
            Engine::Debug::Log("initFailed " + error.ToString());
            busy = false;
        });
}

bool QVOrvaneSDKHelper::hasRewardedVideo(const std::string& placement) {
    // Before the start succeeds the answer is no, without asking the SDK; a show request in that
    // state is dropped in the same quiet way.
    if (!sdkInitialized) return false;
    const bool has = Sdk().hasRewardedVideo(placement);
    Engine::Debug::Log("hasRewardedVideo:" + Bool(has));
    return has;
}

bool QVOrvaneSDKHelper::hasInterstitial(const std::string& placement) {
    if (!sdkInitialized) return false;
    const bool has = Sdk().hasInterstitial(placement);
    Engine::Debug::Log("hasInterstitial:" + Bool(has));
    return has;
}

void QVOrvaneSDKHelper::showRewardVideoAd(const std::string& placement) {
    if (!sdkInitialized) return;
    Sdk().showRewardVideoAd(placement);
}

void QVOrvaneSDKHelper::showInterstitialAd(const std::string& placement) {
    if (!sdkInitialized) return;
    Engine::Debug::Log("showInterstitialAd:" + placement);
    Sdk().showInterstitialAd(placement);
}

void QVOrvaneSDKHelper::showBanner(SabloNS::BannerADPosition position) { Sdk().showBanner(position); }
void QVOrvaneSDKHelper::dismissBanner() { Sdk().dismissBanner(); }

// ---- level and cash-card events ----

std::string QVOrvaneSDKHelper::LevelLabel(int lvlID, int roundID) {
    // At least three digits, the sign outside them ("-007"), the round counted from 1.
    const long long level = lvlID;
    // The level is widened first because the lowest int has no positive counterpart: -2147483648
    // becomes 2147483648 here.
    std::string digits = std::to_string(level < 0 ? -level : level);
    // Level 7 gives "7", which gains two zeros, so level 7 with round 0 becomes "007-1". Level
    // 1234 with round 2 is already long enough and becomes "1234-3".
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    // The round is widened before adding 1, so the largest int does not overflow.
    return (level < 0 ? "-" : "") + digits + "-" + std::to_string(static_cast<long long>(roundID) + 1);
}

void QVOrvaneSDKHelper::LogLevel(const char* eventName, int lvlID, int roundID) {
    Sdk().logCustomEvent(eventName, {{"Level", LevelLabel(lvlID, roundID)}});
}

void QVOrvaneSDKHelper::LogStartLevel(int lvlID, int roundID) { LogLevel("LevelStart", lvlID, roundID); }
void QVOrvaneSDKHelper::LogFinishLevel(int lvlID, int roundID) { LogLevel("LevelFinish", lvlID, roundID); }
void QVOrvaneSDKHelper::LogFailLevel(int lvlID, int roundID) { LogLevel("LevelFail", lvlID, roundID); }

void QVOrvaneSDKHelper::LogPPCard(float ppCardValue) {
    char value[32];
    // Two decimals, so 1.5 is sent as "1.50". A number too long for the buffer is cut to 31
    // characters, not written past its end.
    std::snprintf(value, sizeof value, "%.2f", static_cast<double>(ppCardValue));
    Sdk().logCustomEvent("PPCard", {{"Value", value}});
}

void QVOrvaneSDKHelper::OnIngameParamsUpdatedListener(const SabloNS::StringMap& ingameParams) {
    Engine::Debug::Log("Got IngameParams");
    for (const auto& [key, value] : ingameParams) {
        // Only a true card sets the flags, and it sets both together; another value, or no
        // "ppcard" key, leaves them as they were.
        if (key == "ppcard" && QVAppsFlyer::IsTrueCard(value)) m_gotPPcard = m_ppcard = true;
        Engine::Debug::Log("find ingame params, key=" + key + ", value=" + value);
    }
    // Runs after the loop, so the decision sees the whole map whatever the order of its keys.
    SetShowPP();
}

void QVOrvaneSDKHelper::AFOnConversionDataReceived(const SabloNS::StringMap& afDataParams) {
    Engine::Debug::Log("Got AFData");
    for (const auto& [key, value] : afDataParams) {
        if (key != "af_status") continue;
        // This value is shared with the listeners in QVOrvaneSDKPPHelper.cpp, so an attribution
        // stored here counts for their decisions too. Text other than the two organic spellings,
        // even an empty one, is taken as non-organic.
        QVAppsFlyer::user =
            QVAppsFlyer::IsOrganic(value) ? QVAppsFlyer::User::Organic : QVAppsFlyer::User::NonOrganic;
        Engine::Debug::Log("find AF params, key=" + key + ", value=" + value);
    }
    SetShowPP();
}

void QVOrvaneSDKHelper::SetShowPP() {
    const QVAppsFlyer::User user = QVAppsFlyer::user;
    // With either input still unknown, the stored setting stays untouched.
    if (user == QVAppsFlyer::User::Invalid || !m_gotPPcard) return;
    // Non-organic with a true card stores true; organic stores false even with a true card.
    UserData::SetShowPaypal(user == QVAppsFlyer::User::NonOrganic && m_ppcard);
}

// ---- SDK listener ----

void QVOrvaneSDKHelper::onRewardedVideoStarted(const std::string& gameEntry) {
    Engine::Debug::Log("onRewardedVideoStarted:" + gameEntry);
}
void QVOrvaneSDKHelper::onRewardedVideoPlaybackError(const std::string&, int, const std::string& msg) {
    Engine::Debug::Log("onRewardedVideoPlaybackError:" + msg);
    // The adapter links itself in its constructor; until then events are only logged. The error
    // code is dropped, and the adapter learns only that playback failed.
    if (m_adsHandler) m_adsHandler->OnRewardedVideoPlaybackError();
}
void QVOrvaneSDKHelper::onRewardedVideoClicked(const std::string& gameEntry) {
    Engine::Debug::Log("onRewardedVideoClicked:" + gameEntry);
}
void QVOrvaneSDKHelper::onRewardedVideoClosed(const std::string& gameEntry) {
    Engine::Debug::Log("onRewardedVideoClosed:" + gameEntry);
    if (m_adsHandler) m_adsHandler->OnRewardedVideoClosed();
}
void QVOrvaneSDKHelper::onRewardedVideoCompleted(const std::string& gameEntry) {
    Engine::Debug::Log("onRewardedVideoCompleted:" + gameEntry);
    if (m_adsHandler) m_adsHandler->OnRewardedVideoCompleted();
}
void QVOrvaneSDKHelper::onInterstitialShown(const std::string& gameEntry) {
    Engine::Debug::Log("onInterstitialShown:" + gameEntry);
    if (m_adsHandler) m_adsHandler->OnInterstitialShown();
}
void QVOrvaneSDKHelper::onInterstitialClicked(const std::string& gameEntry) {
    Engine::Debug::Log("onInterstitialClicked:" + gameEntry);
    if (m_adsHandler) m_adsHandler->OnInterstitialClicked(gameEntry);
}
void QVOrvaneSDKHelper::onInterstitialDismissed(const std::string& gameEntry) {
    Engine::Debug::Log("onInterstitialDismissed:" + gameEntry);
    if (m_adsHandler) m_adsHandler->OnInterstitialDismissed();
}
void QVOrvaneSDKHelper::onNativeAdDidShown(const std::string& gameEntry) {
    // Native advert events end in the log; the adapter has no handlers for them.
    Engine::Debug::Log("onNativeAdDidShown:" + gameEntry);
}
void QVOrvaneSDKHelper::onNativeAdDismissed(const std::string& gameEntry) {
    Engine::Debug::Log("onNativeAdDismissed:" + gameEntry);
}
void QVOrvaneSDKHelper::onNativeAdClicked(const std::string& gameEntry) {
    Engine::Debug::Log("onNativeAdClicked:" + gameEntry);
}

} // namespace QV
