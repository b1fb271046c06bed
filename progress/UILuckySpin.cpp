/*
 * Runs the wheel page on two flags: m_canSpinAgain says whether the paid respin is still on offer,
 * and m_leaving that the page is on its way out. OnEnable resets both. OnRewardShown then either
 * shows the offer or leaves, and the buttons lead to a rewarded video or towards the next race.
 * Each way out ends in Leave, which closes the page and loads the game.
 */
#include "progress/UILuckySpin.h"

#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "progress/LuckyWheel.h"
#include "race/LevelManager.h"
#include "services/GameManager.h"
#include "services/QVAdsHandler.h"
#include "ui/BuyButtonBehavior.h"
#include "ui/UIShowingIAd.h"

void UILuckySpin::Awake() {
    UIPage::Awake();
    // The wheel gets a reference back to the page, through which it can reach OnRewardShown.
    if (LuckyWheel* wheel = m_luckyWheel.Get()) wheel->m_ui = Engine::Ref<UILuckySpin>(this);
}

void UILuckySpin::OnEnable() {
    if (!IsEnabled()) return;
    if (Engine::Canvas* c = m_canvas.Get()) c->worldCamera = Engine::Camera::main();
    if (m_spinAgainHolder) m_spinAgainHolder->SetActive(false);
    m_canSpinAgain = true;
    m_leaving = false;
}

void UILuckySpin::OnRewardShown() {
    if (m_canSpinAgain) {
        if (m_spinAgainHolder) m_spinAgainHolder->SetActive(true);
        return;
    }
    Leave();
}

void UILuckySpin::OnButtonClicked(Engine::Button* button) {
    UIPage::OnButtonClicked(button);
    // While the page waits for an interstitial to close, further clicks must not start another ad
    // or load the game twice.
    if (m_leaving) return;
    if (IsName(button, "NoThanksButton")) {
        m_leaving = true;
        QVAdsHandler* ads = QVAdsHandler::Instance();
        if (ads && ads->CanShowInterstitial() && UIShowingIAd::I) {
            UIShowingIAd::ShowAd("Win");
            StartCoroutine(LeaveAfterInterstitial());
        } else {
            Leave();
        }
    } else if (IsName(button, "SpinWithAdButton")) {
        if (!m_canSpinAgain) return;
        QVAdsHandler* ads = QVAdsHandler::Instance();
        GameManager* gm = GameManager::I.Get();
        const auto refuse = [this] {
            if (BuyButtonBehavior* wiggle = m_spinAgainButton.Get()) wiggle->StartBehaviour();
        };
        if (!ads || !ads->IsRewardBasedVideoLoaded() || !gm) return refuse();
        Engine::Ref<UILuckySpin> self(this);
        const bool started = gm->ShowVideoAds(GameManager::VideoPlace::MoreSpin, -1, [self](bool success) {
            UILuckySpin* page = self.Get();
            // The video ends later: by then the page may be gone, leaving or already respun, so
            // the offer is checked again.
            if (!success || !page || page->m_leaving || !page->m_canSpinAgain) return;
            if (LuckyWheel* wheel = page->m_luckyWheel.Get()) wheel->ResetMe();
            if (page->m_spinAgainHolder) page->m_spinAgainHolder->SetActive(false);
            // With the offer spent, the next OnRewardShown leaves instead of offering again.
            page->m_canSpinAgain = false;
        });
        if (!started) refuse();
    }
}

Engine::Routine UILuckySpin::LeaveAfterInterstitial() {
    co_await Engine::WaitWhile{[] { return UIShowingIAd::I && UIShowingIAd::I->IsEnabled(); }};
    Leave();
}

void UILuckySpin::Leave() {
    m_leaving = true;
    Enable(false);
    LevelManager::LoadGame(false);
}
