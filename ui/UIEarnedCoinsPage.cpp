/*
 * A button press takes one of two routes to CloseAndLoad. Leave goes there directly or after an
 * interstitial; ClaimWithAd asks for a video, whose result either closes the page or pays the
 * extra coins and waits for them to land. Both routes set m_leaving, which blocks further presses
 * until OnEnable clears it.
 */
#include "ui/UIEarnedCoinsPage.h"

#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "progress/UIGiveCoinHandler.h"
#include "progress/UserData.h"
#include "race/LevelManager.h"
#include "services/GameManager.h"
#include "services/QVAdsHandler.h"
#include "ui/UIShowingIAd.h"
#include "ui/YouEarnedText.h"

namespace {
bool CanShowInterstitial() {
    QVAdsHandler* ads = QVAdsHandler::Instance();
    return ads && ads->CanShowInterstitial();
}
} // namespace

void UIEarnedCoinsPage::OnEnable() { m_leaving = false; }

void UIEarnedCoinsPage::ShowEarnedCoins() {
    if (LevelManager* lm = LevelManager::I.Get())
        if (YouEarnedText* panel = m_youEarnedText.Get()) panel->SetEarnedCoins(lm->GetCoinsAdded());
    if (Engine::Canvas* canvas = m_canvas.Get()) canvas->worldCamera = Engine::Camera::main();
}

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
    // An ad page that is gone counts as finished, so the wait cannot hang on it.
    co_await Engine::WaitWhile{[] {
        UIShowingIAd* ad = UIShowingIAd::I.Get();
        return ad && ad->IsEnabled();
    }};
    CloseAndLoad();
}

void UIEarnedCoinsPage::ClaimWithAd() {
    YouEarnedText* panel = m_youEarnedText.Get();
    // Returning before m_leaving is set keeps the other buttons usable after a refusal.
    if (!panel || !panel->OnClaimButtonClicked()) return; // no video: the claim button wiggles
    GameManager* gm = GameManager::I.Get();
    m_leaving = true; // the offer buttons are gone; the video decides what comes next
    // The video may outlast the page; a dead Ref makes the callback do nothing.
    Engine::Ref<UIEarnedCoinsPage> self(this);
    const bool started =
        gm && gm->ShowVideoAds(GameManager::VideoPlace::Earnedx3Coins, -1, [self](bool success) {
            if (UIEarnedCoinsPage* page = self.Get()) page->OnClaimResult(success);
        });
    // No callback follows a video that did not start, so the failure path runs here; otherwise
    // m_leaving would keep the page locked.
    if (!started) OnClaimResult(false);
}

void UIEarnedCoinsPage::OnClaimResult(bool success) {
    if (!success) {
        CloseAndLoad();
        return;
    }
    m_leaving = true;
    YouEarnedText* panel = m_youEarnedText.Get();
    const int extra = panel ? panel->MoreCoins(3) : 0;
    if (extra > 0) {
        if (UIGiveCoinHandler* coins = m_coinHandler.Get())
            coins->GiveDiamonds(panel->transform()->position(), extra, false);
        else
            UserData::AddCoins(extra); // no fly-in on this page: pay at once
    }
    StartCoroutine(WaitForCoinsThenLoad());
}

// The waits run in order: the coins land, then whatever the subclass holds the page open for (the
// cash window in UIBonus), then half a second more. A page without a coin handler passes the first
// wait at once.
Engine::Routine UIEarnedCoinsPage::WaitForCoinsThenLoad() {
    co_await Engine::WaitUntil{[this] {
        const UIGiveCoinHandler* coins = m_coinHandler.Get();
        return !coins || coins->IsDone();
    }};
    co_await Engine::WaitWhile{[this] { return IsBusyAfterClaim(); }};
    co_await Engine::WaitForSeconds{0.5f};
    CloseAndLoad();
}
