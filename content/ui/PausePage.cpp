#include "content/ui/PausePage.h"

#include "content/ui/UIBuild.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Image.h"
#include "ui/UIPause.h"

namespace UIRoot {

void BuildPause(Engine::GameObject& root) {
    Engine::BuildScope scope;
    UIPause* page = UIBuild::MakePage<UIPause>(root, "UIPause");
    Engine::GameObject& go = *page->gameObject();
    UIBuild::MakeDarkPanel(go, 0.6f);
    Engine::Image* box = UIBuild::MakeImage(go, "Box", "ui_panel", {0.0f, 0.0f}, {760.0f, 700.0f});
    Engine::GameObject& b = *box->gameObject();
    Engine::GameObject* title = UIBuild::MakeRect(b, "Title", {0.0f, 220.0f}, {700.0f, 160.0f});
    UIBuild::MakeLabel(*title, "TitleText", "PAUSED", 96.0f);
    UIBuild::MakeButton(b, UIPause::RESUME_BUTTON, "RESUME", {0.0f, 10.0f}, {520.0f, 160.0f},
                        "ui_button_green");
    UIBuild::MakeButton(b, UIPause::HOME_BUTTON, "HOME", {0.0f, -200.0f}, {520.0f, 160.0f});
}

} // namespace UIRoot
