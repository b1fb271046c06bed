#pragma once
// The cash-add page: offers a drawn cash amount after races and from prize boxes and
// wheels. The first offers can be collected for free, later ones for a rewarded video;
// collecting flies cash icons to the balance, which counts up as they land.
#include "platform/runtime/Coroutine.h"
#include "ui/UIPage.h"

class BuyButtonBehavior;
class QVText;
class UIGivePPHandler;
class UIPPText;

class UIPPAdd : public UIPage {
public:
    static inline Engine::Ref<UIPPAdd> I;
    // At least this many icons fly, however small the amount.
    static constexpr int MIN_PP_ICONS = 5;

    Engine::Ref<QVText> m_plusText;
    Engine::Ref<Engine::GameObject> m_holder;
    Engine::Ref<Engine::GameObject> m_collectHolder;
    Engine::Ref<Engine::GameObject> m_collectWithAdHolder;
    Engine::Ref<BuyButtonBehavior> m_collectWithAdBehavior;
    float m_payPallAdd = -1.0f; // the amount on offer; -1 when none or collected
    Engine::Ref<UIGivePPHandler> m_ppHandler;
    Engine::Ref<UIPPText> m_ppText;

    // Offers `ppcardAdd` dollars: only with the cash feature on, a live page and an amount
    // above 0. Each offer uses up one free collection.
    static void ShowPPUI(float ppcardAdd);
    // Icons a collection of `usd` launches (before the fly-in's own cap).
    static int IconsFor(float usd);

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnButtonClicked(Engine::Button* button) override;

private:
    void Collect();
    Engine::Routine CountUp(float oldUSD, float newUSD, int launched);
    Engine::Routine CloseEmpty();
};
