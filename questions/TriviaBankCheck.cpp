// Sections: words and templates; giveaways; file layout; one file's rules (per question, then
// the order); the shipped set; notes across files.
#include "questions/TriviaBankCheck.h"

#include "questions/TheTriviaHandler.h"
#include "qv/TagText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace {

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which bytes above 0x7F can be in a plain char.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Trim(const std::string& s) {
    // The text kept is the half-open range from a to b. For a text of spaces only, a reaches b and
    // the result is empty.
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    return s.substr(a, b - a);
}

// Length of the UTF-8 sequence that starts `s` at `i`, or 0 when the bytes there are not
// one (stray continuation bytes, overlong forms, surrogates, beyond U+10FFFF, cut short).
size_t Utf8Length(std::string_view s, size_t i) {
    // The caller must pass an `i` inside `s`; the byte there is read without a check.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    size_t n;
    unsigned lo = 0x80, hi = 0xBF; // the allowed range of the second byte
    // C0 and C1 are left out because they could only start an overlong form of a one-byte
    // character.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // After E0 a second byte below A0 would encode a value under U+0800, which fits in two
        // bytes and is therefore overlong.
        if (c == 0xE0) lo = 0xA0;
        // ED followed by A0 or more would give U+D800 to U+DFFF, the surrogates.
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        // The same limits for four bytes: F0 needs 90 or more to reach U+10000, and F4 may not
        // pass 8F, which ends at U+10FFFF.
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must come before the loop, which reads up to s[i + n - 1].
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const unsigned char b = static_cast<unsigned char>(s[i + k]);
        // Only the second byte has the narrowed range; later ones may be anything from 80 to BF.
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return 0;
    }
    return n;
}

// What is wrong with the characters of a text the gates show: "" when it is UTF-8 without
// control characters (line breaks allowed where `breaks`).
std::string BadCharacters(const std::string& s, bool breaks) {
    for (size_t i = 0; i < s.size();) {
        const size_t n = Utf8Length(s, i);
        if (n == 0) return "a byte that is not UTF-8";
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // Two kinds of control character: the ASCII ones, and U+0080 to U+009F, which UTF-8 writes
        // as C2 80 to C2 9F. Reading s[i + 1] is within bounds because n == 2 means the whole
        // sequence fits.
        if ((n == 1 && (c < 0x20 || c == 0x7F) && !(breaks && c == '\n')) ||
            (n == 2 && c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0))
            return "a control character";
        i += n;
    }
    return "";
}

// A text from the bank as a message quotes it: cut at kQuoteChars characters.
constexpr size_t kQuoteChars = 100;
// Counts the bytes that are not UTF-8 continuation bytes. The cut falls on the first byte of
// character 101, so a multi-byte character is not split, and a text of exactly 100 characters is
// quoted whole.
std::string Quote(const std::string& s) {
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && ++chars > kQuoteChars)
            return "\"" + s.substr(0, i) + "...\"";
    return "\"" + s + "\"";
}

// Every matcher below walks its text once, with no regular expressions: a bank is outside
// input, and a backtracking matcher's stack grows with the length of the line it reads.

bool IsWordChar(unsigned char c) { return std::isalnum(c) || c == '_'; }

// Answers that only make sense next to other choices: "all", "none of the above", ...
bool IsPositionBound(const std::string& answer) {
    // Splits the answer into a head and the exact rest. "None of the above" gives "none" and " of
    // the above", a match; "All Blacks" leaves " blacks", which is no known tail. The empty tail
    // catches the bare word. Spaces at either end would defeat the match, so callers trim first.
    const std::string a = Lower(answer);
    static const std::set<std::string> kHeads = {"all", "none", "both", "neither", "either"};
    static const std::set<std::string> kTails = {"",
                                                 " of the",
                                                 " of these",
                                                 " of them",
                                                 " of those",
                                                 " of the above",
                                                 " of these above",
                                                 " of them above",
                                                 " of those above",
                                                 " of the below",
                                                 " of these below",
                                                 " of them below",
                                                 " of those below"};
    for (const std::string& head : kHeads)
        if (a.compare(0, head.size(), head) == 0 && kTails.count(a.substr(head.size()))) return true;
    return false;
}

// Wording that dates a question. Each phrase counts where a word starts.
bool IsDated(const std::string& text) {
    // Built once, on the first call. Phrases must be lower case, since they are searched for in a
    // lowered text.
    static const std::vector<std::string> kPhrases = [] {
        std::vector<std::string> p = {"currently",     "latest",        "newest",     "most recent",
                                      "reigning",      "incumbent",     "nowadays",   "right now",
                                      "at the moment", "this year",     "last year",  "as of",
                                      "world record",  "record holder", "how old is", "how old are"};
        for (const char* office :
             {"president", "prime minister", "king", "queen", "monarch", "pope", "champion", "leader",
              "holder", "record", "ceo", "chancellor", "mayor", "world champion"})
            p.push_back(std::string("current ") + office);
        return p;
    }();
    const std::string t = Lower(text);
    // Goes on past a hit inside a word, since a later one may count: "right now" in "bright now"
    // is passed over because of the 'b' before it. The end of a phrase is not checked, so "current
    // king" also matches "current kings".
    for (const std::string& phrase : kPhrases)
        for (size_t at = t.find(phrase); at != std::string::npos; at = t.find(phrase, at + 1))
            if (at == 0 || !IsWordChar(static_cast<unsigned char>(t[at - 1]))) return true;
    return false;
}

