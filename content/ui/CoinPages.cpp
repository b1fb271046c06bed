#include "content/ui/CoinPages.h"

#include "content/ui/UIBuild.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/UIDiamond.h"
#include "progress/UIDiamondText.h"
#include "progress/UIGiveCoinHandler.h"
#include "qv/QVScaleOnEnable.h"
#include "ui/QVText.h"

namespace UIRoot {
namespace {

using Engine::GameObject;
using Engine::Image;

constexpr glm::vec4 kPillColour{0.0f, 0.0f, 0.0f, 0.45f};
constexpr float kIconSize = 96.0f;

// One flying icon; the fly-ins make copies under their target as they need them.
Engine::Template IconTemplate(const char* name, const char* sprite) {
    return Engine::Template(name, [sprite](GameObject& go) {
        go.AddComponent<Engine::RectTransform>()->SetSizeDelta({kIconSize * 0.8f, kIconSize * 0.8f});
        Image* img = go.AddComponent<Image>();
        img->sprite = Engine::Sprite(sprite);
        img->raycastTarget = false;
        go.AddComponent<UIDiamond>();
        go.SetActive(false);
    });
}

} // namespace

// ---- widgets ----

UIDiamondText* BuildCoinCounter(GameObject& parent, glm::vec2 pos) {
    Image* pill = UIBuild::MakeImage(parent, "CoinCounter", "ui_button", pos, {360.0f, 110.0f}, kPillColour);
    GameObject& go = *pill->gameObject();
    auto* counter = go.AddComponent<UIDiamondText>();
    // The coin is the text's own leading sprite; the label is left-aligned so it stays put
    // at the marker whatever the number of digits.
    GameObject* box = UIBuild::MakeRect(go, "CoinTextBox", {10.0f, 0.0f}, {300.0f, 100.0f});
    Engine::RichText* label = UIBuild::MakeLabel(*box, "CoinText", "", 60.0f);
    label->alignment = Engine::TextAnchor::MiddleLeft;
    label->gameObject()->AddComponent<QVScaleOnEnable>()->m_scaleAmp = 0.15f;
    counter->m_text = UIBuild::LabelWrapper(label);
    counter->m_diamondMarker =
        UIBuild::MakeRect(go, "CoinMarker", {-110.0f, 0.0f}, {60.0f, 60.0f})->transform();
    return counter;
}

UIGiveCoinHandler* BuildCoinFlyIn(GameObject& page, UIDiamondText* counter) {
    GameObject* go = UIBuild::MakeStretched(page, "CoinFlyIn");
    auto* handler = go->AddComponent<UIGiveCoinHandler>();
    handler->m_uiDimondPrefab = IconTemplate("FlyingCoin", "ui_coin");
    if (counter) handler->m_diamondWorldMarker = counter->GetTarget();
    return handler;
}

} // namespace UIRoot
