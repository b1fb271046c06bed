/*
 * Runs a chest page that a rewarded video opens. A click either closes the page and loads the
 * game, or asks for the video; only a successful video sets m_opening and starts OpenChest. That
 * routine plays the opening, draws an item or coins, hands the result to the supply box page and
 * closes this one. m_opening stays set until OnEnable clears it for the next showing.
 */
#include "progress/UIMysteryChest.h"

#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "progress/UISupplyBox.h"
#include "race/LevelManager.h"
#include "services/GameManager.h"
#include "services/QVAdsHandler.h"
#include "ui/BuyButtonBehavior.h"

#include <string_view>

namespace {
// Matches part of the object's name, so "OpenWithAdButton 2" counts as well; a null button matches
// nothing.
bool NameHas(const Engine::Button* b, std::string_view part) {
    return b && b->gameObject()->name().find(part) != std::string::npos;
}
} // namespace

void UIMysteryChest::Awake() {
    UIPage::Awake();
    I = Engine::Ref<UIMysteryChest>(this);
}

void UIMysteryChest::OnDestroy() {
    // Cleared only if it still points here, so a newer page that has registered itself is kept.
    if (I.Get() == this) I = nullptr;
}

void UIMysteryChest::OnEnable() {
    if (!IsEnabled()) return;
    if (Engine::Canvas* c = m_canvas.Get()) c->worldCamera = Engine::Camera::main();
    if (Engine::Animator* anim = m_animator.Get()) anim->Play("IDLE", -1, 0.0f);
    if (m_buttonHolder) m_buttonHolder->SetActive(true);
    m_opening = false;
}

void UIMysteryChest::OnButtonClicked(Engine::Button* button) {
    UIPage::OnButtonClicked(button);
    if (m_opening) return;
    if (NameHas(button, "NoThanksButton")) {
        Enable(false);
        LevelManager::LoadGame(false);
    } else if (NameHas(button, "OpenWithAdButton")) {
        QVAdsHandler* ads = QVAdsHandler::Instance();
        GameManager* gm = GameManager::I.Get();
        const auto refuse = [this] {
            if (BuyButtonBehavior* wiggle = m_videoAdBehavior.Get()) wiggle->StartBehaviour();
        };
        // No loaded video or no manager: the button wiggles and the chest stays closed.
        if (!ads || !ads->IsRewardBasedVideoLoaded() || !gm) return refuse();
        Engine::Ref<UIMysteryChest> self(this);
        const bool started = gm->ShowVideoAds(GameManager::VideoPlace::Free3Keys, -1, [self](bool success) {
            UIMysteryChest* page = self.Get();
            // Tested again when the video ends, so the chest cannot be opened twice in one
            // showing.
            if (!success || !page || page->m_opening) return;
            page->m_opening = true;
            page->StartCoroutine(page->OpenChest());
        });
        if (!started) refuse();
    }
}

Engine::Routine UIMysteryChest::OpenChest() {
    if (m_buttonHolder) m_buttonHolder->SetActive(false);
    if (Engine::Animator* anim = m_animator.Get()) anim->CrossFade("OPEN", 0.1f);
    co_await Engine::WaitForSeconds{0.25f};
    co_await Engine::WaitForSeconds{0.25f};
    ResourcesManager* rs = LevelManager::Resources();
    std::optional<ResourcesManager::SupplyBoxItem> item = rs ? rs->GetLuckyItem() : std::nullopt;
    // With an item at hand the draw decides: 0.7 turns it into coins, 0.3 keeps it. Without one,
    // coins are given whatever the draw.
    if (!item || Engine::Random::value() > 0.5f) {
        // An empty chest never happens: coins stand in for the item.
        ResourcesManager::SupplyBoxItem coins;
        coins.m_coins = CHEST_COINS;
        item = coins;
    }
    if (UISupplyBox* box = UISupplyBox::I.Get()) box->ShowUnlocked(item);
    Enable(false);
}
