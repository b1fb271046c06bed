/*
 * Counts down on a page of its own, starts an interstitial ad and closes once the ad is over.
 * ShowAd stores the ad's name and enables the page, OnEnable resets the state, and Update then
 * works in two phases split by m_adShown: countdown first, then waiting for the ad to end. The
 * next ad is requested only after the page has closed.
 */
#include "ui/UIShowingIAd.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "qv/QVAudioManager.h"
#include "services/QVAdsHandler.h"
#include "services/QVOrvaneAdsHandler.h"
#include "ui/QVText.h"
#include "ui/theLocalizer.h"

#include <algorithm>
#include <cmath>

namespace {
bool IsInterstitialShowing() {
    QVAdsHandler* ads = QVAdsHandler::Instance();
    // Without an ads handler nothing counts as showing, so a waiting page closes.
    return ads && ads->IsInterstitialShowing();
}
} // namespace

void UIShowingIAd::ShowAd(const std::string& s) {
    UIShowingIAd* page = I.Get();
    if (!page) return;
    QVAdsHandler::InterstitialName = s;
    page->Enable(true);
}

void UIShowingIAd::Awake() {
    I = this;
    UIPage::Awake();
}

void UIShowingIAd::OnDestroy() {
    if (I.Get() == this) I = nullptr;
}

void UIShowingIAd::OnEnable() {
    m_adShown = false;
    // Must precede UpdateCount, which works out the number from the timer.
    m_timer = 0.0f;
    UpdateCount();
    SetNotice(THANKS_TEXT_KEY);
    m_timeSinceAdShown = Engine::Time::time();
}

void UIShowingIAd::SetNotice(const char* key) {
    if (QVText* t = m_showAdsText.Get()) t->SetText(theLocalizer::I()->GetText(key));
}

void UIShowingIAd::UpdateCount() {
    QVText* t = m_countText.Get();
    if (!t) return;
    // Each third of COUNT_TIME takes one off: k = 0, 1, 2 shows 3, 2, 1. At k = 3 the lower bound
    // holds the display at 1, so 0 never appears.
    const int k = static_cast<int>(std::floor(m_timer / (COUNT_TIME / 3.0f)));
    const std::string shown = std::to_string(std::max(3 - std::min(k, 3), 1));
    if (t->text() != shown) QVAudioManager::Play("Tick"); // a pip for each new number
    t->SetText(shown);
}

void UIShowingIAd::Update() {
    UIPage::Update();
    if (!IsEnabled()) return;
    if (!m_adShown) UpdateCount();
    if (m_adShown) {
        // Ends the wait after AD_WAIT_TIME even if the handler still reports an ad, unless
        // InterstitialShown is set.
        const bool overdue = Engine::Time::time() - m_timeSinceAdShown >= AD_WAIT_TIME &&
                             !QVOrvaneAdsHandler::InterstitialShown;
        if (overdue || !IsInterstitialShowing()) {
            SetNotice(THANKS_TEXT_KEY);
            if (QVText* t = m_countText.Get()) t->SetText("");
            Enable(false);
            Show(false);
            if (QVAdsHandler* ads = QVAdsHandler::Instance()) ads->RequestInterstitial();
        }
    } else if (m_timer > COUNT_TIME) {
        QVAdsHandler* ads = QVAdsHandler::Instance();
        m_adShown = ads && ads->ShowInterstitial(true, true);
        // No ad could be started, so the page fades out without a notice.
        if (!m_adShown) {
            Enable(false);
            return;
        }
        m_timeSinceAdShown = Engine::Time::time();
        SetNotice(SHOWING_TEXT_KEY);
        if (QVText* t = m_countText.Get()) t->SetText("");
        StartCoroutine(ThankLater());
    }
}

// Runs beside Update, and looks the labels up only after the wait, as they may be gone by then.
Engine::Routine UIShowingIAd::ThankLater() {
    co_await Engine::WaitForSeconds{1.0f};
    SetNotice(THANKS_TEXT_KEY);
    if (QVText* t = m_countText.Get()) t->SetText("");
}
