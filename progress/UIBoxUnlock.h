#pragma once
// The key boxes: with three keys the player opens three of up to nine prize boxes (coins,
// and with the cash feature one box of cash). Every box opened uses a key; once the keys
// are gone a video offers three more, or the player goes home. Opened from the home page
// when the key row is full.
#include "platform/runtime/Coroutine.h"
#include "ui/UIPage.h"

#include <vector>

class BuyButtonBehavior;
class QVText;
class UIBoxNode;
class UIGiveCoinHandler;
class UIKey;

class UIBoxUnlock : public UIPage {
public:
    static constexpr int MAX_BOXES = 9;
    static constexpr int BEST_COINS = 1500;
    // The prizes in the boxes before they are shuffled; the last is the best prize.
    static constexpr int PRIZES[MAX_BOXES - 1] = {110, 120, 130, 140, 150, 160, 170, 500};

    std::vector<Engine::Ref<UIKey>> m_keys;
    std::vector<Engine::Ref<UIBoxNode>> m_boxs;
    Engine::Ref<Engine::GameObject> m_keyHolder;
    Engine::Ref<Engine::GameObject> m_moreKeysHolder;
    Engine::Ref<BuyButtonBehavior> m_videoAdBehavior;
    int m_currkeys = 0; // keys left on the page
    bool m_isGotFreeKeys = false;
    Engine::Ref<UIGiveCoinHandler> m_coinHandler;
    Engine::Ref<QVText> m_bestPrizeText;
    Engine::Ref<UIBoxNode> m_ppBox; // the box holding cash, if any
    bool m_shouldGetPP = false;     // the cash moves to the box opened with key m_ppShowBoxIndex
    int m_ppShowBoxIndex = 1;

    void OnEnable() override;
    void OnButtonClicked(Engine::Button* button) override;
    // Three more keys, as the video gives them.
    void OnAddFreeKeys();

private:
    void UpdateKeys();
    void OpenBox(UIBoxNode* box);
    Engine::Routine Exit();
    float m_bonusUSD = 0.0f;
};
