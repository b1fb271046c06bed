#pragma once
// The gift coin: a coin that flies down the track ahead of the runners once the race is on,
// weaving through every question gate on a side of its own choosing (over a brick wall
// until someone opens the gate). The player's runner catching it wins 50 coins.
#include "platform/runtime/Behaviour.h"

#include <glm/vec3.hpp>
#include <string>

class AnswerGate;
class CombineEffect;
class LevelEntity;
class QuestionGate;

class TraceGift : public Engine::Behaviour {
public:
    static constexpr int GIFT_COINS = 50;
    static constexpr float FORWARD_SPEED = 11.5775f;
    static constexpr float ACCELERATION = 10.0f; // how fast its velocity turns, units/s²
    static constexpr float NEAR_GATE = 10.0f;    // it starts to line up this far before a gate
    static constexpr float CLIMB_HEIGHT = 6.0f;  // over a closed brick wall
    static constexpr const char* PLUS_COIN_PREFIX = "<color=#F8F68C>+{0}<sprite=0></color>";

    Engine::Ref<Engine::Transform> m_coinTM; // the coin; its collider, tagged "Coin", is under the gift
    Engine::Ref<CombineEffect> m_coinEatEffect;
    glm::vec3 m_orgPos{0.0f}; // its lane and height at rest
    glm::vec3 m_vel{0.0f};
    bool m_isGameStarted = false;
    Engine::Ref<QuestionGate> m_currQuession;
    Engine::Ref<AnswerGate> m_randomGate;
    bool m_isWallTrap = false; // the chosen side is a brick wall

    void Awake() override;
    // The race starts: the gift heads for the first gate, or goes away when there is none.
    void OnGameStart(LevelEntity* levelEntity);
    // One frame of flight; the race controller calls it while the race runs.
    void OnUpdate(LevelEntity* levelEntity);
    // The player's runner caught it: 50 coins, once.
    void CollectCoin();
    // Caught: it stops where it was and pays no more.
    bool IsCollected() const { return !enabled(); }

    static std::string GetPlusCoinText(int coins);

private:
    void ChooseSide();
    glm::vec3 DesiredVelocity(LevelEntity* levelEntity);
};
