#pragma once
// Moves the tutorial's finger with the hint's animation: a swipe sweeps it from side to side
// (or toward one side), a hold keeps it down while its ring breathes. It reads the hint's
// animator, so the animation states stay the one source of timing.
#include "platform/runtime/Behaviour.h"

namespace Engine {
class Animator;
class RectTransform;
} // namespace Engine
class TUTHandler;

class TUTHintMotion : public Engine::Behaviour {
public:
    Engine::Ref<TUTHandler> m_handler;
    Engine::Ref<Engine::Animator> m_animator;
    Engine::Ref<Engine::RectTransform> m_finger;
    Engine::Ref<Engine::RectTransform> m_ring;
    Engine::Ref<Engine::GameObject> m_swipeArrows;
    float m_swipeReach = 230.0f; // reference pixels either side of the centre

    void Update() override;
};
