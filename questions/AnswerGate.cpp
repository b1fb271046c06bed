/*
 * Ties one side of a gate together: SetUp decides whether it is right or wrong, and OnCollide
 * passes that stored answer to the behaviour and the feedback. The collider, behaviour, feedback
 * and label may each be missing, and that step is then skipped.
 */
#include "questions/AnswerGate.h"

#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/ui/Text.h"
#include "questions/AnswerGateBehaviour.h"
#include "questions/AnswerGateFeedback.h"

void AnswerGate::Awake() {
    // The scene may leave the behaviour unset: take the first one among the children.
    if (!m_behaviour) m_behaviour = gameObject()->GetComponentInChildren<AnswerGateBehaviour>(true);
    if (!m_feedback) m_feedback = gameObject()->GetComponentInChildren<AnswerGateFeedback>(true);
}

void AnswerGate::SetUp(bool isCorrect) {
    m_isCorrect = isCorrect;
    if (m_collider) m_collider->SetTrigger(isCorrect);
    if (m_behaviour) m_behaviour->SetUp(isCorrect);
    if (m_feedback) m_feedback->SetUp();
}

void AnswerGate::OnCollide() {
    if (m_behaviour) m_behaviour->StartBehaviour(m_isCorrect);
    if (m_feedback) m_feedback->Play(m_isCorrect);
    if (m_isCorrect) m_isOpened = true;
}

float AnswerGate::GetXPos() const {
    if (m_behaviour) return m_behaviour->transform()->position().x;
    return transform()->position().x;
}

float AnswerGate::GetRandomXGate() const {
    // An offset from the middle, not a position: with a radius of 3, a draw of 0.5 gives 0.75, and
    // the limits are -1.5 and 1.5. Without a behaviour the draw itself is used.
    const float r = Engine::Random::Range(-1.0f, 1.0f);
    return m_behaviour ? r * 0.5f * m_behaviour->m_radius : r;
}

void AnswerGate::HideLook() {
    if (m_behaviour) m_behaviour->HideLook();
}

void AnswerGate::SetLabel(const std::string& text) {
    if (m_label) m_label->SetText(text);
}
