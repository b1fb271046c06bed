/*
 * Keeps one question together with the two answer gates it is asked through. SetTrivia copies the
 * record, draws which side is correct and labels both sides. After that the correct side is not
 * stored here but read back from the left gate's flag, and the gate and direction lookups build on
 * that one test.
 */
#include "questions/QuestionGate.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/ui/Text.h"
#include "questions/AnswerGate.h"

void QuestionGate::SetTrivia(const Trivia* trivia) {
    // A fresh list: the old one may be shared with a record elsewhere.
    m_trivia.m_answerList = std::make_shared<Trivia::AnswerList>();
    // The answers are stored correct first, wrong second, and the labels below rely on that order.
    // With a null record the list stays empty and the id, question and sprite keep their earlier
    // values.
    if (trivia) {
        m_trivia.m_id = trivia->m_id;
        m_trivia.m_question = trivia->m_question;
        m_trivia.m_spriteName = trivia->m_spriteName;
        m_trivia.m_answerList->push_back(trivia->GetCorrectAnswer());
        m_trivia.m_answerList->push_back(trivia->GetWrongAnswer());
    }
    // One draw serves both sides, so the two tests are exact opposites and just one gate is
    // correct; 0.5 itself goes to the left.
    const float v = Engine::Random::Range(0.0f, 1.0f);
    if (m_leftGate) m_leftGate->SetUp(v <= 0.5f);
    if (m_rightGate) m_rightGate->SetUp(v > 0.5f);
    // Each side shows its own answer to the runners.
    const std::string& right = m_trivia.GetCorrectAnswer();
    const std::string wrong = m_trivia.m_answerList->size() > 1 ? (*m_trivia.m_answerList)[1] : std::string();
    if (m_leftGate) m_leftGate->SetLabel(v <= 0.5f ? right : wrong);
    if (m_rightGate) m_rightGate->SetLabel(v <= 0.5f ? wrong : right);
}

void QuestionGate::ShowAnswers(bool show) {
    for (AnswerGate* g : {m_leftGate.Get(), m_rightGate.Get()})
        if (g && g->m_label) g->m_label->gameObject()->SetActive(show);
}

void QuestionGate::ShowCenterPost(bool show) {
    // Skips the call when the post is already in the wanted state, so repeated requests cost
    // nothing.
    if (Engine::GameObject* post = m_centerPost.Get(); post && post->activeSelf() != show)
        post->SetActive(show);
}

void QuestionGate::ResetTrivia() {
    // The gates' correct flags are not touched here; the next SetTrivia sets them anew.
    m_trivia.ResetMe();
    if (m_leftGate) m_leftGate->SetLabel("");
    if (m_rightGate) m_rightGate->SetLabel("");
}

bool QuestionGate::IsLeftCorrect() const { return m_leftGate && m_leftGate->m_isCorrect; }

// A missing left gate counts as not correct, so the right gate is the answer then, and it may be
// null too.
AnswerGate* QuestionGate::GetCorrectGate() const {
    return IsLeftCorrect() ? m_leftGate.Get() : m_rightGate.Get();
}
AnswerGate* QuestionGate::GetWrongGate() const {
    return IsLeftCorrect() ? m_rightGate.Get() : m_leftGate.Get();
}

// Any pointer other than the left gate's, null included, normally yields the left gate.
AnswerGate* QuestionGate::GetOther(const AnswerGate* curr) const {
    return curr == m_leftGate.Get() ? m_rightGate.Get() : m_leftGate.Get();
}

bool QuestionGate::IsLeft(const AnswerGate* answerGate) const {
    return answerGate && answerGate == m_leftGate.Get();
}

TouchControl::Dir QuestionGate::GetCorrectDir() const {
    return IsLeftCorrect() ? TouchControl::Dir::Left : TouchControl::Dir::Right;
}
TouchControl::Dir QuestionGate::GetWrongDir() const {
    return IsLeftCorrect() ? TouchControl::Dir::Right : TouchControl::Dir::Left;
}

bool QuestionGate::IsGateOpened() const {
    const AnswerGate* right = GetCorrectGate();
    return right && right->m_isOpened;
}

// One way: nothing in this class clears the flag again, and a second call does not hide the looks
// twice.
void QuestionGate::SetDisabled() {
    if (m_isDisabled) return;
    m_isDisabled = true;
    if (m_leftGate) m_leftGate->HideLook();
    if (m_rightGate) m_rightGate->HideLook();
}

// Gives -1, 0 or 1, so a sort that wants a less-than test must compare the result with 0. Both
// pointers must be set.
int QuestionGate::QuestionGateCompare(const QuestionGate* q1, const QuestionGate* q2) {
    const float z1 = q1->transform()->position().z, z2 = q2->transform()->position().z;
    return z1 < z2 ? -1 : (z1 > z2 ? 1 : 0);
}
