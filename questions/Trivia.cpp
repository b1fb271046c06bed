/*
 * Fills a question record from a parsed tag line and hands out its answers by reference; copies
 * share one answer list, so a reset swaps in a new list.
 */
#include "questions/Trivia.h"

#include "platform/runtime/Random.h"
#include "qv/TagText.h"

namespace {
// The getters return references, so their empty result needs an object that outlives the call.
const std::string kEmpty;
}

bool Trivia::Load(const QV::TagLine* tagLine) {
    if (!tagLine) return false;
    m_question = tagLine->m_name;
    m_answerList = std::make_shared<AnswerList>();
    for (int i = 0; i < 3; ++i) {
        std::string arg;
        // The first missing argument ends the read, so a picture needs both answers before it.
        if (!tagLine->GetArgString(i, arg)) break;
        if (i < 2)
            m_answerList->push_back(std::move(arg));
        else
            m_spriteName = std::move(arg);
    }
    return m_answerList->size() > 1;
}

const std::string& Trivia::GetCorrectAnswer() const {
    return (m_answerList && !m_answerList->empty()) ? m_answerList->front() : kEmpty;
}

const std::string& Trivia::GetWrongAnswer() const {
    if (!m_answerList || m_answerList->size() < 2) return kEmpty;
    const int i = Engine::Random::Range(1, static_cast<int>(m_answerList->size()));
    return (*m_answerList)[static_cast<size_t>(i)];
}

void Trivia::ResetMe() {
    m_question.clear();
    m_answerList = std::make_shared<AnswerList>();
    m_id = -1;
}

void Trivia::CopyFrom(const Trivia& t) {
    m_id = t.m_id;
    m_question = t.m_question;
    m_spriteName = t.m_spriteName;
    m_answerList = t.m_answerList;
}
