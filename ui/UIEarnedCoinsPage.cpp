#include "ui/UIEarnedCoinsPage.h"

#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "race/LevelManager.h"
#include "ui/UIShowingIAd.h"

namespace {
bool CanShowInterstitial() { return false; }
} // namespace

void UIEarnedCoinsPage::OnEnable() { m_leaving = false; }

void UIEarnedCoinsPage::ShowEarnedCoins() {}

void UIEarnedCoinsPage::OnButtonClicked(Engine::Button* button) {
    UIPage::OnButtonClicked(button);
    if (m_leaving || !IsEnabled()) return;
    if (IsName(button, "ContinueButton") || IsName(button, "NoThanksButton"))
        Leave();
    else if (IsName(button, "ClaimWithAdButton"))
        ClaimWithAd();
}

void UIEarnedCoinsPage::Leave() {
    m_leaving = true;
    if (CanShowInterstitial() && UIShowingIAd::I) {
        UIShowingIAd::ShowAd(INTERSTITIAL_NAME);
        StartCoroutine(WaitForAdThenLoad());
        return;
    }
    CloseAndLoad();
}

void UIEarnedCoinsPage::CloseAndLoad() {
    m_leaving = true;
    Enable(false);
    LevelManager::LoadGame(false);
}

Engine::Routine UIEarnedCoinsPage::WaitForAdThenLoad() {
    co_await Engine::WaitWhile{[] {
        UIShowingIAd* ad = UIShowingIAd::I.Get();
        return ad && ad->IsEnabled();
    }};
    CloseAndLoad();
}

void UIEarnedCoinsPage::ClaimWithAd() {}

void UIEarnedCoinsPage::OnClaimResult(bool success) {
    if (!success) {
        CloseAndLoad();
        return;
    }
    m_leaving = true;
    StartCoroutine(WaitForCoinsThenLoad());
}

Engine::Routine UIEarnedCoinsPage::WaitForCoinsThenLoad() {
    co_await Engine::WaitUntil{[this] { return !IsBusyAfterClaim(); }};
    co_await Engine::WaitForSeconds{0.5f};
    CloseAndLoad();
}
