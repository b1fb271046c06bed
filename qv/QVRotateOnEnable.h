#pragma once
// A flip-in each time the object becomes active: it starts lying 90 degrees back about x,
// invisible, and turns upright over 0.4 s (at speed 1) once its delay is over.
#include "platform/runtime/Behaviour.h"

class QVRotateOnEnable : public Engine::Behaviour {
public:
    float m_delayTimer = 0.0f;
    float m_timer = 0.0f;
    float m_speedFactor = 1.0f;

    void OnEnable() override;
    void Update() override;
};
