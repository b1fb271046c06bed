#include "services/GameManager.h"

#include "progress/SkinHandler.h"
#include "racers/ResourcesManager.h"

void GameManager::Awake() {
    QVGameManager::Awake();
    I = this;
    if (ResourcesManager* rs = m_rsManager.Get())
        if (SkinHandler* skins = rs->m_skinHandler.Get()) skins->EnsureSelection();
}

void GameManager::OnDestroy() {
    QVGameManager::OnDestroy();
    if (I.Get() == this) I = nullptr;
}
