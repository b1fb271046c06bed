/*
 * Start finds the gacha page if unset, hides the menus and only then enables it, as hiding
 * afterwards could close it again.
 */
#include "progress/GachaMachineHandler.h"

#include "platform/runtime/Scene.h"
#include "progress/UIGachaMachine.h"
#include "ui/UIHandler.h"

void GachaMachineHandler::Start() {
    UIHandler* ui = UIHandler::I.Get();
    if (!ui) return;
    if (!m_gachaMachineUI) m_gachaMachineUI = ui->GetMenu<UIGachaMachine>();
    ui->HideAllMenus();
    if (UIGachaMachine* page = m_gachaMachineUI.Get()) page->Enable(true);
}

void GachaMachineHandler::Load() { Engine::SceneManager::LoadScene(SCENE); }
