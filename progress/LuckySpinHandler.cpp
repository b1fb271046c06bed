/*
 * Opens the lucky wheel page when its scene starts; the page is enabled after HideAllMenus, so
 * that it is not hidden with the rest.
 */
#include "progress/LuckySpinHandler.h"

#include "platform/runtime/Scene.h"
#include "progress/UILuckySpin.h"
#include "ui/UIHandler.h"

void LuckySpinHandler::Start() {
    UIHandler* ui = UIHandler::I.Get();
    if (!ui) return;
    if (!m_luckySpinUI) m_luckySpinUI = ui->GetMenu<UILuckySpin>();
    ui->HideAllMenus();
    if (UILuckySpin* page = m_luckySpinUI.Get()) page->Enable(true);
}

void LuckySpinHandler::Load() { Engine::SceneManager::LoadScene(SCENE); }
