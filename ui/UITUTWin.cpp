/*
 * Closes the page and loads the next race on the first press; m_isLeaving swallows further presses
 * until the page is enabled again.
 */
#include "ui/UITUTWin.h"

#include "race/LevelManager.h"

void UITUTWin::OnEnable() {
    if (IsEnabled()) m_isLeaving = false;
}

void UITUTWin::OnButtonClicked(Engine::Button* button) {
    UIPage::OnButtonClicked(button);
    if (m_isLeaving) return;
    if (IsName(button, "ContinueButton") || IsName(button, "NoThanksButton")) {
        m_isLeaving = true;
        Enable(false);
        LevelManager::LoadGame(false);
    }
}
