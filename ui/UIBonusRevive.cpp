/*
 * The page counts down and leaves through Exit or OnVideoResult. Running out of time or pressing
 * no thanks calls Exit; a started video sets m_adsClicked, which holds back the expiry check and
 * both buttons until the result revives the player or opens the result page. Both ways out disable
 * the page before anything else happens.
 */
#include "ui/UIBonusRevive.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Mathf.h"
#include "platform/ui/Image.h"
#include "qv/QVAudioManager.h"
#include "race/LevelEntity.h"
#include "race/LevelManager.h"
#include "services/GameManager.h"
#include "services/QVAdsHandler.h"
#include "ui/BuyButtonBehavior.h"
#include "ui/QVText.h"
#include "ui/UIBonus.h"
#include "ui/UIBoss.h"
#include "ui/UIHandler.h"

#include <algorithm>
#include <cmath>

namespace {
bool IsBossResult() {
    LevelManager* lm = LevelManager::I.Get();
    LevelEntity* level = lm ? lm->GetLevel() : nullptr;
    return level && (level->IsBossMode() || level->IsBasketballMode());
}
bool IsVideoLoaded() {
    QVAdsHandler* ads = QVAdsHandler::Instance();
    return GameManager::I && ads && ads->IsRewardBasedVideoLoaded();
}
} // namespace

void UIBonusRevive::OnEnable() {
    // Both resets must come before UpdateCount: the timer then gives 5, and -1 differs from it, so
    // the label is written at once.
    m_countNumber = -1;
    m_timer = 0.0f;
    UpdateCount();
    if (Engine::Image* meter = m_circleMeter.Get()) meter->SetFillAmount(1.0f);
    m_adsClicked = false;
}

void UIBonusRevive::Update() {
    UIPage::Update();
    if (!IsEnabled() || m_adsClicked) return;
    // After 2 of the 5 seconds c is 0.4 and the meter stands at 0.6.
    const float c = std::clamp(m_timer / REVIVE_TIME, 0.0f, 1.0f);
    if (Engine::Image* meter = m_circleMeter.Get()) meter->SetFillAmount(1.0f - c);
    UpdateCount();
    if (c >= 1.0f - Engine::Mathf::Epsilon) Exit();
}

void UIBonusRevive::UpdateCount() {
    // Rounding up shows 4 at 1.2 s (3.8 left) and 0 only at the end. The return below keeps the
    // tick and the label's restart to once per number.
    const int n = static_cast<int>(std::ceil(REVIVE_TIME - m_timer));
    if (n == m_countNumber) return;
    m_countNumber = n;
    if (n > 0 && n <= 3) QVAudioManager::Play("Tick"); // the last seconds pip
    if (QVText* t = m_countText.Get()) {
        t->SetText(std::to_string(n));
        t->gameObject()->SetActive(false); // replays its appear animation
        t->gameObject()->SetActive(true);
    }
}

void UIBonusRevive::OpenResultPage() {
    UIHandler* ui = UIHandler::I.Get();
    if (!ui) return;
    if (IsBossResult())
        ui->GotoMenu<UIBoss>();
    else
        ui->GotoMenu<UIBonus>();
}

void UIBonusRevive::Exit() {
    Enable(false);
    LevelManager* lm = LevelManager::I.Get();
    // Boss and basketball levels go to their result page even when no coins were added.
    if ((lm && lm->GetCoinsAdded() > 0) || IsBossResult()) {
        OpenResultPage();
        return;
    }
    LevelManager::LoadGame(false);
}

void UIBonusRevive::OnButtonClicked(Engine::Button* button) {
    UIPage::OnButtonClicked(button);
    if (!IsEnabled()) return;
    if (IsName(button, "ContinueButton")) {
        if (m_adsClicked) return;
        if (!IsVideoLoaded()) {
            // The countdown keeps running while the button wiggles.
            if (BuyButtonBehavior* wiggle = m_videoAdsButton.Get()) wiggle->StartBehaviour();
            return;
        }
        m_adsClicked = true; // the countdown waits for the video's result
        // The callback holds a Ref instead of this, because the page may be gone when the video
        // answers; Get then gives null.
        Engine::Ref<UIBonusRevive> self(this);
        const bool started =
            GameManager::I->ShowVideoAds(GameManager::VideoPlace::BonusRevive, -1, [self](bool success) {
                if (UIBonusRevive* page = self.Get()) page->OnVideoResult(success);
            });
        if (!started) m_adsClicked = false; // no result will come: let the countdown go on
    } else if (IsName(button, "NoThanksButton")) {
        // Ignored while a video is pending, since its result will close the page.
        if (!m_adsClicked) Exit();
    }
}

// A failed video gives no second try: it goes to the result page without the coin check that Exit
// makes.
void UIBonusRevive::OnVideoResult(bool success) {
    if (success) {
        Enable(false);
        if (LevelManager* lm = LevelManager::I.Get()) lm->Revive();
        return;
    }
    Enable(false);
    OpenResultPage();
}
