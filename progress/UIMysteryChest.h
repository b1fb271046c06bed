#pragma once
// The mystery chest after a trophy unveiling: opened with a rewarded video it gives a skin
// or dance of the lucky list, or 1000 coins (half the time, or when every item is owned),
// presented by the supply box page. Declining goes on to the next race.
#include "platform/runtime/Coroutine.h"
#include "ui/UIPage.h"

namespace Engine {
class Animator;
}
class BuyButtonBehavior;

class UIMysteryChest : public UIPage {
public:
    static constexpr int CHEST_COINS = 1000;

    static inline Engine::Ref<UIMysteryChest> I;

    Engine::Ref<BuyButtonBehavior> m_videoAdBehavior;
    Engine::Ref<Engine::Animator> m_animator;
    Engine::Ref<Engine::GameObject> m_buttonHolder;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnButtonClicked(Engine::Button* button) override;

private:
    Engine::Routine OpenChest();
    bool m_opening = false;
};
