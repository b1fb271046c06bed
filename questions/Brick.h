#pragma once
// One loose piece of a brick wall: held still until activated, then it falls and tumbles.
#include "platform/runtime/Behaviour.h"

namespace Engine {
class Rigidbody;
class Collider;
} // namespace Engine

class Brick : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Rigidbody> m_rgBody;
    Engine::Ref<Engine::Collider> m_collider;

    void SetUp(bool isCorrect);
    void Activate();
};
