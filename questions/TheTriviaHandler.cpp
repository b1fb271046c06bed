/*
 * Loads question lines into four lists and picks records from them in two ways. Access by index
 * leaves all progress alone and wraps round, while GetEasy and GetTrivia also advance start
 * indices in UserData. The split of a whole level and the single draw rest on the same integer
 * weights made from the difficulty. Awake has to run before a pick, since the getters return null
 * while the lists are empty.
 */
#include "questions/TheTriviaHandler.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/Resources.h"
#include "progress/UserData.h"
#include "qv/TagText.h"

#include <algorithm>
#include <cmath>

// The casts cut toward zero, so weights change in steps. A difficulty of 0.5 gives medium 10, hard
// 5, fun 3 and easy 3, 21 in all. Easy alone is not clamped here; Total counts a negative value as
// 0.
GroupWeights GroupWeights::For(float diff) {
    GroupWeights w;
    w.medium = std::max(0, static_cast<int>(diff * 20.0f));
    w.hard = std::max(0, static_cast<int>(diff * 10.0f));
    w.fun = std::max(0, 3 - static_cast<int>((diff * 3.0f) * 0.5f));
    w.easy = 4 - static_cast<int>((diff * 4.0f) * 0.9f);
    return w;
}

// The results are not checked one by one: a missing file leaves its group empty and ByIndex falls
// back to another group. Only a bank with no questions at all is an error.
void TheTriviaHandler::Awake() {
    GetTriviaList(EASY_FILE, m_easyList);
    GetTriviaList(MEDIUM_FILE, m_mediumList);
    GetTriviaList(HARD_FILE, m_hardList);
    GetTriviaList(FUN_FILE, m_funList);
    if (IsEmpty()) Engine::Debug::LogError("TheTriviaHandler: no questions could be loaded");
}

namespace {
// The bytes a tag line holds: its name and arguments, one separator each.
size_t LineBytes(const QV::TagLine& line) {
    size_t n = line.m_name.size();
    for (const auto& tag : line.m_tags)
        n += tag.size() + 1;
    return n;
}
} // namespace

bool TheTriviaHandler::ParseTriviaList(std::string_view text, std::vector<Trivia>& list,
                                       std::vector<SkippedLine>* skipped) {
    // Cleared before parsing, so a failed load leaves an empty list and not the old questions.
    // Entries in skipped are added to what the caller already has there.
    list.clear();
    QV::TagFile file;
    if (file.LoadFromData(text) != 0) return false;
    const auto& lines = file.m_root.m_lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Measured before Load, so an overlong line is never turned into a record.
        if (const size_t bytes = LineBytes(*lines[i]); bytes > MAX_LINE_BYTES) {
            if (skipped)
                skipped->push_back({static_cast<int>(i),
                                    "longer than " + std::to_string(MAX_LINE_BYTES) + " bytes (" +
                                        std::to_string(bytes) + ")",
                                    true});
            continue;
        }
        Trivia t;
        if (t.Load(lines[i].get())) {
            t.m_id = static_cast<int>(i);
            list.push_back(std::move(t));
        } else if (skipped) {
            skipped->push_back({static_cast<int>(i), "fewer than two answers", false});
        }
    }
    // True means the text could be parsed; the list can still be empty if every line was dropped.
    return true;
}

bool TheTriviaHandler::GetTriviaList(const std::string& sFileName, std::vector<Trivia>& list,
                                     std::vector<SkippedLine>* skipped) {
    list.clear();
    auto text = Engine::Resources::LoadText(sFileName);
    if (!text) {
        Engine::Debug::LogWarning("TheTriviaHandler: missing question file " + sFileName);
        return false;
    }
    // Collected locally so that overlong lines are logged even when the caller passes no list of
    // its own.
    std::vector<SkippedLine> dropped;
    if (!ParseTriviaList(*text, list, &dropped)) {
        Engine::Debug::LogWarning("TheTriviaHandler: " + sFileName + " is not a valid question file");
        return false;
    }
    // Short lines are not questions and go quietly; an overlong one is a damaged file.
    for (const SkippedLine& s : dropped)
        if (s.overlong)
            Engine::Debug::LogWarning("TheTriviaHandler: " + sFileName + ": question line " +
                                      std::to_string(s.line) + " skipped, " + s.reason);
    if (skipped) skipped->insert(skipped->end(), dropped.begin(), dropped.end());
    return true;
}

bool TheTriviaHandler::IsEmpty() const { return TotalCount() == 0; }

int TheTriviaHandler::TotalCount() const {
    return static_cast<int>(m_easyList.size() + m_mediumList.size() + m_hardList.size() + m_funList.size());
}

// Compares by value because the record may be a gate's copy, whose address is not in the bank.
const char* TheTriviaHandler::GroupOf(const Trivia& t) const {
    const std::pair<const std::vector<Trivia>*, const char*> groups[] = {
        {&m_easyList, "easy"}, {&m_mediumList, "medium"}, {&m_hardList, "hard"}, {&m_funList, "fun"}};
    for (const auto& [list, name] : groups) {
        // Equal ids of two groups are told apart by the question itself.
        if (t.m_id >= 0 && t.m_id < static_cast<int>(list->size()) &&
            (*list)[static_cast<size_t>(t.m_id)].m_question == t.m_question)
            return name;
    }
    return "";
}

