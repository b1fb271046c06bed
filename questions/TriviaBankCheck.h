#pragma once
// Checks a question bank file the way the game reads it, plus the authoring rules that keep
// questions fit for the gates: lengths, duplicates, answers that differ, no position-bound
// answers, nothing that goes out of date, known picture names.
#include <map>
#include <set>
#include <string>
#include <vector>

struct BankProblem {
    int line = 0; // 1-based line in the file; 0 for the file as a whole
    std::string rule;
    std::string message;
};

struct BankReport {
    std::string file;
    bool loaded = false;                              // the game's loader accepted the file
    int questions = 0;                                // records kept
    std::vector<std::pair<int, std::string>> skipped; // file line, reason
    std::map<std::string, int> topics;                // from "// topic: name" markers
    std::vector<BankProblem> problems;
    std::vector<std::string> notes; // worth knowing, not a broken rule
    bool Ok() const { return loaded && problems.empty(); }
};

class TriviaBankCheck {
public:
    static constexpr size_t kMaxQuestion = 90;
    static constexpr size_t kMaxAnswer = 22;
    static constexpr int kMinTopics = 10;

    // Picture names a question may carry (the trivia icon catalogue).
    explicit TriviaBankCheck(std::set<std::string> knownPictures = {})
        : m_knownPictures(std::move(knownPictures)) {}

    // One file's text. Duplicates are also looked for across every file checked before.
    BankReport Check(const std::string& fileName, const std::string& text);
    // Rules over a whole shipped set: minimum counts per bank and the topic spread.
    void CheckShipped(BankReport& report, int minimumQuestions) const;

    static std::string NormalizeQuestion(const std::string& q);
    static size_t CodePoints(const std::string& s);

private:
    std::set<std::string> m_knownPictures;
    std::map<std::string, std::string> m_seen; // normalized question -> "file:line"
};
