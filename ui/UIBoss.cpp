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
    if (Engine::GameObject* lose = m_loseHolder.Get()) lose->SetActive(player && player->IsBossFailed());
}
