#pragma once
// One prize box of the box-unlock page: closed it shows the box, opened it plays its
// opening, shows the prize (coins, or the cash icon) and hides the box a moment later.
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Coroutine.h"

#include <string>

namespace Engine {
class Animator;
}
class QVText;

class UIBoxNode : public Engine::Behaviour {
public:
    static constexpr const char* COIN_FORMAT = "{0}{1}<sprite=0>";
    static constexpr const char* PP_TEXT = "<size=250%><sprite=2></size>";
    static constexpr float HIDE_DELAY = 0.25f;

    int m_id = 0;
    Engine::Ref<Engine::Animator> m_animator; // on the box's animated object
    Engine::Ref<Engine::Transform> m_coinPosMarker;
    Engine::Ref<QVText> m_coinsText;
    bool m_isOpened = false;
    int m_coins = 0;
    float m_ppBonus = -1.0f;

    void OnEnable() override;
    void SetCoins(int coins);
    void SetPP(float ppBonus);
    // Exchanges the two prizes.
    void Swap(UIBoxNode* other);
    // Nothing when already open. The prize text is green for the player's pick.
    void Open(bool isReward);
    bool IsPP() const { return m_ppBonus > 0.0f; }
    // The prize's text: "+150<sprite=0>", or the cash icon.
    static std::string CoinText(int coins);

private:
    Engine::Routine HideBox();
    Engine::GameObject* AnimatedObject() const;
};
