#pragma once
// A component with a set-up step that fills the references a scene left unassigned.
#include "platform/runtime/Behaviour.h"

namespace Engine {
class GameObject;
}

class PreSet : public Engine::Behaviour {
public:
    void Awake() override { SetUp(false); }
    // With editor true, refill every reference.
    virtual void SetUp(bool /*editor*/) {}
    // Set-up of every PreSet under obj (inactive ones too), or in all loaded scenes when null.
    static void SetUpS(Engine::GameObject* obj);
};