// The topic named by a "// topic: name" or "# topic: name" line, or "" for any other line.
// A name starts with a letter and holds letters, spaces, '-' and '_'.
std::string TopicOf(const std::string& raw) {
    // `i` moves past the spaces, the comment mark and the keyword in turn and never exceeds `n`,
    // which keeps the compare and substr calls below from throwing on a short line.
    size_t i = 0;
    const size_t n = raw.size();
    auto skipSpace = [&] {
        while (i < n && std::isspace(static_cast<unsigned char>(raw[i])))
            ++i;
    };
    skipSpace();
    if (raw.compare(i, 2, "//") == 0)
        i += 2;
    else if (i < n && raw[i] == '#')
        ++i;
    else
        return "";
    skipSpace();
    // Near the end of the line substr returns fewer than six characters, which simply fails the
    // comparison.
    if (Lower(raw.substr(i, 6)) != "topic:") return "";
    i += 6;
    skipSpace();
    size_t end = n;
    while (end > i && std::isspace(static_cast<unsigned char>(raw[end - 1])))
        --end;
    // Refuses an empty name as well as one that starts with a digit or a sign.
    if (i >= end || !std::isalpha(static_cast<unsigned char>(raw[i]))) return "";
    for (size_t k = i; k < end; ++k) {
        const unsigned char c = static_cast<unsigned char>(raw[k]);
        if (!std::isalpha(c) && c != ' ' && c != '-' && c != '_') return "";
    }
    // Lower case makes "History" and "history" one topic in the counts and in the order rules. "//
    // Topic: Human Body " gives "human body".
    return Lower(raw.substr(i, end - i));
}

// ---- words and templates ----

// Words that carry no subject: question words, articles, links and the like.
const std::set<std::string>& FunctionWords() {
    // Entries are compared with the output of Words, so they must be lower case and without
    // apostrophes. Adding a word here affects giveaways, templates and the notes across files, as
    // all three ask IsFunctionWord.
    static const std::set<std::string> words = {
        "after", "around",  "before", "between", "each",  "inside", "only", "other", "over",  "through",
        "under", "without", "a",      "about",   "an",    "and",    "are",  "as",    "at",    "be",
        "been",  "by",      "call",   "called",  "can",   "could",  "did",  "do",    "does",  "done",
        "for",   "from",    "had",    "has",     "have",  "he",     "her",  "here",  "his",   "how",
        "i",     "if",      "in",     "into",    "is",    "it",     "its",  "known", "many",  "me",
        "much",  "my",      "name",   "named",   "no",    "not",    "of",   "on",    "one",   "onto",
        "or",    "our",     "out",    "she",     "so",    "than",   "that", "the",   "their", "them",
        "then",  "there",   "these",  "they",    "this",  "those",  "to",   "up",    "was",   "we",
        "were",  "what",    "when",   "where",   "which", "who",    "whom", "whose", "why",   "will",
        "with",  "would",   "you",    "your"};
    return words;
}

// Words too common in questions to tie two of them to one subject.
const std::set<std::string>& GenericWords() {
    // Only the subject words of NoteAcrossFiles leave these out; the giveaway and template rules
    // still count them.
    static const std::set<std::string> words = {
        "also",  "biggest", "city",    "come",    "comes",       "country",       "every", "famous",
        "first", "great",   "kind",    "large",   "largest",     "little",        "long",  "longest",
        "main",  "mainly",  "make",    "made",    "mean",        "means",         "most",  "number",
        "often", "part",    "people",  "person",  "small",       "smallest",      "some",  "standard",
        "type",  "used",    "usually", "highest", "traditional", "traditionally", "word",  "words",
        "world", "year",    "years"};
    return words;
}

bool IsFunctionWord(const std::string& w) { return FunctionWords().count(w) > 0; }

