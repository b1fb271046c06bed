#include "content/race/BootScene.h"

#include "content/ui/UIBuild.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/runtime/Debug.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "race/Boot.h"
#include "race/StartupScreens.h"

namespace Content {

using Engine::GameObject;

void BuildBootScene() {
    GameObject::Create("FirstLoader")->AddComponent<QVFirstLoader>();

    GameObject* logo = GameObject::Create("Logo");
    logo->AddComponent<Engine::RectTransform>();
    logo->AddComponent<Engine::Canvas>();
    logo->AddComponent<Engine::CanvasScaler>();
    // Above the pages while it shows, but it never takes a touch.
    logo->GetComponent<Engine::Canvas>()->SetSortingOrder(20000);
    Engine::CanvasGroup* group = logo->AddComponent<Engine::CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;
    // The logo's backdrop is full red in its red channel: the splash detector knows the logo
    // is on screen once it reads that at the bottom edge.
    GameObject* bg = UIBuild::MakeStretched(*logo, "Backdrop");
    Engine::Image* back = bg->AddComponent<Engine::Image>();
    back->sprite = Engine::Sprite("ui_white");
    back->color = glm::vec4(1.0f, 0.55f, 0.12f, 1.0f);
    back->raycastTarget = false;
    GameObject* title = UIBuild::MakeRect(*logo, "Title", {0.0f, 120.0f}, {1000.0f, 260.0f});
    UIBuild::MakeLabel(*title, "TitleText", "QUIZZAROO", 150.0f);
    GameObject* maker = UIBuild::MakeRect(*logo, "Maker", {0.0f, -80.0f}, {1000.0f, 120.0f});
    UIBuild::MakeLabel(*maker, "MakerText", "a Quovix game", 60.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.85f));

    Engine::AudioSource* jingle = logo->AddComponent<Engine::AudioSource>();
    jingle->clip = Engine::SoundBank::Find("Jingle");
    logo->AddComponent<QuovixLogo>();
    auto* splash = logo->AddComponent<SplashGoneDetector>();
    splash->onSplashScreenHidden.push_back(
        [] { Engine::Debug::Log("The splash screen is gone: the logo shows"); });
    // It fades out over the home page once the game is up.
    Engine::Object::DontDestroyOnLoad(logo);
}

} // namespace Content
