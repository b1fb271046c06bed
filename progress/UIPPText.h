#pragma once
// The cash balance widgets: UIPPText shows the stored balance ("12.50USD"), or for a moment
// a value the cash-add page counts up through; PPHandler shows the cash button group only
// while the cash feature is on.
//
// Sections: UIPPText | PPHandler
#include "platform/runtime/Behaviour.h"

#include <string>

namespace Engine {
class GameObject;
}
class QVText;

// ---- UIPPText ----

class UIPPText : public Engine::Behaviour {
public:
    static constexpr const char* USD_FORMAT = "{0}<size=50%>USD</size>";
    static constexpr const char* USD_PLUS_FORMAT = "+{0}<size=50%>USD</size>";
    static constexpr const char* USD_FORMAT_2 = "{0}<size=85%> USD</size>";

    Engine::Ref<QVText> m_text;
    float m_usd = -1.0f; // the stored balance last shown; -1 = none

    // Shows the stored balance.
    void ResetMe();
    // Shows `usd` without storing it (the next change of the balance shows over it).
    void SetUSD(float usd);

    static std::string GetUSDText(float usd);
    static std::string GetUSDPlusText(float usd);
    static std::string GetUSDText2(float usd);
    // The bare two-decimal amount.
    static std::string GetPPCardText(float usd);

    void OnEnable() override;
    void Update() override;
};

// ---- PPHandler ----

class PPHandler : public Engine::Behaviour {
public:
    // The cash button group; a child, so this keeps running while it is hidden.
    Engine::Ref<Engine::GameObject> m_holder;

    void Awake() override;
    void Update() override;
};
