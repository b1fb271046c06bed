/*
 * Runs the local advert SDK as a queue between the game and a presenter. Requests such as
 * showRewardVideoAd ask the presenter to draw, and what listeners should hear is posted to m_queue
 * rather than called on the spot. HousePump, a subsystem of the current runtime, empties that
 * queue at BeginFrame. Adverts need init's queued call to have run and a presenter to be set.
 */
#include "platform/services/HouseSdk.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/RuntimeLocal.h"
#include "platform/services/EventLog.h"
#include "platform/services/RemoteSettings.h"

namespace SabloNS {
namespace {
Engine::RuntimeLocal<std::shared_ptr<SabloSdk>> g_sdk;

// Delivers the house SDK's queue at the start of every frame of the runtime it was made in.
class HousePump final : public Engine::Subsystem {
public:
    explicit HousePump(std::weak_ptr<SabloSdk> sdk) : m_sdk(std::move(sdk)) {}
    void BeginFrame() override {
        // The lock holds the SDK alive through Pump, even if a delivered call replaces the
        // instance.
        if (auto sdk = m_sdk.lock())
            if (auto* house = dynamic_cast<HouseSdk*>(sdk.get())) house->Pump();
    }
    void Watch(std::weak_ptr<SabloSdk> sdk) { m_sdk = std::move(sdk); }

private:
    std::weak_ptr<SabloSdk> m_sdk;
};

void Attach(const std::shared_ptr<SabloSdk>& sdk) {
    Engine::Runtime* rt = Engine::Runtime::Current();
    if (!rt) return;
    // A runtime keeps one pump; a later SDK takes it over instead of adding a second.
    if (HousePump* pump = rt->GetSubsystem<HousePump>())
        pump->Watch(sdk);
    else
        rt->AddSubsystem<HousePump>(sdk);
}
} // namespace

// Gives for example "net 7 timeout / 3 no ad", with the exception text added after a space when
// there is one.
std::string SabloError::ToString() const {
    return errorDomain + " " + std::to_string(domainCode) + " " + domainMessage + " / " +
           std::to_string(clientCode) + " " + clientMessage + (exception.empty() ? "" : " " + exception);
}

SabloSdk& SabloSdk::getInstance() {
    std::shared_ptr<SabloSdk>& sdk = g_sdk;
    if (!sdk) {
        sdk = std::make_shared<HouseSdk>();
        Attach(sdk);
    }
    return *sdk;
}

void SabloSdk::SetInstance(std::shared_ptr<SabloSdk> sdk) {
    g_sdk = std::move(sdk);
    std::shared_ptr<SabloSdk>& current = g_sdk;
    // With null the slot stays empty, and the next getInstance makes and attaches a fresh
    // HouseSdk.
    if (current) Attach(current);
}

HouseSdk::HouseSdk() = default;
HouseSdk::~HouseSdk() = default;

HouseSdk* HouseSdk::Current() { return dynamic_cast<HouseSdk*>(&SabloSdk::getInstance()); }

void HouseSdk::Pump() {
    if (m_queue.empty()) return;
    std::deque<std::function<void()>> now;
    now.swap(m_queue); // what these calls cause waits for the next frame
    for (auto& call : now)
        call();
}

void HouseSdk::init(InitSuccess success, InitFailed /*failed*/) {
    // m_initialized turns true on delivery, so CanServe still says no between init and the next
    // Pump.
    Post([this, success = std::move(success)] {
        m_initialized = true;
        if (success) success();
    });
}

// Mode Fail passes here, so the game can be told a video is ready and then get the playback error
// when it shows it.
bool HouseSdk::CanServe() const {
    return m_initialized && Engine::AdsSettings::Mode() != Engine::AdsMode::Never && m_presenter &&
           !m_presenter->IsPresenting();
}

bool HouseSdk::hasRewardedVideo(const std::string&) { return CanServe(); }
bool HouseSdk::hasInterstitial(const std::string&) { return CanServe(); }

void HouseSdk::showRewardVideoAd(const std::string& gameEntry) {
    const bool fail = Engine::AdsSettings::Mode() == Engine::AdsMode::Fail;
    // The order matters: Present is reached after CanServe has found m_presenter set. Code 1 is
    // for the Fail mode; code 2 covers the rest, such as a card already up or Present returning
    // false.
    if (fail || !CanServe() ||
        !m_presenter->Present(HouseAdKind::RewardedVideo, gameEntry, Engine::AdsSettings::VideoSeconds())) {
        Post([this, gameEntry, fail] {
            if (m_video)
                m_video->onRewardedVideoPlaybackError(gameEntry, fail ? 1 : 2,
                                                      fail ? "playback failed" : "no video ready");
        });
        return;
    }
    ++m_adsShown;
    // m_video is tested at delivery, so a listener cleared in the meantime is skipped.
    Post([this, gameEntry] {
        if (m_video) m_video->onRewardedVideoStarted(gameEntry);
    });
}

void HouseSdk::showInterstitialAd(const std::string& gameEntry) {
    // A failing interstitial simply never shows; the game gives up waiting for it.
    if (Engine::AdsSettings::Mode() == Engine::AdsMode::Fail || !CanServe()) return;
    if (!m_presenter->Present(HouseAdKind::Interstitial, gameEntry,
                              Engine::AdsSettings::InterstitialSeconds()))
        return;
    ++m_adsShown;
    Post([this, gameEntry] {
        if (m_interstitial) m_interstitial->onInterstitialShown(gameEntry);
    });
}

void HouseSdk::OnAdCompleted(HouseAdKind kind, const std::string& gameEntry) {
    if (kind != HouseAdKind::RewardedVideo) return; // an interstitial just waits to be closed
    Post([this, gameEntry] {
        if (m_video) m_video->onRewardedVideoCompleted(gameEntry);
    });
}

void HouseSdk::OnAdClosed(HouseAdKind kind, const std::string& gameEntry) {
    if (kind == HouseAdKind::RewardedVideo)
        Post([this, gameEntry] {
            if (m_video) m_video->onRewardedVideoClosed(gameEntry);
        });
    else
        Post([this, gameEntry] {
            if (m_interstitial) m_interstitial->onInterstitialDismissed(gameEntry);
        });
}

void HouseSdk::showBanner(BannerADPosition position) {
    // Unlike CanServe, this wants the House mode exactly and does not wait for init.
    if (Engine::AdsSettings::Mode() != Engine::AdsMode::House || !m_presenter) return;
    m_bannerShowing = true;
    m_presenter->ShowBanner(position);
}

void HouseSdk::dismissBanner() {
    m_bannerShowing = false;
    if (m_presenter) m_presenter->HideBanner();
}

void HouseSdk::logCustomEvent(const std::string& eventName, const StringMap& data) {
    // The map is sorted, so the fields are logged in key order.
    Engine::EventLog::Fields fields(data.begin(), data.end());
    Engine::EventLog::Append("publisher", eventName, fields);
}

void HouseSdk::setIngameParamsUpdatedListener(ParamsCallback cb) {
    if (!cb) return;
    // The callback is not kept: it is posted once with a copy of the section, or dropped when
    // there is no such section.
    if (const auto& params = Engine::RemoteSettings::IngameParams())
        Post([cb = std::move(cb), map = *params] { cb(map); });
}

void HouseSdk::setAFDataUpdatedListener(ParamsCallback cb) {
    if (!cb) return;
    if (const auto& data = Engine::RemoteSettings::Attribution())
        Post([cb = std::move(cb), map = *data] { cb(map); });
}

} // namespace SabloNS
