#pragma once
// Checks a question bank file the way the game reads it, plus the authoring rules that keep
// questions fit for the gates: lengths, duplicates, answers that differ, no position-bound
// answers, nothing that goes out of date, known picture names, no answer given away by its
// own question, and an order that mixes topics and question templates.
#include <map>
#include <set>
#include <string>
#include <string_view>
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
    // A bank the game can deal from: it loaded, holds questions and breaks no rule.
    bool Ok() const { return loaded && questions > 0 && problems.empty(); }
};

class TriviaBankCheck {
public:
    static constexpr size_t kMaxQuestion = 90;
    static constexpr size_t kMaxAnswer = 22;
    // Longer numbers break in the middle on a gate.
    static constexpr size_t kMaxDigits = 10;
    // Order: at most this many questions of one topic in a row ...
    static constexpr int kMaxTopicRun = 2;
    // ... and at least kMinWindowTopics topics among any kTopicWindow questions in a row.
    static constexpr int kTopicWindow = 20;
    static constexpr int kMinWindowTopics = 6;
    // A question template ("What is the capital of ...?") once in any this many in a row.
    static constexpr int kTemplateWindow = 10;
    // A shipped bank: this many topics at least, each within these shares of its file.
    static constexpr int kMinTopics = 13;
    static constexpr double kMinTopicShare = 0.05;
    static constexpr double kMaxTopicShare = 0.12;
    // A subject word used by more questions than this is too common to tie two together.
    static constexpr int kRareSubjectUses = 8;

    // Picture names a question may carry (the trivia icon catalogue).
    explicit TriviaBankCheck(std::set<std::string> knownPictures = {})
        : m_knownPictures(std::move(knownPictures)) {}

    // One file's text. Duplicates are also looked for across every file checked before.
    BankReport Check(const std::string& fileName, const std::string& text);
    // Rules over a whole shipped set: minimum counts per bank and the topic spread.
    void CheckShipped(BankReport& report, int minimumQuestions) const;
    // Reviewer's notes over every file checked so far: a question whose text states the
    // right answer of another question on the same uncommon subject, or two questions that seem to
    // ask the same fact. Each note goes to the report of the file it names first.
    void NoteAcrossFiles(std::vector<BankReport>& reports) const;

    // The report as `bank check` prints it, safe for whatever the file held. The JSON form
    // is one line of valid UTF-8 (bytes that are not UTF-8 become U+FFFD). The text form
    // shows control characters and stray bytes as escapes ("\x1b", "\n") and cuts every
    // field at kMaxShown characters, so a hostile bank cannot drive the terminal or flood it.
    static constexpr size_t kMaxShown = 400;
    static std::string ToJson(const BankReport& r);
    static std::string ToText(const BankReport& r);
    // `s` with control characters, C1 controls and bytes that are not UTF-8 escaped, cut to
    // `maxChars` characters with a note of how long it was.
    static std::string ForTerminal(std::string_view s, size_t maxChars = kMaxShown);

    static std::string NormalizeQuestion(const std::string& q);
    static size_t CodePoints(const std::string& s);
    // Lower-case words of a text; apostrophes join ("Hadrian's" is "hadrians"), every other
    // mark splits, and non-ASCII letters count as letters.
    static std::vector<std::string> Words(const std::string& s);
    // True when two questions share a template: the same opening and/or ending words, with
    // at least one meaningful word among them, covering a good part of the shorter one.
    static bool SameTemplate(const std::string& a, const std::string& b);
    // The word of the right answer that the question gives away, or "" (see the .cpp).
    static std::string GivenAway(const std::string& question, const std::string& right,
                                 const std::string& wrong);

private:
    struct Entry {
        std::string file;
        int line;
        std::string question, right, wrong;
    };
    std::set<std::string> m_knownPictures;
    std::map<std::string, std::string> m_seen; // normalized question -> "file:line"
    std::vector<Entry> m_entries;              // every question checked, in order
};
