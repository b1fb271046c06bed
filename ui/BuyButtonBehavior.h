#pragma once
// The refusal wiggle: a button whose action cannot run (no video ready, not enough coins)
// shakes about its z axis for a second with a falling swing, and the phone gives a failure
// pulse. The component sleeps between wiggles.
#include "platform/runtime/Behaviour.h"

class BuyButtonBehavior : public Engine::Behaviour {
public:
    static constexpr float SWING_DEGREES = 17.5f;
    static constexpr float SWINGS_PER_WIGGLE = 4.5f;

    // Seconds into the wiggle; starts past its end so a button at rest keeps still.
    float m_timer = 10.0f;

    // Only on an active button: restarts the wiggle and pulses.
    void StartBehaviour();
    bool IsWiggling() const { return enabled() && m_timer < 1.0f; }
    void Update() override;
};
