#pragma once
// The question bank: four groups (easy, medium, hard, fun) read once from the data files,
// handed out in an order that moves on from level to level. Progress through the groups
// lives in the user data store, not here.
#include "questions/Trivia.h"
#include "qv/Singleton.h"

#include <cstdint>
#include <string>
#include <vector>

struct QuesCounts {
    int easy = 0, medium = 0, hard = 0, fun = 0;
    int Total() const { return easy + medium + hard + fun; }
    bool operator==(const QuesCounts&) const = default;
};

// Integer weights of the four groups for a difficulty in 0..1.
struct GroupWeights {
    int medium = 0, hard = 0, fun = 0, easy = 0;
    int Total() const { return medium + hard + fun + (easy > 0 ? easy : 0); }
    static GroupWeights For(float diff);
};

// A line that was not kept, for the bank checker.
struct SkippedLine {
    int line; // index among the top directory's lines
    std::string reason;
    bool overlong = false; // refused for its length rather than for missing answers
};

class TheTriviaHandler : public QV::Singleton<TheTriviaHandler> {
public:
    static constexpr const char* EASY_FILE = "Text/Eng/EasyTriviaDesc";
    static constexpr const char* MEDIUM_FILE = "Text/Eng/MediumTriviaDesc";
    static constexpr const char* HARD_FILE = "Text/Eng/HardTriviaDesc";
    static constexpr const char* FUN_FILE = "Text/Eng/FunTriviaDesc";
    // The longest question line kept, in bytes of its question and answers. A question has
    // to fit a gate's panel; a longer line is a broken or hostile file, and a huge one would
    // be laid out on every frame it shows.
    static constexpr size_t MAX_LINE_BYTES = 4096;

    std::vector<Trivia> m_easyList, m_mediumList, m_hardList, m_funList;

    void Awake() override;

    // False when the resource did not load; `skipped` (optional) lists dropped lines. Lines
    // refused for their length are also logged as a warning.
    static bool GetTriviaList(const std::string& sFileName, std::vector<Trivia>& list,
                              std::vector<SkippedLine>* skipped = nullptr);
    static bool ParseTriviaList(std::string_view text, std::vector<Trivia>& list,
                                std::vector<SkippedLine>* skipped = nullptr);

    // The record at index modulo the group's size. An empty group falls back to the first
    // group that has questions; null only when the bank is empty.
    const Trivia* GetEasyTriviaByIndex(int index) const;
    const Trivia* GetMediumTriviaByIndex(int index) const;
    const Trivia* GetHardTriviaByIndex(int index) const;
    const Trivia* GetFunTriviaByIndex(int index) const;

    static void GetQuesNumber(int total, int& easy, int& medium, int& hard, int& fun, float diff);
    static QuesCounts GetQuesNumber(int total, float diff);
    const Trivia* GetTrivia(float diff, int index);
    const Trivia* GetEasy();
    static float GetRandom01(int64_t& seed);
    // Levels have no fixed groups; always null.
    const Trivia* GetGroup(int /*lvl*/, int /*round*/) const { return nullptr; }
    void Save() {}

    bool IsEmpty() const;
    int TotalCount() const;
    // The group a gate's copy of a record came from ("easy", "medium", "hard", "fun"); empty
    // for a record that is not the bank's. Ids count within a group, so both name a question.
    const char* GroupOf(const Trivia& t) const;

private:
    const Trivia* ByIndex(const std::vector<Trivia>& group, int index) const;
};
