/*
 * Keeps the interstitial pacing and the advert switch in the preferences, and refreshes them from
 * the remote configuration. There are two layers: QVGARemoteCfgs stores the remote values under
 * its own keys, and its setters copy the seconds into the QVRemoteCfgs keys. Init applies what was
 * stored earlier, and UpdateConfigs replaces it once the remote values are ready.
 */
#include "services/QVRemoteCfgs.h"

#include "platform/runtime/Debug.h"
#include "platform/services/Analytics.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/QVAdsHandler.h"

#include <charconv>
#include <string>

using Engine::PlayerPrefs;

namespace QV {

// The 40 holds only while the key is absent: Init copies GetFirstAd() over it, which is 10 when
// nothing was stored.
int QVRemoteCfgs::GetFirstAdSeconds() { return PlayerPrefs::GetInt(FIRST_AD_SECONDS, 40); }
void QVRemoteCfgs::SetFirstAdSeconds(int v) { PlayerPrefs::SetInt(FIRST_AD_SECONDS, v); }
int QVRemoteCfgs::GetAdFequencySeconds() { return PlayerPrefs::GetInt(AD_FREQUENCY_SECONDS, 40); }
void QVRemoteCfgs::SetAdFequencySeconds(int v) { PlayerPrefs::SetInt(AD_FREQUENCY_SECONDS, v); }
int QVRemoteCfgs::GetFirstAdLevel() { return PlayerPrefs::GetInt(FIRST_AD_LEVEL, 1); }
void QVRemoteCfgs::SetFirstAdLevel(int v) { PlayerPrefs::SetInt(FIRST_AD_LEVEL, v); }
int QVRemoteCfgs::GetAdFequencyLevels() { return PlayerPrefs::GetInt(AD_FREQUENCY_LEVELS, 1); }
void QVRemoteCfgs::SetAdFequencyLevels(int v) { PlayerPrefs::SetInt(AD_FREQUENCY_LEVELS, v); }
int QVRemoteCfgs::GetRatingPopUp() { return PlayerPrefs::GetInt(RATING_POP_UP, 2); }
int QVRemoteCfgs::GetPleaseRatePopUp() { return PlayerPrefs::GetInt(PLEASE_RATE_POP_UP, 5); }

} // namespace QV

namespace {
// A remote value that is not a whole decimal number keeps what the store has.
int ParseOr(const std::string& text, int fallback, const char* key) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // The whole text must be used up: "12s" stops at the "s" and is refused, as are "", " 12" and
    // 3000000000, which does not fit an int.
    if (ec != std::errc() || ptr != end) {
        Engine::Debug::LogWarning(std::string("remote ") + key + " '" + text + "' is not a number; kept " +
                                  std::to_string(fallback));
        return fallback;
    }
    return v;
}
} // namespace

void QVGARemoteCfgs::Init() {
    // The level counters never decide: only the clock paces interstitials.
    QVRemoteCfgs::SetFirstAdLevel(1000000);
    QVRemoteCfgs::SetAdFequencyLevels(1000000);
    QVRemoteCfgs::SetFirstAdSeconds(GetFirstAd());
    QVRemoteCfgs::SetAdFequencySeconds(GetFreqAd());
    // Writes the same value back; the point is to bring the ads handler's flags in line with it.
    SetAdOn(IsAdOn());
}

void QVGARemoteCfgs::UpdateConfigs() {
    // Safe to call repeatedly: it returns until the values are ready, and again after one update
    // went through.
    if (m_isUpdate || !Engine::GameAnalytics::IsRemoteConfigsReady()) return;
    const int adOn =
        ParseOr(Engine::GameAnalytics::GetRemoteConfigsValueAsString(AD_ON, "0"), IsAdOn() ? 1 : 0, AD_ON);
    const int firstAd =
        ParseOr(Engine::GameAnalytics::GetRemoteConfigsValueAsString(FIRST_AD, "10"), GetFirstAd(), FIRST_AD);
    const int freqAd =
        ParseOr(Engine::GameAnalytics::GetRemoteConfigsValueAsString(FREQ_AD, "10"), GetFreqAd(), FREQ_AD);
    QVRemoteCfgs::SetFirstAdSeconds(firstAd);
    QVRemoteCfgs::SetAdFequencySeconds(freqAd);
    SetFirstAd(firstAd);
    SetFreqAd(freqAd);
    // Only exactly 1 switches adverts on; 0, 2 or -1 switch them off.
    SetAdOn(adOn == 1);
    Engine::Debug::Log("ad_on " + std::to_string(adOn));
    Engine::Debug::Log("first_ad " + std::to_string(firstAd));
    Engine::Debug::Log("freq_ad " + std::to_string(freqAd));
    m_isUpdate = true;
    // Comes last, when the new seconds and the switch are already stored.
    if (QVAdsHandler* ads = QVAdsHandler::Instance()) ads->ResetTimer(0);
}

int QVGARemoteCfgs::GetFirstAd() { return PlayerPrefs::GetInt(FIRST_AD, 10); }

void QVGARemoteCfgs::SetFirstAd(int v) {
    PlayerPrefs::SetInt(FIRST_AD, v);
    QVRemoteCfgs::SetFirstAdSeconds(v);
}

int QVGARemoteCfgs::GetFreqAd() { return PlayerPrefs::GetInt(FREQ_AD, 10); }

void QVGARemoteCfgs::SetFreqAd(int v) {
    PlayerPrefs::SetInt(FREQ_AD, v);
    QVRemoteCfgs::SetAdFequencySeconds(v);
}

bool QVGARemoteCfgs::IsAdOn() { return PlayerPrefs::GetInt(AD_ON, 0) == 1; }

void QVGARemoteCfgs::SetAdOn(bool isOn) {
    PlayerPrefs::SetInt(AD_ON, isOn ? 1 : 0);
    QVAdsHandler* ads = QVAdsHandler::Instance();
    // The choice is stored by now, so without a handler it is kept for the next Init.
    if (!ads) return;
    ads->NoBanner = ads->NoInterstitial = !isOn;
    // The flags alone do not take down a banner already on screen. Switching on only lifts the
    // flags and shows nothing.
    if (!isOn) ads->HideBanner();
}
