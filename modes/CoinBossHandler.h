#pragma once
// The boss level's coin ladder on the race screen: one step per final place, bottom step for
// the last place, each with its prize. The lit step is the player's place; as runners drop
// out the light climbs, and the lit step at the end is what the player is paid.
//
// Sections: CoinBossNode | CoinBossHandler
#include "platform/runtime/Behaviour.h"

#include <glm/vec4.hpp>
#include <vector>

namespace Engine {
class Image;
}
class LevelEntity;
class LevelManager;
class QVText;

// ---- CoinBossNode ----

// One step. Its bar hangs off the screen edge: at x = GetShowX() it is slid in with its
// amount showing, at GetHideX() only a stub of it shows.
class CoinBossNode : public Engine::Behaviour {
public:
    static constexpr float kShowTime = 0.5f;

    Engine::Ref<Engine::Image> m_bar;
    Engine::Ref<QVText> m_coinText;
    int m_coins = 0;
    int m_rank = 0;

    void SetCoins(int coins);
    void SetRank(int rank) { m_rank = rank; }
    int GetCoins() const { return m_coins; }
    int GetRank() const { return m_rank; }
    void Show();
    void Hide();
    float GetShowX() const { return 30.0f; }
    float GetHideX() const;
    float BarX() const;

private:
    void SetBarX(float x);
    void ShowText(bool show);
    Engine::Routine Showing();
    Engine::Routine Hiding();
};

// ---- CoinBossHandler ----

class CoinBossHandler : public Engine::Behaviour {
public:
    // The pause before the light climbs, and between two steps of the climb.
    static constexpr float kClimbDelay = 0.6f;
    static constexpr float kStepDelay = 0.1f;
    static constexpr float kShownAfterClimb = 1.5f;

    std::vector<Engine::Ref<CoinBossNode>> m_nodes; // bottom step first
    std::vector<Engine::Ref<CoinBossNode>> m_rankList;
    Engine::Ref<CoinBossNode> m_currNode;
    int m_oldRank = 0;
    bool m_isBusy = false;
    glm::vec4 m_currNodeCol{1.0f, 0.8f, 0.15f, 1.0f};
    glm::vec4 m_normalNodeCol{0.25f, 0.3f, 0.45f, 1.0f};

    // The steps below it when the scene gave none.
    void Awake() override;
    // A climb cut short (the screen switched off) lands at once, so nobody waits on it.
    void OnDisable() override;

    // The prize of step i for its place; c(0) = 50, c(i) = c(i-1) + 75 i.
    static int StepCoins(int i);
    void SetUp(LevelEntity* levelEntity);
    void UpdateCoins(LevelManager* levelManager);
    CoinBossNode* GetNode(int rank) const;
    int GetCoins() const;
    void HideCoins();
    bool IsBusy() const { return m_isBusy; }

private:
    void Light(CoinBossNode* node);
    Engine::Routine Climb(int place);
    Engine::Coroutine m_climb;
    int m_climbTo = -1;
};
