#include "content/race/RaceFeedback.h"

#include "content/race/Palette.h"
#include "content/ui/UIBuild.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "qv/CombineEffect.h"
#include "race/LevelManager.h"
#include "ui/TextPopup.h"

#include <string>

namespace Content {
namespace {

using Engine::GameObject;

// Over the race and the HUD, under the key row and the tutorial hints.
constexpr int kPopupSortingOrder = 400;
constexpr int kPopupCount = 3;
// Above the middle of the screen: over the gate the runner has just passed, clear of the
// question card at the top and the runner at the bottom.
constexpr float kPopupY = 180.0f;

void BuildTextPopups(Engine::Transform* root, LevelManager* lm) {
    GameObject* canvas = GameObject::Create("TextPopups", root);
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>()->SetSortingOrder(kPopupSortingOrder);
    canvas->AddComponent<Engine::CanvasScaler>();
    auto* group = canvas->AddComponent<Engine::CanvasGroup>();
    group->blocksRaycasts = false; // floating words never take a touch
    group->interactable = false;
    GameObject* spot = UIBuild::MakeRect(*canvas, "PopupSpot", {0.0f, kPopupY}, {1000.0f, 200.0f});
    auto* handler = canvas->AddComponent<TextPopupHandler>();
    for (int i = 0; i < kPopupCount; ++i) {
        GameObject* go =
            UIBuild::MakeRect(*spot, "Popup" + std::to_string(i), {0.0f, 0.0f}, {1000.0f, 200.0f});
        auto* popup = go->AddComponent<TextPopup>();
        popup->m_canvasGroup = go->AddComponent<Engine::CanvasGroup>();
        // A deep shadow under warm gold: it reads on sky, track and walls alike.
        GameObject* shadowGo = UIBuild::MakeRect(*go, "Shadow", {6.0f, -8.0f}, {1000.0f, 200.0f});
        popup->m_shadow = UIBuild::MakeLabel(*shadowGo, "Text", "", 120.0f, Rgb(60, 24, 90));
        GameObject* textGo = UIBuild::MakeRect(*go, "Front", {0.0f, 0.0f}, {1000.0f, 200.0f});
        popup->m_text = UIBuild::MakeLabel(*textGo, "Text", "", 120.0f, Rgb(255, 214, 64));
        handler->m_texts.emplace_back(popup);
        go->SetActive(false); // each waits hidden for its words
    }
    lm->m_textPopupHandler = handler;
}

// Gold and white stars bursting round the runner's chest; they stay where they were born,
// so the runner leaves them behind.
CombineEffect* BuildCorrectAnswerEffect(Engine::Transform* runner) {
    GameObject* go = GameObject::Create("CorrectAnswerEffect", runner);
    go->transform()->SetLocalPosition({0.0f, 1.3f, 0.6f});
    const glm::vec4 colours[] = {Rgb(255, 214, 64), Rgb(255, 255, 255), Rgb(120, 230, 140)};
    for (const glm::vec4& c : colours) {
        GameObject* part = GameObject::Create("Stars", go->transform());
        auto* ps = part->AddComponent<Engine::ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.loop = false;
        ps->main.duration = 0.7f;
        ps->main.startLifetime = 0.7f;
        ps->main.startSpeed = 5.0f;
        ps->main.startSize = 0.3f;
        ps->main.startColor = c;
        ps->main.gravityModifier = 0.4f;
        ps->main.maxParticles = 16;
        ps->main.simulationSpace = Engine::ParticleSystem::SimulationSpace::World;
        ps->emission.rateOverTime = 0.0f;
        ps->emission.bursts.push_back({0.0f, 16});
        ps->shape.shapeType = Engine::ParticleSystem::ShapeType::Sphere;
        ps->shape.radius = 0.5f;
    }
    auto* effect = go->AddComponent<CombineEffect>();
    go->SetActive(false);
    return effect;
}

} // namespace

void BuildRaceFeedback(Engine::Transform* root, LevelManager* lm, Engine::Transform* runner) {
    BuildTextPopups(root, lm);
    if (runner) lm->m_correctAnswerEffect = BuildCorrectAnswerEffect(runner);
}

} // namespace Content
