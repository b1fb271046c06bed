/*
 * Lays out the pause box: a dim backdrop, a panel, a title and a column of four buttons. The
 * buttons take their names from constants in UIPause, so the layout and the page cannot drift
 * apart on them.
 */
#include "content/ui/PausePage.h"

#include "content/ui/UIBuild.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/UIPause.h"

namespace UIRoot {

void BuildPause(Engine::GameObject& root) {
    Engine::BuildScope scope;
    UIPause* page = UIBuild::MakePage<UIPause>(root, "UIPause");
    Engine::GameObject& go = *page->gameObject();
    UIBuild::MakeDarkPanel(go, 0.6f);
    Engine::Image* box = UIBuild::MakeImage(go, "Box", "ui_panel", {0.0f, 0.0f}, {760.0f, 1000.0f},
                                            {0.1f, 0.12f, 0.22f, 0.95f});
    Engine::GameObject& b = *box->gameObject();
    Engine::GameObject* title = UIBuild::MakeRect(b, "Title", {0.0f, 370.0f}, {700.0f, 160.0f});
    UIBuild::MakeLabel(*title, "TitleText", "PAUSED", 96.0f);
    UIBuild::GoButton(
        UIBuild::MakeButton(b, UIPause::RESUME_BUTTON, "RESUME", {0.0f, 160.0f}, {520.0f, 160.0f}));
    Engine::Button* sound =
        UIBuild::MakeButton(b, UIPause::SOUND_BUTTON, "SOUND: ON", {0.0f, -30.0f}, {520.0f, 130.0f});
    // The page keeps this label so that the caption can follow the setting; "SOUND: ON" is only
    // the starting text. The music button below works the same way.
    page->m_soundText = sound->GetComponentInChildren<Engine::RichText>(true);
    Engine::Button* music =
        UIBuild::MakeButton(b, UIPause::MUSIC_BUTTON, "MUSIC: ON", {0.0f, -190.0f}, {520.0f, 130.0f});
    page->m_musicText = music->GetComponentInChildren<Engine::RichText>(true);
    // Home is styled quieter than Resume and sits 180 below Music, where the other steps are 190
    // and 160.
    UIBuild::QuietButton(
        UIBuild::MakeButton(b, UIPause::HOME_BUTTON, "HOME", {0.0f, -370.0f}, {520.0f, 130.0f}), 56.0f);
}

} // namespace UIRoot