bool AllDigits(const std::string& w) {
    // The check for an empty word is needed because all_of is true for an empty range.
    return !w.empty() && std::all_of(w.begin(), w.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Words with every plain number made one placeholder, so "7 times 8" and "6 times 9" match.
std::vector<std::string> TemplateWords(const std::string& s) {
    // The placeholder cannot clash with a real word, since Words drops '#'. A number with a comma
    // is two words there, so "1,000" becomes two placeholders.
    std::vector<std::string> w = TriviaBankCheck::Words(s);
    for (std::string& x : w)
        if (AllDigits(x)) x = "#";
    return w;
}

// Looks for `needle` as an unbroken run of whole words. An empty needle has to be refused first:
// std::search would find it everywhere, and an answer without words would count as shown.
bool Contains(const std::vector<std::string>& hay, const std::vector<std::string>& needle) {
    if (needle.empty() || needle.size() > hay.size()) return false;
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

// A word that names something: four letters or more, not a function word.
bool Meaningful(const std::string& w) { return w.size() >= 4 && !IsFunctionWord(w); }

// Drops one final 's' from words of five letters or more, so "planets" meets "planet" while "mars"
// stays whole. It also turns "glass" into "glas", which does no harm as long as both sides of a
// comparison are stemmed.
std::string Stem(const std::string& w) {
    return w.size() > 4 && w.back() == 's' ? w.substr(0, w.size() - 1) : w;
}

// ---- giveaways ----

// A question word that shows an answer word: the word itself, the word with an ending
// ("lungs", "voltaic" for "volta"), or the word's own stem ("saturday" for "saturn").
bool Shows(const std::string& q, const std::string& a) {
    if (q == a) return true;
    // A strict prefix: the question word is the answer word with something added.
    if (q.size() > a.size() && q.compare(0, a.size(), a) == 0) return true;
    // Compares all but the last letter of the answer word: for "saturn" the first five, "satur",
    // which also begin "saturday". The minimum of six letters keeps short words from matching on a
    // scrap.
    if (a.size() >= 6 && q.size() >= a.size() && q.compare(0, a.size() - 1, a, 0, a.size() - 1) == 0)
        return true;
    // A plural answer to a singular question word ("kidneys" for "kidney").
    return q.size() >= 4 && a.size() > q.size() && a.size() - q.size() <= 2 && a.compare(0, q.size(), q) == 0;
}

// True when `w` is one of `words` or part of one of them ("nuts" of "walnuts").
bool SharedWord(const std::string& w, const std::vector<std::string>& words) {
    // Matches at the start or the end of a word, not in its middle. There is no minimum length, so
    // a one-letter word is shared with any word that begins or ends with it.
    for (const std::string& o : words)
        if (o.size() >= w.size() &&
            (o.compare(0, w.size(), w) == 0 || o.compare(o.size() - w.size(), w.size(), w) == 0))
            return true;
    return false;
}

// The part of `answer` that the question shows and `other` does not share: the whole
// answer, or one of its meaningful words. With `everyToken`, also an answer whose every own
// word, short ones too, is in the question ("100" of "100 minutes" beside "5 minutes").
std::string Shown(const std::vector<std::string>& question, const std::vector<std::string>& answer,
                  const std::vector<std::string>& other, bool everyToken = false) {
    // The whole answer as a run of words is tested first, whatever its words are, so short answers
    // and function words count here too.
    if (Contains(question, answer)) {
        std::string phrase;
        for (const std::string& w : answer)
            phrase += (phrase.empty() ? "" : " ") + w;
        return phrase;
    }
    bool allShown = true, anyOwn = false;
    for (const std::string& a : answer) {
        // A word both answers have does not point to either of them, so it neither gives anything
        // away nor counts as the answer's own.
        if (SharedWord(a, other)) continue;
        anyOwn = true;
        const bool inQuestion = std::find(question.begin(), question.end(), a) != question.end();
        // Asks for the exact word, unlike Shows below, and runs before the Meaningful test so that
        // short words and numbers are included.
        allShown = allShown && inQuestion;
        if (!Meaningful(a)) continue;
        for (const std::string& q : question)
            if (Shows(q, a)) return a;
    }
    // `anyOwn` keeps an answer whose words are all shared from passing as shown. It also means the
    // answer has at least one word, so front() is valid. The first word is only a sign that
    // something was found; it may be a shared one.
    return everyToken && anyOwn && allShown ? answer.front() : "";
}

// ---- file layout ----

// Raw file lines with their topic, in the order the loader sees the top directory's lines.
struct RawLine {
    // Counted from 1, as an editor shows it; 0 is kept for problems that have no line.
    int fileLine;
    std::string topic;
};

// Comment and blank lines longer than the loader keeps a question are reported in `problems`
// and not read for a topic.
std::vector<RawLine> MapLines(const std::string& text, std::map<std::string, int>& topicsSeen, bool& nested,
                              std::vector<BankProblem>& problems) {
    // Walks the text beside the loader: a header, an opening brace, then the lines of the top
    // directory. Entry k of the result is meant to be line k of the loaded root, which is how
    // Check finds file lines and topics. A change in how lines are skipped here breaks that match.
    std::vector<RawLine> out;
    std::string topic;
    bool inBody = false, headerSeen = false;
    int depth = 0;
    int lineNo = 0;
    size_t pos = 0;
    nested = false;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(pos, end - pos);
        // Files with CRLF line ends leave a '\r' on each line after the split at '\n'.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // Counted before any line is skipped, so blank and comment lines keep the numbers right.
        ++lineNo;
        pos = end + 1;
        const bool overlong = raw.size() > TheTriviaHandler::MAX_LINE_BYTES;
        // The name is taken from the raw line, because topic lines are comments and comments are
        // gone from the cleaned one. A topic holds until the next topic line.
        if (std::string named = overlong ? "" : TopicOf(raw); !named.empty()) {
            topic = std::move(named);
            // Entered with a count of 0, so a topic without questions is still listed; emplace
            // leaves the entry alone when the topic comes up again.
            topicsSeen.emplace(topic, 0);
        }
        const std::string clean(QV::TagNode::CleanString(raw));
        if (clean.empty()) {
            if (overlong)
                problems.push_back({lineNo, "long-line",
                                    "a comment or blank line of " + std::to_string(raw.size()) +
                                        " bytes (at most " +
                                        std::to_string(TheTriviaHandler::MAX_LINE_BYTES) + ")"});
            if (end == text.size()) break;
            continue;
        }
        // The first line with content is the header, whatever it says. Lines between it and the
        // opening brace are passed over.
        if (!headerSeen) {
            headerSeen = true;
        } else if (!inBody) {
            if (clean[0] == '{') inBody = true, depth = 1;
        } else if (clean[0] == '}') {
            // The brace that closes the body ends the walk, so text after it gets no entries and
            // its topics are not seen.
            if (--depth == 0) break;
        } else if (clean[0] == '{') {
            // Lines at depth 2 or more are not recorded. The flag lets Check warn that numbers may
            // be off.
            ++depth;
            nested = true;
        } else if (depth == 1) {
            out.push_back({lineNo, topic});
        }
        if (end == text.size()) break;
    }
    return out;
}

// The most digits an answer shows without a space to break at ("1,000,000" counts 7).
size_t LongestNumber(const std::string& s) {
    // Commas and points neither count nor end a run, so "3.14" gives 3, while in "10, 20" the
    // space resets the run and the result is 2.
    size_t best = 0, run = 0;
    for (unsigned char c : s) {
        if (std::isdigit(c)) {
            best = std::max(best, ++run);
        } else if (c != ',' && c != '.') {
            run = 0;
        }
    }
    return best;
}

// A question kept from the file, in file order, for the order rules.
struct Placed {
    int line;
    std::string topic;
    std::string question;
};

// Expects the kept questions in file order. Lines the loader dropped are not in the list, so they
// do not separate two neighbours.
void CheckOrder(const std::vector<Placed>& qs, BankReport& r) {
    const int n = static_cast<int>(qs.size());
    // Runs of one topic.
    for (int i = 0, run = 0; i < n; ++i) {
        // `run` is the length of the run of one topic that ends at question i.
        run = (i > 0 && qs[i].topic == qs[i - 1].topic) ? run + 1 : 1;
        // True once per run, at the first question over the limit, so a long run is reported one
        // time.
        if (run != TriviaBankCheck::kMaxTopicRun + 1) continue;
        // Finds the last question of the run to report its full length. With a limit of 2 and a
        // run of 5 from index 0, this happens at i = 2 with run = 3; end becomes 4, and 4 - 2 + 3
        // = 5.
        int end = i;
        while (end + 1 < n && qs[end + 1].topic == qs[i].topic)
            ++end;
        r.problems.push_back({qs[i].line, "topic-run",
                              std::to_string(end - i + run) + " " + Quote(qs[i].topic) +
                                  " questions in a row (at most " +
                                  std::to_string(TriviaBankCheck::kMaxTopicRun) + ")"});
    }
    // Topics per window; one problem per stretch of windows that fall short.
    const int w = TriviaBankCheck::kTopicWindow;
    bool failing = false;
    // Slides the window by one question at a time. A bank shorter than one window is not tested at
    // all.
    for (int s = 0; s + w <= n; ++s) {
        std::set<std::string> topics;
        for (int i = s; i < s + w; ++i)
            topics.insert(qs[i].topic);
        const bool bad = static_cast<int>(topics.size()) < TriviaBankCheck::kMinWindowTopics;
        if (bad && !failing)
            r.problems.push_back({qs[s].line, "topic-mix",
                                  "only " + std::to_string(topics.size()) + " topics in the " +
                                      std::to_string(w) + " questions from here (at least " +
                                      std::to_string(TriviaBankCheck::kMinWindowTopics) + ")"});
        // A window that passes ends the stretch, so the next one that falls short is reported
        // again.
        failing = bad;
    }
    // Templates close together. Exact repeats are the duplicate rule's.
    for (int j = 1; j < n; ++j) {
        // Starts so that i and j both lie within kTemplateWindow questions in a row. With a window
        // of 10, question 12 is compared with 3 to 11.
        for (int i = std::max(0, j - TriviaBankCheck::kTemplateWindow + 1); i < j; ++i) {
            if (TriviaBankCheck::NormalizeQuestion(qs[i].question) ==
                TriviaBankCheck::NormalizeQuestion(qs[j].question))
                continue;
            if (TriviaBankCheck::SameTemplate(qs[i].question, qs[j].question)) {
                r.problems.push_back(
                    {qs[j].line, "template",
                     "same question template as line " + std::to_string(qs[i].line) + " (at most once in " +
                         std::to_string(TriviaBankCheck::kTemplateWindow) + " questions in a row)"});
                // One problem for each question j, naming the earliest match within the window.
                break;
            }
        }
    }
}

} // namespace

// Counts the bytes that start a character, so "é" in UTF-8 is 1 although it takes two bytes. It
// does not validate: stray continuation bytes are not counted, and BadCharacters reports them.
size_t TriviaBankCheck::CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string TriviaBankCheck::NormalizeQuestion(const std::string& q) {
    // Letters and digits, plus the symbols a question may be about ("What is '&' called?");
    // spacing, case and ordinary punctuation do not count.
    static const std::string kPunctuation = ".,;:!?'\"()-";
    // "What is '&' called?" becomes "whatis&called", which stays apart from the same question
    // about '#'. Check uses the result as the key for duplicates.
    std::string out;
    for (unsigned char c : q)
        if (std::isalnum(c) || c >= 0x80 ||
            (std::isgraph(c) && kPunctuation.find(static_cast<char>(c)) == std::string::npos))
            out.push_back(static_cast<char>(std::tolower(c)));
    return out;
}

// Splits at anything that is not a letter, a digit or a byte above 0x7F, and lowers the case.
// Apostrophes vanish without ending the word, so "Hadrian's Wall" gives "hadrians" and "wall". The
// word lists and the giveaway, template and note rules all depend on this form.
std::vector<std::string> TriviaBankCheck::Words(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '\'') continue;
        // Has to come before the test for bytes from 0x80 up, which would take these three bytes
        // as part of the word.
        if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
            static_cast<unsigned char>(s[i + 2]) == 0x99) { // a typographic apostrophe
            // Skips two bytes here; the loop's own step takes the third.
            i += 2;
            continue;
        }
        // High bytes are kept so that an accented letter does not cut a word in two.
        if (std::isalnum(c) || c >= 0x80) {
            cur.push_back(static_cast<char>(std::tolower(c)));
        } else if (!cur.empty()) {
            out.push_back(std::move(cur));
            // A moved-from string has no specified content, so it is cleared before it is used
            // again.
            cur.clear();
        }
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

