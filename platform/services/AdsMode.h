#pragma once
// Which adverts the local SDK serves: "house" (the game's own sponsor cards, the default),
// "never" (no advert is ever ready) or "fail" (adverts are offered and fail to play). Kept
// in the settings store so a run and its tests can pick a refusal path.
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class AdsMode { House, Never, Fail };

class AdsSettings {
public:
    static constexpr const char* kModeKey = "ads_mode";
    // How long the sponsor cards count down, in seconds (settings with these defaults).
    static constexpr const char* kVideoSecondsKey = "ads_video_seconds";
    static constexpr const char* kInterstitialSecondsKey = "ads_interstitial_seconds";
    static constexpr float kVideoSeconds = 5.0f;
    static constexpr float kInterstitialSeconds = 3.0f;

    static AdsMode Mode();
    static void SetMode(AdsMode mode);
    static float VideoSeconds();
    static float InterstitialSeconds();

    static std::optional<AdsMode> Parse(std::string_view word); // "house", "never", "fail"
    static const char* Word(AdsMode mode);
};

} // namespace Engine
