#pragma once
// The earned-coins panel of the result pages: the coins of the round, and an offer to triple
// them for a rewarded video (claim) or to go on without (no thanks). The panel only shows the
// amount; the page that owns it pays what it adds through the coin fly-in.
#include "platform/runtime/Behaviour.h"

#include <string>

class BuyButtonBehavior;
class QVText;

class YouEarnedText : public Engine::Behaviour {
public:
    static constexpr const char* COIN_FORMAT = "<color=#F8F68C>{0}<sprite=0></color>";

    Engine::Ref<QVText> m_earnedCoinsText;
    Engine::Ref<BuyButtonBehavior> m_videoButtonBehavior; // wiggle of the claim button
    Engine::Ref<Engine::GameObject> m_claimX3Button;
    Engine::Ref<Engine::GameObject> m_noThanksButton;
    int m_earnedCoins = 0;

    // Each showing offers the claim again.
    void OnEnable() override;
    void SetEarnedCoins(int coins);
    int GetEarnedCoins() const { return m_earnedCoins; }
    // Multiplies the amount shown by n (2 or more) and answers the coins added; below 2
    // nothing changes and the answer is 0. The wallet is left alone.
    int MoreCoins(int n);
    // True when a video is ready (the offer buttons hide); otherwise the claim button
    // wiggles and the answer is false.
    bool OnClaimButtonClicked();

    static std::string CoinText(int coins);
};
