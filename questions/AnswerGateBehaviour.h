#pragma once
// How one side of a question gate looks and reacts: the base vanishes when passed; the
// derived ones break, crumble or spring a trap.
#include "platform/runtime/Behaviour.h"

class AnswerGateBehaviour : public Engine::Behaviour {
public:
    float m_radius = 1.0f; // scales the sideways aim offset of computer runners
    bool m_isStarted = false;

    virtual void SetUp(bool isCorrect);
    // true: a runner passed this (right) side; false: a runner crashed into it.
    virtual void StartBehaviour(bool isCorrect);
    virtual void HideLook() {}

protected:
    // Switches off every mesh renderer under this object: the wall vanishes.
    void HideMeshes();
};
