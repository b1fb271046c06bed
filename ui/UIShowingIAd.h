#pragma once
// The short notice before an interstitial: it counts 3, 2, 1, starts the ad, thanks the
// player, and closes once the ad is over (or at once when the ad would not start). Result
// pages ask for it through ShowAd and wait while it is enabled before they move on.
#include "platform/runtime/Coroutine.h"
#include "ui/UIPage.h"

#include <string>

class QVText;

class UIShowingIAd : public UIPage {
public:
    static constexpr float COUNT_TIME = 0.55f;
    // An ad that never reports itself on screen releases the notice after this long.
    static constexpr float AD_WAIT_TIME = 3.0f;
    static constexpr const char* THANKS_TEXT_KEY = "MENU_THANKS_AD_TEXT";
    static constexpr const char* SHOWING_TEXT_KEY = "MENU_SHOWING_AD_TEXT";

    static inline Engine::Ref<UIShowingIAd> I;

    Engine::Ref<QVText> m_showAdsText;
    Engine::Ref<QVText> m_countText;
    bool m_adShown = false;
    float m_timeSinceAdShown = 0.0f; // game time, seconds

    // Names the next interstitial and opens the notice; nothing without the page.
    static void ShowAd(const std::string& s);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateCount();
    void SetNotice(const char* key);
    Engine::Routine ThankLater();
};
