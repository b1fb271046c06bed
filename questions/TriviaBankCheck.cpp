#include "questions/TriviaBankCheck.h"

#include "questions/TheTriviaHandler.h"
#include "qv/TagText.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

// Answers that only make sense next to other choices.
const std::regex& PositionBound() {
    static const std::regex re(
        R"(^(all|none|both|neither|either)( of (the|these|them|those)( above| below)?)?$)",
        std::regex::icase);
    return re;
}

// Wording that dates a question.
const std::regex& Dated() {
    static const std::regex re(
        R"(\b(currently|latest|newest|most recent|reigning|incumbent|nowadays|right now|at the moment|this year|last year|as of|world record|record holder|how old is|how old are|current (president|prime minister|king|queen|monarch|pope|champion|leader|holder|record|ceo|chancellor|mayor|world champion)))",
        std::regex::icase);
    return re;
}

// Raw file lines with their topic, in the order the loader sees the top directory's lines.
struct RawLine {
    int fileLine;
    std::string topic;
};

std::vector<RawLine> MapLines(const std::string& text, std::map<std::string, int>& topicsSeen, bool& nested) {
    std::vector<RawLine> out;
    std::string topic;
    bool inBody = false, headerSeen = false;
    int depth = 0;
    int lineNo = 0;
    size_t pos = 0;
    nested = false;
    static const std::regex topicRe(R"(^\s*(//|#)\s*topic:\s*([A-Za-z][A-Za-z _-]*?)\s*$)",
                                    std::regex::icase);
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(pos, end - pos);
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        ++lineNo;
        pos = end + 1;
        std::smatch m;
        if (std::regex_match(raw, m, topicRe)) {
            topic = Lower(m[2].str());
            topicsSeen.emplace(topic, 0);
        }
        const std::string clean(QV::TagNode::CleanString(raw));
        if (clean.empty()) {
            if (end == text.size()) break;
            continue;
        }
        if (!headerSeen) {
            headerSeen = true;
        } else if (!inBody) {
            if (clean[0] == '{') inBody = true, depth = 1;
        } else if (clean[0] == '}') {
            if (--depth == 0) break;
        } else if (clean[0] == '{') {
            ++depth;
            nested = true;
        } else if (depth == 1) {
            out.push_back({lineNo, topic});
        }
        if (end == text.size()) break;
    }
    return out;
}

} // namespace

size_t TriviaBankCheck::CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string TriviaBankCheck::NormalizeQuestion(const std::string& q) {
    std::string out;
    for (unsigned char c : q)
        if (std::isalnum(c) || c >= 0x80) out.push_back(static_cast<char>(std::tolower(c)));
    return out;
}

BankReport TriviaBankCheck::Check(const std::string& fileName, const std::string& text) {
    BankReport r;
    r.file = fileName;
    QV::TagFile file;
    r.loaded = file.LoadFromData(text) == 0;
    if (!r.loaded) {
        r.problems.push_back({0, "load", "the game's loader refuses this file (header or opening brace)"});
        return r;
    }
    bool nested = false;
    const std::vector<RawLine> raw = MapLines(text, r.topics, nested);
    const auto& lines = file.m_root.m_lines;
    if (nested || raw.size() != lines.size()) {
        r.notes.push_back("nested directories or an unusual layout: line numbers may be off");
    }
    auto fileLineOf = [&](size_t i) { return i < raw.size() ? raw[i].fileLine : 0; };

    std::vector<Trivia> kept;
    std::vector<SkippedLine> skipped;
    TheTriviaHandler::ParseTriviaList(text, kept, &skipped);
    r.questions = static_cast<int>(kept.size());
    for (const SkippedLine& s : skipped) {
        const int line = fileLineOf(static_cast<size_t>(s.line));
        r.skipped.emplace_back(line, s.reason);
        r.problems.push_back({line, "skipped", "the loader drops this line: " + s.reason});
    }

    for (const Trivia& t : kept) {
        const size_t idx = static_cast<size_t>(t.m_id);
        const int line = fileLineOf(idx);
        if (idx < raw.size() && !raw[idx].topic.empty()) ++r.topics[raw[idx].topic];
        auto problem = [&](const char* rule, std::string msg) {
            r.problems.push_back({line, rule, std::move(msg)});
        };

        const std::string& q = t.m_question;
        const std::string right = t.GetCorrectAnswer();
        const std::string wrong = (*t.m_answerList)[1];
        if (Trim(q).empty()) problem("empty", "the question is empty");
        if (CodePoints(q) > kMaxQuestion)
            problem("length", "question has " + std::to_string(CodePoints(q)) + " characters (at most 90)");
        for (const std::string& a : {right, wrong}) {
            if (Trim(a).empty()) problem("empty", "an answer is empty");
            if (CodePoints(a) > kMaxAnswer)
                problem("length", "answer \"" + a + "\" has " + std::to_string(CodePoints(a)) +
                                      " characters (at most 22)");
            if (std::regex_match(Trim(a), PositionBound()))
                problem("position", "answer \"" + a + "\" depends on the other choices");
        }
        if (Lower(Trim(right)) == Lower(Trim(wrong)))
            problem("same-answers", "right and wrong answers are the same");
        if (q.find("\\n") != std::string::npos)
            problem("escape", "a backslash-n in the question shows as two characters");
        if (std::regex_search(q, Dated()) || std::regex_search(right, Dated()))
            problem("dated", "wording that goes out of date: \"" + q + "\"");
        if (!t.m_spriteName.empty() && !m_knownPictures.count(t.m_spriteName))
            problem("picture", "unknown picture \"" + t.m_spriteName + "\"");
        if (idx < lines.size() && lines[idx]->m_tags.size() > 3)
            problem("extra", "arguments after the picture name are ignored");

        const std::string key = NormalizeQuestion(q);
        const std::string here = fileName + ":" + std::to_string(line);
        if (auto [it, fresh] = m_seen.emplace(key, here); !fresh)
            problem("duplicate", "same question as " + it->second);
    }
    return r;
}

void TriviaBankCheck::CheckShipped(BankReport& report, int minimumQuestions) const {
    if (report.questions < minimumQuestions)
        report.problems.push_back({0, "count",
                                   std::to_string(report.questions) + " questions, at least " +
                                       std::to_string(minimumQuestions) + " needed"});
    int used = 0;
    for (const auto& [name, n] : report.topics)
        if (n > 0) ++used;
    if (used < kMinTopics)
        report.problems.push_back(
            {0, "topics",
             std::to_string(used) + " topics, at least " + std::to_string(kMinTopics) + " needed"});
}
