#pragma once
// The fly-ins every reward page uses: a burst of icons that flies from a point on the page
// to a counter's marker. The coin fly-in credits (or, in debit mode, takes) each icon's
// share of the amount as it lands, so the wallet and its counter rise with the coins; the
// cash fly-in is only for show. Pages wait for IsDone() before they close.
//
//   coins->GiveDiamonds(button->transform()->position(), 450, false); // 200 icons, 450 coins
//
// Sections: UIGiveCoinHandler | UIGivePPHandler
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Template.h"

#include <glm/vec3.hpp>
#include <vector>

class CombineEffect;
class UIDiamond;

// ---- UIGiveCoinHandler ----

class UIGiveCoinHandler : public Engine::Behaviour {
public:
    static constexpr int MAX_COINS = 200;

    // Makes one icon (a UIDiamond on its root); copies go under the marker.
    Engine::Template m_uiDimondPrefab;
    // What the icons fly to; they live under it.
    Engine::Ref<Engine::Transform> m_diamondWorldMarker;
    Engine::Ref<CombineEffect> m_effect;
    std::vector<Engine::Ref<UIDiamond>> m_diamondPool;
    std::vector<Engine::Ref<UIDiamond>> m_collectedDiamonds;
    float m_tapticCount = 0.0f;
    bool m_minus = false;

    // Launches min(number, 200) icons from `position` (world) that carry `number` coins in
    // all. `minus` takes them from the wallet instead (for the whole handler).
    void GiveDiamonds(const glm::vec3& position, int number, bool minus);
    bool IsDone() const { return m_collectedDiamonds.empty(); }
    int GetCount() const { return static_cast<int>(m_collectedDiamonds.size()); }

    void Update() override;
    // A handler switched off mid-flight settles what its icons still carry: coins promised
    // to the wallet are never lost with a page that closes early.
    void OnDisable() override;
};

// ---- UIGivePPHandler ----

class UIGivePPHandler : public Engine::Behaviour {
public:
    static constexpr int MAX_PP = 200;

    Engine::Template m_uiDimondPrefab;
    Engine::Ref<Engine::Transform> m_diamondWorldMarker;
    Engine::Ref<CombineEffect> m_effect;
    std::vector<Engine::Ref<UIDiamond>> m_PPPool;
    std::vector<Engine::Ref<UIDiamond>> m_collectedPPs;
    float m_tapticCount = 0.0f;

    // Same flight as the coins; no balance changes. Answers the number of icons launched.
    int GiveDiamonds(const glm::vec3& position, int number, bool minus);
    bool IsDone() const { return m_collectedPPs.empty(); }
    // Icons still flying.
    int GetCount() const { return static_cast<int>(m_collectedPPs.size()); }

    void Update() override;
    void OnDisable() override;
};
