#pragma once
// The lucky wheel page, opened after the round that carries the lucky spin. One spin is
// free; after its prize the player may buy one more spin with a rewarded video, or go on to
// the next race.
#include "platform/runtime/Coroutine.h"
#include "ui/UIPage.h"

class BuyButtonBehavior;
class LuckyWheel;
class UIGiveCoinHandler;

class UILuckySpin : public UIPage {
public:
    Engine::Ref<LuckyWheel> m_luckyWheel;
    Engine::Ref<Engine::GameObject> m_spinAgainHolder;
    Engine::Ref<BuyButtonBehavior> m_spinAgainButton;
    bool m_canSpinAgain = true;
    Engine::Ref<UIGiveCoinHandler> m_coinHandler;

    void Awake() override;
    void OnEnable() override;
    void OnButtonClicked(Engine::Button* button) override;
    // The wheel has handed its prize out.
    void OnRewardShown();

private:
    void Leave();
    Engine::Routine LeaveAfterInterstitial();
    bool m_leaving = false;
};