// Two questions share a template when they agree at the start and the end and differ in between.
// "What is the capital of France?" and the same about Spain share a prefix of 5 out of 6 words,
// among them "capital", so they match.
bool TriviaBankCheck::SameTemplate(const std::string& a, const std::string& b) {
    const std::vector<std::string> x = TemplateWords(a), y = TemplateWords(b);
    const size_t n = std::min(x.size(), y.size());
    size_t prefix = 0;
    while (prefix < n && x[prefix] == y[prefix])
        ++prefix;
    size_t suffix = 0;
    // Keeping prefix + suffix below n stops a word of the shorter question from being counted at
    // both ends. For equal questions the prefix takes everything and the suffix is 0.
    while (prefix + suffix < n && x[x.size() - 1 - suffix] == y[y.size() - 1 - suffix])
        ++suffix;
    const size_t shared = prefix + suffix;
    // Needs at least two shared words and 40% of the shorter question, in whole numbers: with n =
    // 10, three shared words fail (15 < 20) and four pass (20 < 20 is false).
    if (shared < 2 || shared * 5 < n * 2) return false;
    // Shared question words and number placeholders alone make no template. Unlike Meaningful,
    // this has no minimum length.
    auto meaningful = [](const std::string& w) { return w != "#" && !IsFunctionWord(w); };
    // Looking at x alone is enough, because the shared words are equal in both.
    return std::any_of(x.begin(), x.begin() + static_cast<long>(prefix), meaningful) ||
           std::any_of(x.end() - static_cast<long>(suffix), x.end(), meaningful);
}

