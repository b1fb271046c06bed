/*
 * Handles a lost round from the level's start to the load of the next one. SetUp must run before
 * the race, while the stored round is still the one being played. Enabling the page arms the fail
 * animation, and the next Update starts it. Each way out ends in LevelManager::LoadGame, with true
 * for a bought retry and false otherwise, and m_isLeaving makes the page ignore clicks once one is
 * chosen.
 */
#include "ui/UILose.h"

#include "platform/runtime/GameObject.h"
#include "progress/UITournamentProgressNew.h"
#include "progress/UserData.h"
#include "race/LevelManager.h"
#include "services/GameManager.h"
#include "services/QVAdsHandler.h"
#include "ui/BuyButtonBehavior.h"
#include "ui/UIShowingIAd.h"

void UILose::SetUp() {
    if (UITournamentProgressNew* view = m_progressNew.Get()) view->SetUp();
    m_lastRoundRem = UserData::GetLastRound();
    if (m_videoAdsButton) m_videoAdsButton->gameObject()->SetActive(true);
    if (m_noThanksButton) m_noThanksButton->SetActive(true);
    if (m_playAgainButton) m_playAgainButton->SetActive(false);
}

void UILose::OnEnable() {
    // The callback can arrive while the page itself is not enabled; the animation must not be
    // armed then.
    if (!IsEnabled()) return;
    m_isLeaving = false;
    // The view is woken with the page; its animation starts on the page's first frame.
    m_failRoundPending = true;
    if (UITournamentProgressNew* view = m_progressNew.Get()) view->gameObject()->SetActive(true);
}

void UILose::Update() {
    UIPage::Update();
    if (!m_failRoundPending) return;
    // Cleared before the call, so the round is failed once per enabling.
    m_failRoundPending = false;
    if (UITournamentProgressNew* view = m_progressNew.Get()) view->FailRound(nullptr);
}

void UILose::OnButtonClicked(Engine::Button* button) {
    UIPage::OnButtonClicked(button);
    if (m_isLeaving) return;
    if (IsName(button, "ReplayWithAdButton")) {
        QVAdsHandler* ads = QVAdsHandler::Instance();
        GameManager* gm = GameManager::I.Get();
        if (!ads || !ads->IsRewardBasedVideoLoaded() || !gm) {
            // m_isLeaving is still false here, so both buttons keep working after the refusal.
            if (BuyButtonBehavior* wiggle = m_videoAdsButton.Get()) wiggle->StartBehaviour();
            return;
        }
        Engine::Ref<UILose> self(this);
        gm->ShowVideoAds(GameManager::VideoPlace::ReplayRound, -1, [self](bool success) {
            // The page is looked up again when the video ends. If it is gone, or "no thanks" was
            // pressed meanwhile, the result is dropped.
            UILose* page = self.Get();
            // A failed video leaves the page as it was, offer and all.
            if (!success || !page || page->m_isLeaving) return;
            page->m_isLeaving = true;
            page->Enable(false);
            // The loss sent the tournament back to its first round; the video buys this one again.
            UserData::SetLastRound(page->m_lastRoundRem);
            LevelManager::LoadGame(true);
        });
    } else if (IsName(button, "NoThanksButton") || IsName(button, "ReplayButton")) {
        m_isLeaving = true;
        UserData::ResetKeyGot();
        QVAdsHandler* ads = QVAdsHandler::Instance();
        if (ads && ads->CanShowInterstitial() && UIShowingIAd::I) {
            UIShowingIAd::ShowAd("Lose");
            // The page stays enabled behind the ad and is closed by the coroutine.
            StartCoroutine(LeaveAfterInterstitial());
            return;
        }
        Enable(false);
        LevelManager::LoadGame(false);
    }
}

Engine::Routine UILose::LeaveAfterInterstitial() {
    // Ends when the ad page is disabled or no longer exists, so a vanished ad cannot block the
    // load. ShowAd has to come first, as a page not yet enabled would end the wait at once.
    co_await Engine::WaitWhile{[] {
        UIShowingIAd* ad = UIShowingIAd::I.Get();
        return ad && ad->IsEnabled();
    }};
    Enable(false);
    LevelManager::LoadGame(false);
}
