#pragma once
// A point on the track where every runner answers one question through the left or the
// right answer gate. Holds its own copy of the question.
#include "platform/runtime/Behaviour.h"
#include "questions/Trivia.h"
#include "racers/TouchControl.h"

class AnswerGate;

class QuestionGate : public Engine::Behaviour {
public:
    enum class Type { Wall = 0, Jump = 1, Slide = 2, Empty = 3, Count = 4 };

    Type m_type = Type::Wall;
    Trivia m_trivia;
    Engine::Ref<AnswerGate> m_leftGate;
    Engine::Ref<AnswerGate> m_rightGate;
    Engine::Ref<Engine::GameObject> m_centerPost; // the post between the two sides, when there is one
    bool m_isDisabled = false;

    // Copies the question and picks the right side anew (left for a draw up to 0.5).
    void SetTrivia(const Trivia* trivia);
    void ResetTrivia();
    // Shows or hides the answers painted over the two sides.
    void ShowAnswers(bool show);
    // Shows or hides the post between the sides (the bonus stage writes its timer there).
    void ShowCenterPost(bool show);
    const Trivia& GetTrivia() const { return m_trivia; }

    AnswerGate* GetCorrectGate() const;
    AnswerGate* GetWrongGate() const;
    AnswerGate* GetOther(const AnswerGate* curr) const;
    bool IsLeft(const AnswerGate* answerGate) const;
    bool IsLeftCorrect() const;
    TouchControl::Dir GetCorrectDir() const;
    TouchControl::Dir GetWrongDir() const;
    bool IsGateOpened() const;
    bool IsDisabled() const { return m_isDisabled; }
    void SetDisabled();
    void PlayerAnswer(bool) {}
    void HideQuestion() {}

    // Track order: z ascending.
    static int QuestionGateCompare(const QuestionGate* q1, const QuestionGate* q2);
};