// The right answer is given away when the question shows it, or shows one of its words that
// the wrong answer lacks ("Which wall ...?" for "Hadrian's Wall"), unless the question shows
// the wrong answer just as well ("Which is faster, light or sound?").
std::string TriviaBankCheck::GivenAway(const std::string& question, const std::string& right,
                                       const std::string& wrong) {
    const std::vector<std::string> q = Words(question), r = Words(right), w = Words(wrong);
    const std::string shown = Shown(q, r, w);
    // The wrong answer gets the wider test, which makes it easier to excuse a question that names
    // both choices. For "Does it last 5 or 100 minutes?" with "100 minutes" right and "5 minutes"
    // wrong, the right answer stands there as a phrase; the wrong one does not, but its own word
    // "5" does, so nothing is reported.
    if (shown.empty() || !Shown(q, w, r, true).empty()) return "";
    return shown;
}

// Runs the rules on one bank. Besides returning the report it adds each kept question to m_seen
// and m_entries, so one checker has to see all the files in turn for duplicates between them to be
// found, and NoteAcrossFiles belongs after the last call.
BankReport TriviaBankCheck::Check(const std::string& fileName, const std::string& text) {
    BankReport r;
    r.file = fileName;
    QV::TagFile file;
    r.loaded = file.LoadFromData(text) == 0;
    // Nothing more can be said about a bank that does not load, and none of its questions enter
    // the shared records.
    if (!r.loaded) {
        r.problems.push_back({0, "load", "the game's loader refuses this file (header or opening brace)"});
        return r;
    }
    bool nested = false;
    const std::vector<RawLine> raw = MapLines(text, r.topics, nested, r.problems);
    // The topic and order rules apply only to a bank that names at least one topic.
    const bool hasTopics = !r.topics.empty();
    const auto& lines = file.m_root.m_lines;
    // Different sizes mean that entry k of `raw` may not be line k of the loaded root. The checks
    // go on, and the note warns the reader.
    if (nested || raw.size() != lines.size()) {
        r.notes.push_back("nested directories or an unusual layout: line numbers may be off");
    }
    // Turns an index among the root's lines into a line of the file, or 0 when there is no entry
    // for it.
    auto fileLineOf = [&](size_t i) { return i < raw.size() ? raw[i].fileLine : 0; };

    std::vector<Trivia> kept;
    std::vector<SkippedLine> skipped;
    TheTriviaHandler::ParseTriviaList(text, kept, &skipped);
    r.questions = static_cast<int>(kept.size());
    if (kept.empty()) r.problems.push_back({0, "no-questions", "the bank holds no questions to deal"});
    for (const SkippedLine& s : skipped) {
        // s.line is an index among the root's lines, not a line of the file.
        const int line = fileLineOf(static_cast<size_t>(s.line));
        r.skipped.emplace_back(line, s.reason);
        r.problems.push_back({line, "skipped", "the loader drops this line: " + s.reason});
    }

    std::vector<Placed> order;
    for (const Trivia& t : kept) {
        // m_id serves as the index of the question's line in the root, which ties the record back
        // to its file line, its topic and its tags.
        const size_t idx = static_cast<size_t>(t.m_id);
        const int line = fileLineOf(idx);
        const std::string topic = idx < raw.size() ? raw[idx].topic : "";
        if (!topic.empty()) ++r.topics[topic];
        auto problem = [&](const char* rule, std::string msg) {
            r.problems.push_back({line, rule, std::move(msg)});
        };

        const std::string& q = t.m_question;
        const std::string right = t.GetCorrectAnswer();
        // Read by index and not through GetWrongAnswer, which draws a random number. It relies on
        // each kept question having two answers.
        const std::string wrong = (*t.m_answerList)[1];
        if (Trim(q).empty()) problem("empty", "the question is empty");
        // Lengths are in characters, not bytes. The limit in the message is written out, so a
        // change of kMaxQuestion must be made there too; the same goes for the answer and digit
        // limits below.
        if (CodePoints(q) > kMaxQuestion)
            problem("length", "question has " + std::to_string(CodePoints(q)) + " characters (at most 90)");
        for (const std::string& a : {right, wrong}) {
            if (Trim(a).empty()) problem("empty", "an answer is empty");
            if (CodePoints(a) > kMaxAnswer)
                problem("length", "answer " + Quote(a) + " has " + std::to_string(CodePoints(a)) +
                                      " characters (at most 22)");
            if (IsPositionBound(Trim(a)))
                problem("position", "answer " + Quote(a) + " depends on the other choices");
            if (LongestNumber(a) > kMaxDigits)
                problem("digits", "answer " + Quote(a) + " has a number of " +
                                      std::to_string(LongestNumber(a)) +
                                      " digits, which breaks across lines on a gate (at most 10)");
        }
        // Case and outer spaces are ignored, so "Mars" and " mars" count as the same answer.
        if (Lower(Trim(right)) == Lower(Trim(wrong)))
            problem("same-answers", "right and wrong answers are the same");
        if (const std::string shown = GivenAway(q, right, wrong); !shown.empty())
            problem("giveaway", "the question shows its own answer (" + Quote(shown) + ")");
        // A question may hold no line breaks, while the answers below may.
        if (const std::string bad = BadCharacters(q, false); !bad.empty())
            problem("characters", "the question holds " + bad);
        for (const std::string& a : {right, wrong})
            if (const std::string bad = BadCharacters(a, true); !bad.empty())
                problem("characters", "answer " + Quote(a) + " holds " + bad);
        // Looks for the two characters '\' and 'n', not for a real line break.
        if (q.find("\\n") != std::string::npos)
            problem("escape", "a backslash-n in the question shows as two characters");
        // The wrong answer is not tested for dated wording.
        if (IsDated(q) || IsDated(right)) problem("dated", "wording that goes out of date: " + Quote(q));
        // An empty name means no picture. Otherwise the name must match a known one exactly, case
        // included.
        if (!t.m_spriteName.empty() && !m_knownPictures.count(t.m_spriteName))
            problem("picture", "unknown picture " + Quote(t.m_spriteName));
        // Trivia::Load reads arguments 0 to 2: two answers and the picture.
        if (idx < lines.size() && lines[idx]->m_tags.size() > 3)
            problem("extra", "arguments after the picture name are ignored");
        if (hasTopics && topic.empty()) problem("topic", "no \"// topic:\" line above this question");

        const std::string key = NormalizeQuestion(q);
        const std::string here = fileName + ":" + std::to_string(line);
        // emplace keeps the first place a question was seen, so a third copy also points to the
        // first one. The key has no file name in it, which is what finds repeats between files.
        if (auto [it, fresh] = m_seen.emplace(key, here); !fresh)
            problem("duplicate", "same question as " + it->second);
        // Duplicates go into the order list as well, as they take up a place in the runs and
        // windows.
        order.push_back({line, topic, q});
        m_entries.push_back({fileName, line, q, right, wrong});
    }
    if (hasTopics) CheckOrder(order, r);
    std::stable_sort(r.problems.begin(), r.problems.end(),
                     [](const BankProblem& a, const BankProblem& b) { return a.line < b.line; });
    return r;
}