const Trivia* TheTriviaHandler::ByIndex(const std::vector<Trivia>& group, int index) const {
    const std::vector<Trivia>* g = &group;
    if (g->empty()) {
        // The fallback order is easy, medium, hard, fun, whichever group was asked for.
        for (const auto* other : {&m_easyList, &m_mediumList, &m_hardList, &m_funList})
            if (!other->empty()) {
                g = other;
                break;
            }
        if (g->empty()) return nullptr;
    }
    const int size = static_cast<int>(g->size());
    // In a group of 10, index 23 gives record 3, and -1 gives -1 from the remainder and then 9.
    int i = index % size;
    if (i < 0) i += size;
    return &(*g)[static_cast<size_t>(i)];
}

const Trivia* TheTriviaHandler::GetEasyTriviaByIndex(int index) const { return ByIndex(m_easyList, index); }
const Trivia* TheTriviaHandler::GetMediumTriviaByIndex(int index) const {
    return ByIndex(m_mediumList, index);
}
const Trivia* TheTriviaHandler::GetHardTriviaByIndex(int index) const { return ByIndex(m_hardList, index); }
const Trivia* TheTriviaHandler::GetFunTriviaByIndex(int index) const { return ByIndex(m_funList, index); }

// Fun is rounded to the nearest number, hard and medium are cut down, and easy takes what is left,
// so the four add up to total. Ten questions at difficulty 0.5 have weights 10, 5, 3 and 3 out of
// 21: fun 1.43 gives 1, hard 2.38 gives 2, medium 4.76 gives 4, and easy gets 3.
QuesCounts TheTriviaHandler::GetQuesNumber(int total, float diff) {
    const GroupWeights w = GroupWeights::For(diff);
    const float W = static_cast<float>(w.Total());
    const float t = static_cast<float>(total);
    QuesCounts c;
    if (W <= 0.0f) {
        c.easy = total;
        return c;
    }
    c.fun = static_cast<int>(std::nearbyint(static_cast<float>(w.fun) / W * t)); // ties to even
    c.hard = static_cast<int>(std::floor(static_cast<float>(w.hard) / W * t));
    c.medium = static_cast<int>(std::floor(static_cast<float>(w.medium) / W * t));
    c.easy = total - c.medium - c.fun - c.hard;
    return c;
}

void TheTriviaHandler::GetQuesNumber(int total, int& easy, int& medium, int& hard, int& fun, float diff) {
    const QuesCounts c = GetQuesNumber(total, diff);
    easy = c.easy;
    medium = c.medium;
    hard = c.hard;
    fun = c.fun;
}

// Steps the caller's seed and scales it to 0..1: seed 1 becomes 1103527590 and returns about
// 0.514. A negative seed result is clamped to 0, unlike in QuestionDealer::DrawIndex, which folds
// it back into range.
float TheTriviaHandler::GetRandom01(int64_t& seed) {
    const int64_t a = seed * 1103515245LL + 12345LL;
    seed = a % 2147483648LL;                                           // the remainder keeps the sign of a
    const float r = static_cast<float>(seed) * 4.656612873077393e-10f; // 2^-31
    return r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
}

// The stored index just keeps growing, and ByIndex wraps it when reading. It moves on even if the
// bank is empty and null is returned.
const Trivia* TheTriviaHandler::GetEasy() {
    const int start = UserData::GetEasyStartIndex();
    const Trivia* t = GetEasyTriviaByIndex(start);
    UserData::SetEasyStartIndex(start + 1);
    return t;
}

// The random value depends only on level, round and index, so repeating a call at the same
// difficulty lands in the same slice. What changes between calls is the stored start index of the
// group drawn from.
const Trivia* TheTriviaHandler::GetTrivia(float diff, int index) {
    const GroupWeights w = GroupWeights::For(diff);
    const float W = static_cast<float>(w.Total());
    // 32-bit wrapping arithmetic, then widened with its sign.
    const uint32_t mixed = static_cast<uint32_t>(UserData::GetLastLevel()) * 935651369u +
                           static_cast<uint32_t>(index) * 999u +
                           static_cast<uint32_t>(UserData::GetLastRound()) * 2u + 18024043u;
    int64_t seed = static_cast<int32_t>(mixed);
    const float r = GetRandom01(seed);
    const float m = W > 0 ? static_cast<float>(w.medium) / W : 0.0f;
    const float f = W > 0 ? static_cast<float>(w.fun) / W : 0.0f;
    const float h = W > 0 ? static_cast<float>(w.hard) / W : 0.0f;
    // The range 0..1 is cut into slices in the order easy, fun, medium, hard. At difficulty 0.5
    // the bounds are about 0.143, 0.286 and 0.762, so a value of 0.5 draws a medium question.
    const float t1 = 1.0f - (m + (f + h));
    const float t2 = f + t1;
    const float t3 = m + t2;
    if (r <= t1) return GetEasy();

    auto takeFrom = [&](const std::vector<Trivia>& group, int (*get)(), void (*set)(int)) -> const Trivia* {
        const int start = get();
        // The index is stored only when a record is really taken. At the end of the group it stays
        // put, and each later draw from it goes to GetEasy, which advances the easy index.
        if (start >= 0 && start < static_cast<int>(group.size())) {
            set(start + 1);
            return &group[static_cast<size_t>(start)];
        }
        return GetEasy(); // used up: these groups never wrap here
    };
    if (r <= t2) return takeFrom(m_funList, UserData::GetFunStartIndex, UserData::SetFunStartIndex);
    if (r <= t3) return takeFrom(m_mediumList, UserData::GetMediumStartIndex, UserData::SetMediumStartIndex);
    // Hard takes everything above the last bound, so rounding in the sums cannot leave a value
    // without a group.
    return takeFrom(m_hardList, UserData::GetHardStartIndex, UserData::SetHardStartIndex);
}
