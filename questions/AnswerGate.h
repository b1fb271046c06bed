#pragma once
// One side of a question gate. The right side's collider is a trigger that runners pass
// through; the wrong side's is a wall they crash into.
#include "platform/runtime/Behaviour.h"

#include <string>

namespace Engine {
class Collider;
class TextBase;
} // namespace Engine
class AnswerGateBehaviour;
class AnswerGateFeedback;

class AnswerGate : public Engine::Behaviour {
public:
    Engine::Ref<AnswerGateBehaviour> m_behaviour;
    Engine::Ref<Engine::Collider> m_collider;
    bool m_isCorrect = false;
    bool m_isOpened = false;
    Engine::Ref<Engine::TextBase> m_label;      // the answer painted on this side, when the gate has one
    Engine::Ref<AnswerGateFeedback> m_feedback; // the burst or the flash a runner sets off, when there is one

    void Awake() override;
    void SetUp(bool isCorrect);
    void OnCollide();
    bool IsCorrect() const { return m_isCorrect; }
    bool IsOpened() const { return m_isOpened; }
    float GetXPos() const;
    float GetRandomXGate() const;
    void HideLook();
    void SetLabel(const std::string& text);
};
