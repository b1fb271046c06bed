/*
 * Gives the enabled page's canvas the main camera, and on "NoThanksButton" closes the page and
 * calls the level loader.
 */
#include "progress/UIGachaMachine.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "race/LevelLoader.h"

void UIGachaMachine::OnEnable() {
    // OnEnable can run while the page itself is not enabled; the canvas is then left alone.
    if (!IsEnabled()) return;
    if (Engine::Canvas* c = m_canvas.Get()) c->worldCamera = Engine::Camera::main();
}

void UIGachaMachine::OnButtonClicked(Engine::Button* button) {
    UIPage::OnButtonClicked(button);
    if (IsName(button, "NoThanksButton")) {
        Enable(false);
        LevelLoader::Load();
    }
    // "GetCoinsButton": the machine takes no coins yet.
}
