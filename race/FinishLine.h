#pragma once
// The finish: a trigger that hands runners their finishing place, and its win effect.
#include "platform/runtime/Behaviour.h"

class CombineEffect;

class FinishLine : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> m_maker; // the finishing z comes from here when set
    void OnTriggerEnter(Engine::Collider* other) override;
};

class FinishLineHandler : public Engine::Behaviour {
public:
    Engine::Ref<CombineEffect> m_winEffect;
    Engine::Ref<Engine::Transform> m_cameraTM; // what the camera looks at after the finish
    void OnGameEnd(bool isWin);
};
