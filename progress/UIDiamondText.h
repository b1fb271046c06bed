#pragma once
// The coin counters. UIDiamondText follows the wallet: a rise counts up in steps (10 at a
// time while far off, then 1) so coins flying in tick it up, with the "Coins" sound; a drop
// shows at once. Its marker is where coin fly-ins aim. CoinText just shows the wallet.
//
// Sections: UIDiamondText | CoinText
#include "platform/runtime/Behaviour.h"

#include <string>

namespace Engine {
class Image;
}
class CombineEffect;
class QVText;

// ---- UIDiamondText ----

class UIDiamondText : public Engine::Behaviour {
public:
    static constexpr const char* DIAMOND_PREFIX = "{0}{1}<sprite=0>";
    static constexpr const char* DIAMOND_FORMAT = "<sprite=0> {0}";
    static constexpr const char* DIAMOND_FORMAT_NO_SPACE = "<sprite=0>{0}";
    // Gaps below this count up by 1, larger ones by 10.
    static constexpr int SMALL_STEP_BELOW = 16;

    Engine::Ref<Engine::Image> m_diamondIcon;
    Engine::Ref<QVText> m_text;
    Engine::Ref<Engine::Transform> m_diamondMarker;
    Engine::Ref<CombineEffect> m_effect;
    int m_diamond = -1; // the wallet value aimed at; -1 before the first
    float m_timeSinceChanged = -1.0f;
    int m_currCoins = 0; // the value shown
    bool m_dontCount = false;
    bool m_isNoSpace = false;

    // `prefix` then the price (grouped) and the coin icon: ("+", 1500) -> "+1,500<sprite=0>".
    static std::string GetPriceText(int price, const std::string& prefix);
    // The counter's text: "<sprite=0> 1,500", or without the space.
    static std::string GetDiamondText(int price, bool noSpace);

    // Where the coin fly-ins aim: the marker, else the icon.
    Engine::Transform* GetTarget() const;

    void OnEnable() override;
    void Update() override;

private:
    void Refresh();
    void ReplayAppear();
};

// ---- CoinText ----

class CoinText : public Engine::Behaviour {
public:
    static constexpr const char* COIN_FORMAT = "<color=#F8F68C>{0}<sprite=0></color>";

    Engine::Ref<QVText> m_text;
    int m_coins = -1;

    static std::string GetCoinText(int coins);
    void Update() override;
};
