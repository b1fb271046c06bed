#pragma once
// One question: the text, the right answer (element 0), the wrong one, an optional picture.
#include <memory>
#include <string>
#include <vector>

namespace QV {
class TagLine;
}

class Trivia {
public:
    using AnswerList = std::vector<std::string>;

    int m_id = -1;
    std::string m_question;
    // Shared by CopyFrom, so a copy given to a gate reads the bank's answers.
    std::shared_ptr<AnswerList> m_answerList = std::make_shared<AnswerList>();
    std::string m_spriteName;

    bool Load(const QV::TagLine* tagLine);
    const std::string& GetCorrectAnswer() const;
    const std::string& GetWrongAnswer() const;
    bool IsValid() const { return !m_question.empty() && m_answerList && m_answerList->size() > 1; }
    // Empties this record. The answer list is replaced, never cleared in place: it may be
    // the bank's own list, shared through CopyFrom.
    void ResetMe();
    void CopyFrom(const Trivia& t);
};
