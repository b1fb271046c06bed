/*
 * Runs the page on which the player stakes a fixed number of coins, declines, or watches a video
 * to earn that many. OnEnable and UpdateStatus set the texts and the hint about missing coins from
 * the wallet. A bet starts TakeStake, which moves the coins out, fills the counter, passes the
 * stake to LevelManager and closes the page. While that runs, the hidden exit button serves as the
 * lock against further clicks.
 */
#include "progress/UIBetCoins.h"

#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "progress/MoneyText.h"
#include "progress/UIGiveCoinHandler.h"
#include "progress/UserData.h"
#include "race/LevelManager.h"
#include "services/GameManager.h"
#include "services/QVAdsHandler.h"
#include "ui/BuyButtonBehavior.h"
#include "ui/QVText.h"
#include "ui/theLocalizer.h"

std::string UIBetCoins::GetStakeText(int taken) {
    return MoneyText::Format(COIN_BET_FORMAT, {std::to_string(taken), std::to_string(COIN_BET)});
}

void UIBetCoins::OnEnable() {
    if (!IsEnabled()) return;
    if (Engine::Canvas* c = m_canvas.Get()) c->worldCamera = Engine::Camera::main();
    UpdateStatus();
    m_coins = UserData::GetCoins();
    if (Engine::GameObject* exit = m_exitButton.Get()) exit->SetActive(true);
    if (QVText* t = m_descText.Get())
        t->SetText(MoneyText::Format(theLocalizer::I()->GetText("MENU_BET_DESCRIPTIONS_TEXT"),
                                     {MoneyText::Format(COIN_TEXT_FORMAT, {std::to_string(COIN_BET)})}));
}

void UIBetCoins::UpdateStatus() {
    const int wallet = UserData::GetCoins();
    if (QVText* t = m_betCoinsText.Get()) t->SetText(GetStakeText(0));
    // The hint names only the difference: were the stake 100 and the wallet 30, it would ask for
    // 70. With exactly the stake in the wallet no hint shows.
    const bool short_ = wallet < COIN_BET;
    if (Engine::GameObject* more = m_getMoreCoinsHolder.Get()) more->SetActive(short_);
    if (Engine::GameObject* bet = m_betButton.Get()) bet->SetActive(true);
    if (short_)
        if (QVText* t = m_needMoreCoinsText.Get())
            t->SetText(MoneyText::Format(
                theLocalizer::I()->GetText("MENU_BET_YOU_NEED_COINS_TEXT"),
                {MoneyText::Format(COIN_PLUS_FORMAT, {std::to_string(COIN_BET - wallet)})}));
    m_coins = wallet;
}

void UIBetCoins::OnButtonClicked(Engine::Button* button) {
    UIPage::OnButtonClicked(button);
    // The exit button hides while the stake flies: nothing else may happen meanwhile.
    Engine::GameObject* exit = m_exitButton.Get();
    if (exit && !exit->activeSelf()) return;
    if (IsName(button, "BetButton")) {
        // Reads the wallet afresh instead of trusting m_coins, which holds the amount from the
        // last status update.
        if (UserData::GetCoins() < COIN_BET) {
            if (BuyButtonBehavior* wiggle = m_betBehavior.Get()) wiggle->StartBehaviour();
            return;
        }
        if (Engine::GameObject* more = m_getMoreCoinsHolder.Get()) more->SetActive(false);
        // Hidden before the coroutine starts, so a second click cannot take the stake twice.
        // OnEnable shows it again the next time the page opens.
        if (exit) exit->SetActive(false);
        StartCoroutine(TakeStake());
    } else if (IsName(button, "NoThanksButton")) {
        // Cleared before the load, so that LoadGame already finds the bonus level switched off.
        UserData::SetBonusLevelActive(false);
        Enable(false);
        LevelManager::LoadGame(false);
    } else if (IsName(button, "GetCoinsButton")) {
        QVAdsHandler* ads = QVAdsHandler::Instance();
        GameManager* gm = GameManager::I.Get();
        const auto refuse = [this] {
            if (BuyButtonBehavior* wiggle = m_getCoinBehavior.Get()) wiggle->StartBehaviour();
        };
        if (!ads || !ads->IsRewardBasedVideoLoaded() || !gm) {
            refuse();
            return;
        }
        // The callback can outlive the page, so it holds a Ref to test and not a bare this.
        Engine::Ref<UIBetCoins> self(this);
        const bool started =
            gm->ShowVideoAds(GameManager::VideoPlace::BetEarnCoins, -1, [self](bool success) {
                if (!success) return;
                // Earned is earned, even when the page has gone meanwhile.
                UserData::AddCoins(COIN_BET);
                // Works out the shortage again, so the hint goes once the reward covers the stake.
                if (UIBetCoins* page = self.Get()) page->UpdateStatus();
            });
        // A video that does not start gives the same wiggle as one that is not loaded.
        if (!started) refuse();
    }
}

Engine::Routine UIBetCoins::TakeStake() {
    // The counter is this amount less the current wallet: from 500 down to 480 it reads 20. It
    // must be read before any coin leaves.
    const int before = UserData::GetCoins();
    // The loop below tests m_coinHandler anew and not this pointer, because the handler may go
    // while the coroutine waits between frames.
    UIGiveCoinHandler* fly = m_coinHandler.Get();
    if (fly) {
        const glm::vec3 from = m_coinFromMarker ? m_coinFromMarker->position() : transform()->position();
        fly->GiveDiamonds(from, COIN_BET, true);
    } else {
        // No fly-out to take the stake coin by coin: it goes in one go.
        UserData::RemoveCoins(COIN_BET);
    }
    // The counter fills as the coins leave the wallet.
    while (m_coinHandler && !m_coinHandler->IsDone()) {
        if (QVText* t = m_betCoinsText.Get()) t->SetText(GetStakeText(before - UserData::GetCoins()));
        co_await Engine::WaitForNextFrame{};
    }
    // Sets the full stake whatever the last frame showed, and is the only counter update when
    // there is no handler.
    if (QVText* t = m_betCoinsText.Get()) t->SetText(GetStakeText(COIN_BET));
    co_await Engine::WaitForSeconds{0.5f};
    // The level learns of the stake only after the coins have been taken and the full counter has
    // stood for half a second.
    if (LevelManager* lm = LevelManager::I.Get()) lm->SetBetCoins(COIN_BET);
    Enable(false);
}
