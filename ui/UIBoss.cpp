/*
 * OnEnable fills the coin panel, then picks the win or lose block from the player's state; with no
 * player both are off, and a loss also sends the end event.
 */
#include "ui/UIBoss.h"

#include "platform/runtime/GameObject.h"
#include "race/LevelManager.h"
#include "racers/Player.h"

void UIBoss::OnEnable() {
    UIEarnedCoinsPage::OnEnable();
    LevelManager* lm = LevelManager::I.Get();
    if (!lm) return;
    ShowEarnedCoins();
    Player* player = lm->m_player.Get();
    if (Engine::GameObject* win = m_winHolder.Get()) win->SetActive(player && player->IsBossWin());
    const bool failed = player && player->IsBossFailed();
    if (Engine::GameObject* lose = m_loseHolder.Get()) lose->SetActive(failed);
    if (failed) LevelManager::SendEndEvent(false);
}
