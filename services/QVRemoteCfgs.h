#pragma once
// Ad pacing and rating thresholds in the settings store, and the analytics SDK's remote
// values that overwrite them once per run.
#include "platform/runtime/RuntimeLocal.h"

namespace QV {

class QVRemoteCfgs {
public:
    static constexpr const char* FIRST_AD_SECONDS = "first_ad_seconds";
    static constexpr const char* AD_FREQUENCY_SECONDS = "ad_frequency_seconds";
    static constexpr const char* FIRST_AD_LEVEL = "first_ad_level";
    static constexpr const char* AD_FREQUENCY_LEVELS = "ad_frequency_levels";
    static constexpr const char* RATING_POP_UP = "rating_pop_up";
    static constexpr const char* PLEASE_RATE_POP_UP = "please_rate_pop_up";

    static int GetFirstAdSeconds();
    static void SetFirstAdSeconds(int v);
    static int GetAdFequencySeconds();
    static void SetAdFequencySeconds(int v);
    static int GetFirstAdLevel();
    static void SetFirstAdLevel(int v);
    static int GetAdFequencyLevels();
    static void SetAdFequencyLevels(int v);
    static int GetRatingPopUp();
    static int GetPleaseRatePopUp();
};

} // namespace QV

class QVGARemoteCfgs {
public:
    static constexpr const char* AD_ON = "ad_on";
    static constexpr const char* FIRST_AD = "first_ad";
    static constexpr const char* FREQ_AD = "freq_ad";

    // The remote values were applied in this run.
    static inline Engine::RuntimeLocal<bool> m_isUpdate{false};

    static void Init();
    static void UpdateConfigs();
    static int GetFirstAd();
    static void SetFirstAd(int v);
    static int GetFreqAd();
    static void SetFreqAd(int v);
    static bool IsAdOn();
    static void SetAdOn(bool isOn);
    static bool CanSwipeAgain() { return true; }
};
using QV::QVRemoteCfgs;
