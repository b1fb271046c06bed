#pragma once
// Fades a group in over half a second each time its object becomes active.
#include "platform/runtime/Behaviour.h"

namespace Engine {
class CanvasGroup;
}

class UIFadeIn : public Engine::Behaviour {
public:
    static constexpr float FADE_IN_SPEED = 2.0f;

    Engine::Ref<Engine::CanvasGroup> m_canvasGroup;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
