#pragma once
// The stand-alone gacha machine scene: on start every page hides and the gacha page opens.
// The balls in the machine are scenery.
//
// Sections: GachaRewardBall | GachaMachineHandler
#include "platform/runtime/Behaviour.h"

class UIGachaMachine;

// ---- GachaRewardBall ----

// Marks a prize ball of the machine; it has no behaviour of its own.
class GachaRewardBall : public Engine::Behaviour {};

// ---- GachaMachineHandler ----

class GachaMachineHandler : public Engine::Behaviour {
public:
    static constexpr const char* SCENE = "GachaMachineScene";

    Engine::Ref<UIGachaMachine> m_gachaMachineUI; // found in the UI root when unset
    Engine::Ref<GachaRewardBall> m_rewardBall;

    void Start() override;
    static void Load();
};