// ---- the shipped set ----

void TriviaBankCheck::CheckShipped(BankReport& report, int minimumQuestions) const {
    // Adds to a report that Check has already sorted, so these problems stand at its end although
    // their line is 0.
    if (report.questions < minimumQuestions)
        report.problems.push_back({0, "count",
                                   std::to_string(report.questions) + " questions, at least " +
                                       std::to_string(minimumQuestions) + " needed"});
    int used = 0;
    for (const auto& [name, n] : report.topics) {
        // A topic that is named but has no questions is neither judged by its share nor counted as
        // used.
        if (n == 0) continue;
        ++used;
        // The share is taken of all questions, those without a topic included: 3 of 40 is 0.075,
        // printed as 7.5%. The test for zero avoids a division by zero.
        const double share = report.questions > 0 ? static_cast<double>(n) / report.questions : 0.0;
        if (share < kMinTopicShare || share > kMaxTopicShare) {
            char percent[16];
            std::snprintf(percent, sizeof percent, "%.1f%%", share * 100.0);
            report.problems.push_back({0, "topic-share",
                                       Quote(name) + " is " + std::to_string(n) + " of " +
                                           std::to_string(report.questions) + " questions (" + percent +
                                           "; each topic 5% to 12%)"});
        }
    }
    if (used < kMinTopics)
        report.problems.push_back(
            {0, "topics",
             std::to_string(used) + " topics, at least " + std::to_string(kMinTopics) + " needed"});
}

