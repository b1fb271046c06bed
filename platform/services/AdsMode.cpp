/*
 * Reads the advert mode and the card countdowns from the player preferences, with defaults in
 * place of missing or unusable values. Parse and Word translate between stored words and the enum,
 * so a new mode needs both.
 */
#include "platform/services/AdsMode.h"

#include "platform/storage/PlayerPrefs.h"

namespace Engine {

AdsMode AdsSettings::Mode() {
    return Parse(PlayerPrefs::GetString(kModeKey, "house")).value_or(AdsMode::House);
}

void AdsSettings::SetMode(AdsMode mode) { PlayerPrefs::SetString(kModeKey, Word(mode)); }

namespace {
float Seconds(const char* key, float fallback) {
    const float s = PlayerPrefs::GetFloat(key, fallback);
    // Both ends are allowed, so 0 and 600 pass, while -1, 601 or NaN gives the fallback.
    return s >= 0.0f && s <= 600.0f ? s : fallback; // a broken value never locks the screen
}
} // namespace

float AdsSettings::VideoSeconds() { return Seconds(kVideoSecondsKey, kVideoSeconds); }
float AdsSettings::InterstitialSeconds() { return Seconds(kInterstitialSecondsKey, kInterstitialSeconds); }

// The match is exact: "House" with a capital gives no value, which Mode turns into the default.
std::optional<AdsMode> AdsSettings::Parse(std::string_view word) {
    if (word == "house") return AdsMode::House;
    if (word == "never") return AdsMode::Never;
    if (word == "fail") return AdsMode::Fail;
    return std::nullopt;
}

const char* AdsSettings::Word(AdsMode mode) {
    switch (mode) {
    case AdsMode::Never: return "never";
    case AdsMode::Fail: return "fail";
    case AdsMode::House: break;
    }
    return "house";
}

} // namespace Engine
