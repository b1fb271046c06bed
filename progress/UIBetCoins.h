#pragma once
// The coin bet before a special level: the player stakes 200 coins, which fly off the
// wallet into the stake counter, and wins the stake back for every question survived.
// The race waits while the page is enabled; declining skips the special level, and a short
// wallet can be topped up by 200 with a rewarded video.
#include "platform/runtime/Coroutine.h"
#include "ui/UIPage.h"

#include <string>

class BuyButtonBehavior;
class CombineEffect;
class QVText;
class UIGiveCoinHandler;

class UIBetCoins : public UIPage {
public:
    static constexpr int COIN_BET = 200;
    static constexpr const char* COIN_BET_FORMAT = "{0}<size=60%>/{1}</size> <sprite=0>";
    static constexpr const char* COIN_TEXT_FORMAT = "<color=#F8F68C>{0}<sprite=0></color>";
    static constexpr const char* COIN_PLUS_FORMAT = "<color=#F8F68C>+{0}<sprite=0></color>";

    Engine::Ref<CombineEffect> m_coinEffect;
    Engine::Ref<Engine::GameObject> m_getMoreCoinsHolder;
    Engine::Ref<Engine::GameObject> m_betButton;
    Engine::Ref<Engine::GameObject> m_exitButton;
    Engine::Ref<BuyButtonBehavior> m_getCoinBehavior;
    Engine::Ref<BuyButtonBehavior> m_betBehavior;
    Engine::Ref<QVText> m_needMoreCoinsText;
    Engine::Ref<QVText> m_betCoinsText;
    Engine::Ref<QVText> m_descText;
    int m_coins = 0; // the wallet as last seen
    Engine::Ref<UIGiveCoinHandler> m_coinHandler;
    Engine::Ref<Engine::Transform> m_coinFromMarker;

    // The stake counter's text: `taken` of the bet.
    static std::string GetStakeText(int taken);

    void OnEnable() override;
    void OnButtonClicked(Engine::Button* button) override;
    // Refreshes the stake counter and the get-more-coins offer from the wallet.
    void UpdateStatus();

private:
    Engine::Routine TakeStake();
};