// ---- notes across files ----

void TriviaBankCheck::NoteAcrossFiles(std::vector<BankReport>& reports) const {
    // The words of one entry, worked out once, since the passes below compare many pairs. p[i]
    // belongs to m_entries[i].
    struct Prepared {
        std::vector<std::string> question, right;
        std::set<std::string> subject; // stems of the question's meaningful, uncommon words
        std::string rightKey;
    };
    std::vector<Prepared> p(m_entries.size());
    // Both maps hold indices into `p`. They limit the comparisons to questions that can match at
    // all, in place of trying each pair.
    std::unordered_map<std::string, std::vector<size_t>> byFirstWord, byAnswer;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        p[i].question = Words(m_entries[i].question);
        p[i].right = Words(m_entries[i].right);
        for (const std::string& w : p[i].question)
            if (Meaningful(w) && !GenericWords().count(w)) p[i].subject.insert(Stem(w));
        // Each word is followed by a space, so word borders stay part of the key.
        for (const std::string& w : p[i].right)
            p[i].rightKey += w + " ";
        if (!p[i].right.empty()) byAnswer[p[i].rightKey].push_back(i);
        // The final space counts, so the answer needs four bytes: "mars " has 5 and is entered,
        // "red " has 4 and is not. Very short answers would turn up in questions by chance.
        if (p[i].rightKey.size() >= 5) byFirstWord[p[i].right.front()].push_back(i);
    }
    // How many questions use each subject word: a word that many questions share ("colour",
    // "planet") ties two of them to no particular subject.
    std::unordered_map<std::string, int> uses;
    // `subject` is a set, so a word used twice in one question counts once.
    for (const Prepared& x : p)
        for (const std::string& s : x.subject)
            ++uses[s];
    // Returns the subject words a and b have in common, without those in `leaveOut`. Both passes
    // leave out the answer's words, since having the answer in common does not show a common
    // subject. With `rareOnly`, words used by more than kRareSubjectUses questions do not count
    // either.
    auto sharedSubject = [&](size_t a, size_t b, const std::vector<std::string>& leaveOut, bool rareOnly) {
        std::vector<std::string> out;
        for (const std::string& s : p[a].subject) {
            if (!p[b].subject.count(s) || (rareOnly && uses[s] > kRareSubjectUses)) continue;
            bool inAnswer = false;
            for (const std::string& w : leaveOut)
                inAnswer = inAnswer || Stem(w) == s;
            if (!inAnswer) out.push_back(s);
        }
        return out;
    };
    auto where = [&](size_t i) { return m_entries[i].file + ":" + std::to_string(m_entries[i].line); };
    auto note = [&](size_t i, const std::string& text) {
        // The note goes to the first report with the entry's file name. Without such a report it
        // is dropped.
        for (BankReport& r : reports)
            if (r.file == m_entries[i].file) {
                r.notes.push_back("line " + std::to_string(m_entries[i].line) + ": " + text);
                return;
            }
    };

    // A question that states another's answer, on the same uncommon subject.
    for (size_t a = 0; a < m_entries.size(); ++a) {
        std::set<size_t> noted;
        // The set visits a repeated word once. Each word looks up the answers that begin with it,
        // and the full answer is tested below.
        for (const std::string& w : std::set<std::string>(p[a].question.begin(), p[a].question.end())) {
            auto it = byFirstWord.find(w);
            if (it == byFirstWord.end()) continue;
            for (size_t b : it->second) {
                // Pairs with the same answer are left to the second pass.
                if (b == a || noted.count(b) || p[b].rightKey == p[a].rightKey) continue;
                // The whole answer must stand in question a as a run of words. It is no news when
                // question b shows that answer itself.
                if (!Contains(p[a].question, p[b].right) || Contains(p[b].question, p[b].right)) continue;
                const auto shared = sharedSubject(a, b, p[b].right, true);
                if (shared.empty()) continue;
                noted.insert(b);
                note(a, "the question states " + Quote(m_entries[b].right) + ", the answer to " + where(b) +
                            " (" + Quote(m_entries[b].question) + ")");
            }
        }
    }
    // Two questions with one answer and two subject words in common may ask one fact twice.
    for (const auto& [key, group] : byAnswer) {
        // Starting y after x takes each pair once and never pairs a question with itself.
        for (size_t x = 0; x < group.size(); ++x)
            for (size_t y = x + 1; y < group.size(); ++y) {
                const size_t a = group[x], b = group[y];
                // Both have the same answer words here, so leaving out those of a is enough.
                const auto shared = sharedSubject(a, b, p[a].right, false);
                // "Which metal is liquid at room temperature?" and "What liquid metal fills old
                // thermometers?", both answered "Mercury", share "liquid" and "metal" and get a
                // note. With one word in common they would not.
                if (shared.size() < 2) continue;
                std::string words;
                for (const std::string& s : shared)
                    words += (words.empty() ? "" : ", ") + s;
                note(a, "may ask the same fact as " + where(b) + " (answer " + Quote(m_entries[a].right) +
                            ", both mention " + words + ")");
            }
    }
}

