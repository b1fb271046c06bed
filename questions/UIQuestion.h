#pragma once
// The question panel of the race screen: the question and its two answers, each on the side
// of its answer gate, with an optional picture. The chosen answer box grows a little.
#include "platform/runtime/Behaviour.h"

namespace Engine {
class Image;
}
class QuestionGate;
class QVText;

class UIQuestion : public Engine::Behaviour {
public:
    static constexpr float SCALE_FACTOR = 0.5f;

    Engine::Ref<Engine::GameObject> m_movHelper; // the whole panel (slides in when shown)
    Engine::Ref<Engine::GameObject> m_leftAnswerMovHelper, m_rightAnswerMovHelper;
    Engine::Ref<Engine::GameObject> m_iconHolder;
    Engine::Ref<Engine::Image> m_icon;
    Engine::Ref<QVText> m_questionText, m_questionWithIconText;
    Engine::Ref<QVText> m_leftAnswerText, m_rightAnswerText;
    Engine::Ref<Engine::GameObject> m_currAnswer;

    void ShowQuestion();
    void UpdateQuestion(QuestionGate* questionGate);
    void HideQuestion();
    void Answer(bool isLeft);
    void Update() override;

private:
    void Activate(Engine::GameObject* go);
};
