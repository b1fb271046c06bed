#pragma once
// Idle wobbles for eye-catching objects: 2 s of a falling swing about z (at most 15 degrees,
// 3.75 swings a second), then 1 s of rest, over and over. Two names for the same motion, as
// the scenes use both.
//
// Sections: IdleWobble | FireModeBehaviour | PPBarBehaviour
#include "platform/runtime/Behaviour.h"

// ---- IdleWobble ----

class IdleWobble : public Engine::Behaviour {
public:
    static constexpr float CYCLE_TIME = 3.0f;
    static constexpr float SWING_DEGREES = 15.0f;

    float m_timer = 0.0f;

    void OnEnable() override;
    void Update() override;
};

// ---- FireModeBehaviour ----

class FireModeBehaviour : public IdleWobble {};

// ---- PPBarBehaviour ----

class PPBarBehaviour : public IdleWobble {};