// ---- the printed report ----

namespace {

void AppendHex(std::string& out, const char* prefix, unsigned value, int digits) {
    char buf[16];
    // The '*' takes the width from `digits`, and the value is padded with zeros: 0x1B with two
    // digits is "1b". The buffer fits the short prefixes and widths used below, not arbitrary
    // ones.
    std::snprintf(buf, sizeof buf, "%s%0*x", prefix, digits, value);
    out += buf;
}

} // namespace

// Makes a text printable on one line of a terminal: control characters and bytes that are not
// UTF-8 come out as visible escapes, other characters unchanged.
std::string TriviaBankCheck::ForTerminal(std::string_view s, size_t maxChars) {
    std::string out;
    size_t chars = 0, i = 0;
    // The limit counts characters of the input, so an escape counts as one although it prints as
    // several.
    for (; i < s.size() && chars < maxChars; ++chars) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = Utf8Length(s, i);
        if (n == 0) {
            AppendHex(out, "\\x", c, 2);
            // Steps over one byte only, so reading picks up again at the next byte that may start
            // a character.
            ++i;
        } else if (n == 1) {
            if (c == '\n') {
                out += "\\n";
            } else if (c == '\t') {
                out += "\\t";
            } else if (c == '\r') {
                out += "\\r";
            } else if (c < 0x20 || c == 0x7F) {
                AppendHex(out, "\\x", c, 2);
            } else {
                out.push_back(static_cast<char>(c));
            }
            ++i;
        } else if (n == 2 && c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0) {
            // U+0080 to U+009F: C1 controls, which some terminals obey like ESC sequences.
            AppendHex(out, "\\u", static_cast<unsigned char>(s[i + 1]), 4);
            i += 2;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    // Bytes remain only when the limit stopped the loop. The number is the size of the whole text,
    // not of the part left out.
    if (i < s.size()) out += "... (" + std::to_string(s.size()) + " bytes)";
    return out;
}

// Writes the report as one line of JSON. The error handler replaces bytes that are not UTF-8,
// where the library's default would throw.
std::string TriviaBankCheck::ToJson(const BankReport& r) {
    nlohmann::json j;
    j["file"] = r.file;
    j["loaded"] = r.loaded;
    j["questions"] = r.questions;
    j["skipped"] = r.skipped.size();
    // Set up as an array first, so an empty list is written as [] and not as null; "problems"
    // below needs the same.
    j["skipped_lines"] = nlohmann::json::array();
    for (const auto& [line, reason] : r.skipped)
        j["skipped_lines"].push_back({{"line", line}, {"reason", reason}});
    j["topics"] = r.topics;
    j["problems"] = nlohmann::json::array();
    for (const BankProblem& p : r.problems)
        j["problems"].push_back({{"line", p.line}, {"rule", p.rule}, {"message", p.message}});
    j["notes"] = r.notes;
    j["ok"] = r.Ok();
    // A bank, and the name it was given under, may hold any bytes.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Each text that comes from the bank or its name goes through ForTerminal, so a line break in a
// question cannot start a line of its own in the report.
std::string TriviaBankCheck::ToText(const BankReport& r) {
    const std::string file = ForTerminal(r.file);
    std::string out = file + ": " + (r.loaded ? "loaded" : "NOT LOADED") + ", " +
                      std::to_string(r.questions) + " questions, " + std::to_string(r.skipped.size()) +
                      " skipped\n";
    if (!r.topics.empty()) {
        out += "  topics:";
        for (const auto& [name, n] : r.topics)
            out += " " + ForTerminal(name) + " " + std::to_string(n);
        out += "\n";
    }
    for (const auto& [line, reason] : r.skipped)
        out += "  skipped line " + std::to_string(line) + ": " + ForTerminal(reason) + "\n";
    for (const std::string& n : r.notes)
        out += "  note: " + ForTerminal(n) + "\n";
    for (const BankProblem& p : r.problems)
        out += "  " + file + ":" + std::to_string(p.line) + ": " + ForTerminal(p.rule) + ": " +
               ForTerminal(p.message) + "\n";
    return out;
}
