/*
 * Feeds small question banks, as text, to TriviaBankCheck and compares the problems, notes and
 * topic counts it reports with expected ones. A bank is a name and a braced block of lines, each
 * with a quoted question, the right answer, a wrong one and perhaps a picture. A checker remembers
 * the questions it has seen, so the loops over bank texts build a new one for each text, while the
 * cross-file tests pass several banks to one checker. The rules for shipped banks and the notes
 * across files are later calls that work on reports already made.
 */
#include "questions/TheTriviaHandler.h"
#include "questions/TriviaBankCheck.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {
std::vector<std::string> Rules(const BankReport& r) {
    std::vector<std::string> out;
    for (const BankProblem& p : r.problems)
        out.push_back(p.rule + "@" + std::to_string(p.line));
    return out;
}

// A bank whose question i is on topics[i] (a new "// topic:" line whenever it changes; ""
// for none). Questions are made of words unique to them unless `special` gives the text.
struct Ordered {
    std::string text;
    std::vector<int> lines; // file line of each question
};
Ordered MakeBank(const std::vector<std::string>& topics, const std::map<size_t, std::string>& special = {}) {
    Ordered o;
    o.text = "Bank\n{\n";
    int line = 2;
    std::string topic = "";
    for (size_t i = 0; i < topics.size(); ++i) {
        if (topics[i] != topic) {
            topic = topics[i];
            o.text += "// topic: " + topic + "\n";
            ++line;
        }
        const std::string n = std::to_string(i);
        auto it = special.find(i);
        const std::string q = it != special.end() ? it->second : "Aq" + n + " bq" + n + " cq" + n + "?";
        o.text += "\"" + q + "\" \"r" + n + "\" \"x" + n + "\"\n";
        o.lines.push_back(++line);
    }
    o.text += "}\n";
    return o;
}
std::vector<std::string> Cycle(const std::vector<std::string>& names, size_t n) {
    std::vector<std::string> out;
    for (size_t i = 0; i < n; ++i)
        out.push_back(names[i % names.size()]);
    return out;
}
const std::vector<std::string> kSix = {"art", "food", "maths", "nature", "space", "sport"};
} // namespace

TEST(BankCheck, EachRuleIsReportedWithItsLine) {
    // Same answers are found despite case and outer spaces, and the duplicate is reported at the
    // second asking although its answers differ. The 28-character answer is over the limit, while
    // a later test passes one of 22. Separators are not counted as digits: 12,345,678,901 has 11,
    // one too many, and 1,000,000,000 has 10.
    const std::string text =
        "Bank\n"                                                              // 1
        "{\n"                                                                 // 2
        "\"What gas do plants take in?\" \"Carbon dioxide\" \"Helium\"\n"     // 3 fine
        "\"Too short\" \"only one\"\n"                                        // 4 skipped
        "\"Same?\" \"Yes\" \" yes \"\n"                                       // 5 same answers
        "\"Pick one\" \"All of the above\" \"Red\"\n"                         // 6 position
        "\"Who is the current president of Mars?\" \"Nobody\" \"Bob\"\n"      // 7 dated
        "\"Name it\" \"A very very very long answer\" \"B\"\n"                // 8 length
        "\"What gas do plants take in?\" \"CO2\" \"O2\"\n"                    // 9 duplicate
        "\"Pic?\" \"a\" \"b\" \"nosuchpic\"\n"                                // 10 picture
        "\"Which wall did Rome build?\" \"Hadrian's Wall\" \"Offa's Dyke\"\n" // 11 giveaway
        "\"Square it?\" \"12345678987654321\" \"1,000,000,000\"\n"            // 12 digits
        "\"Add them?\" \"12,345,678,901\" \"Three\"\n"                        // 13 digits
        "}\n";
    TriviaBankCheck checker;
    BankReport r = checker.Check("bank.txt", text);
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(r.questions, 10);
    ASSERT_EQ(r.skipped.size(), 1u);
    EXPECT_EQ(r.skipped[0].first, 4);
    EXPECT_EQ(Rules(r), (std::vector<std::string>{"skipped@4", "same-answers@5", "position@6", "dated@7",
                                                  "length@8", "duplicate@9", "picture@10", "giveaway@11",
                                                  "digits@12", "digits@13"}))
        << "a file without topic lines has no order rules, and 10 digits still fit a gate";
    EXPECT_FALSE(r.Ok());
}

TEST(BankCheck, AnswersGivenAwayByTheirQuestion) {
    struct Case {
        const char *question, *right, *wrong, *shown;
    };
    // The last field is the answer's word, in lower case, that the question gives away, or "" for
    // none. Hadrian's Wall gives "wall", as the question has it and Offa's Dyke does not. A common
    // start can be enough: Saturday gives away Saturn with five shared letters, while squirts and
    // Squid share three and pass. Numbers count too: 9 is in the sheep question and 8 is not.
    const Case cases[] = {
        {"Which wall did the Romans build across northern Britain?", "Hadrian's Wall", "Offa's Dyke", "wall"},
        {"Which peace ended the Thirty Years' War in 1648?", "Peace of Westphalia", "Treaty of Utrecht",
         "peace"},
        {"Which Roman god gave his name to Saturday?", "Saturn", "Mercury", "saturn"},
        {"Who invented the first battery, the voltaic pile?", "Alessandro Volta", "Luigi Galvani", "volta"},
        {"What is the largest species of frog?", "Goliath frog", "Cane toad", "frog"},
        {"Which organ of the body filters blood, a kidney or a lung?", "Kidneys", "Liver", "kidneys"},
        {"Which planet is known as the red planet, Mars?", "Mars", "Venus", "mars"},
        // A word both answers share tells nothing; nor does an either-or question.
        {"Which blood cells help the body fight infection?", "White blood cells", "Red blood cells", ""},
        {"What is the largest lake in Africa by area?", "Lake Victoria", "Lake Tanganyika", ""},
        {"Which travels faster, light or sound?", "Light", "Sound", ""},
        {"What letter comes next: J, F, M, A, M, J, ...?", "J", "A", ""},
        {"What did the ancient Egyptians write on?", "Papyrus", "Silk", ""},
        {"Which sea creature squirts ink?", "Squid", "Jellyfish", ""},
        {"Which nuts go into Genoese pesto?", "Pine nuts", "Walnuts", ""},
        {"5 machines make 5 toys in 5 minutes. How long do 100 machines take to make 100?", "5 minutes",
         "100 minutes", ""},
        {"A farmer has 17 sheep and all but 9 run away. How many are left?", "9", "8", "9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TriviaBankCheck::GivenAway(c.question, c.right, c.wrong), c.shown) << c.question;
}

TEST(BankCheck, QuestionTemplates) {
    struct Case {
        const char *a, *b;
        bool same;
    };
    // Two questions share a template when they differ in the part filled in, which may be one
    // word, several words or a word in the middle, as with the largest and smallest planet. A
    // common opening such as "Which country is" is not enough.
    const Case cases[] = {
        {"What is the capital of Japan?", "What is the capital of the United Kingdom?", true},
        {"What is the chemical symbol for gold?", "What is the chemical symbol for tin?", true},
        {"What is 7 times 8?", "What is 6 times 7?", true},
        {"Who wrote 'Romeo and Juliet'?", "Who wrote 'Moby-Dick'?", true},
        {"How many legs does a spider have?", "How many legs does an insect have?", true},
        {"What is the largest planet in the solar system?",
         "What is the smallest planet in the solar system?", true},
        // Shared question words alone are no template.
        {"What is the largest ocean on Earth?", "What is the name of our galaxy?", false},
        {"How many legs does a spider have?", "How many bones are in an adult human body?", false},
        {"Which planet is known as the Red Planet?", "Which gas do plants take in?", false},
        {"Which country is famous for tulips and windmills?", "Which country is home to the Great Wall?",
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TriviaBankCheck::SameTemplate(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(BankCheck, TopicsAndTemplatesMustBeMixedInFileOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> topics;
        std::map<size_t, std::string> special;
        std::vector<std::pair<std::string, size_t>> expected; // rule, question index
    };
    std::vector<std::string> run = Cycle(kSix, 24);
    run[7] = run[8] = run[6]; // three of one topic in a row, the third is reported
    std::vector<std::string> five = Cycle({"art", "food", "maths", "nature", "space"}, 30);
    std::vector<std::string> untopiced = Cycle(kSix, 24);
    untopiced[0] = "";
    // Both follow one template. At 3 and 12 they are nine apart and the later one is reported; at
    // 3 and 13 they are ten apart and pass.
    const std::string capJ = "What is the capital of Japan?", capP = "What is the capital of Peru?";
    const Case cases[] = {
        {"six topics, two of one in a row",
         [] {
             auto t = Cycle(kSix, 40);
             t[4] = t[3];
             return t;
         }(),
         {},
         {}},
        {"a run of three", run, {}, {{"topic-run", 8}}},
        {"five topics", five, {}, {{"topic-mix", 0}}},
        {"a question before any topic line", untopiced, {}, {{"topic", 0}}},
        {"one template twice within ten", Cycle(kSix, 24), {{3, capJ}, {12, capP}}, {{"template", 12}}},
        {"one template ten apart", Cycle(kSix, 24), {{3, capJ}, {13, capP}}, {}},
    };
    for (const Case& c : cases) {
        const Ordered bank = MakeBank(c.topics, c.special);
        // The banks here reuse the same generated texts, so a checker shared between rows would
        // report duplicates.
        TriviaBankCheck checker;
        const BankReport r = checker.Check("order.txt", bank.text);
        std::vector<std::string> expected;
        // The table names question indices, because the file line depends on how many topic lines
        // come before; the bank's own list turns one into the other.
        for (const auto& [rule, index] : c.expected)
            expected.push_back(rule + "@" + std::to_string(bank.lines[index]));
        EXPECT_EQ(Rules(r), expected) << c.name;
    }
    // Topics are counted per question, however often their line comes back.
    TriviaBankCheck checker;
    const BankReport r = checker.Check("order.txt", MakeBank(Cycle(kSix, 24)).text);
    EXPECT_EQ(r.topics.at("art"), 4);
}

TEST(BankCheck, DuplicatesAcrossFilesAndTheShippedRules) {
    TriviaBankCheck checker({"flag_fr"});
    BankReport a = checker.Check("a.txt", "A\n{\n\"Capital of France?\" \"Paris\" \"Lyon\" \"flag_fr\"\n}\n");
    EXPECT_TRUE(a.Ok()) << "a known picture is fine";
    // This text differs in case, spacing and the missing question mark and still counts as the
    // same question; the other wrong answer makes no difference.
    BankReport b = checker.Check("b.txt", "B\n{\n\"capital of  FRANCE\" \"Paris\" \"Nice\"\n}\n");
    ASSERT_EQ(b.problems.size(), 1u);
    EXPECT_EQ(b.problems[0].rule, "duplicate");
    EXPECT_NE(b.problems[0].message.find("a.txt:3"), std::string::npos);
    // Dropping all punctuation would leave the same words in both questions, so the quoted symbol
    // has to take part in the comparison.
    BankReport c = checker.Check("c.txt", "C\n{\n\"What is '&' called?\" \"Ampersand\" \"Caret\"\n"
                                          "\"What is '^' called?\" \"Caret\" \"Ampersand\"\n}\n");
    EXPECT_TRUE(c.problems.empty()) << "questions about different symbols are different questions";
    checker.CheckShipped(a, 2);
    EXPECT_EQ(Rules(a), (std::vector<std::string>{"count@0", "topics@0"}));

    // Thirteen topics of 100 questions: 5 to 12 each is fine, 4 or 13 is not.
    BankReport spread;
    spread.loaded = true;
    spread.questions = 100;
    // Twelve topics of 7 and one of 16 make 100. After the four changes below, t12 with 16, t2
    // with 4 and t3 with 13 are out of range, hence three problems. The map is sorted as text, so
    // t12 comes before t2.
    for (int i = 0; i < 13; ++i)
        spread.topics["t" + std::to_string(i)] = i < 12 ? 7 : 16;
    spread.topics["t0"] = 12;
    spread.topics["t1"] = 5;
    spread.topics["t2"] = 4;
    spread.topics["t3"] = 13;
    TriviaBankCheck().CheckShipped(spread, 100);
    ASSERT_EQ(Rules(spread), (std::vector<std::string>{"topic-share@0", "topic-share@0", "topic-share@0"}));
    EXPECT_NE(spread.problems[0].message.find("\"t12\" is 16 of 100"), std::string::npos)
        << spread.problems[0].message;
    // With t12 gone twelve topics remain, one too few. The problems are emptied so that the last
    // one can only come from the second call.
    spread.topics.erase("t12");
    spread.problems.clear();
    TriviaBankCheck().CheckShipped(spread, 100);
    EXPECT_EQ(spread.problems.back().rule, "topics");
}

TEST(BankCheck, NotesAcrossFilesForAnswersStatedElsewhereAndFactsAskedTwice) {
    TriviaBankCheck checker;
    std::vector<BankReport> reports;
    reports.push_back(checker.Check("medium.txt",
                                    "M\n{\n"
                                    "\"Which Roman city was buried by Vesuvius in 79 AD?\" "
                                    "\"Pompeii\" \"Ostia\"\n"
                                    "\"In which city is the Louvre museum?\" \"Paris\" \"Madrid\"\n"
                                    "\"Which organ pumps blood around the body?\" \"Heart\" \"Liver\"\n"
                                    "}\n"));
    reports.push_back(checker.Check("hard.txt",
                                    "H\n{\n"
                                    "\"Which Roman town did Vesuvius bury with Pompeii?\" "
                                    "\"Herculaneum\" \"Ostia\"\n"
                                    "\"Which river flows through Paris?\" \"Seine\" \"Loire\"\n"
                                    "\"What organ pumps the blood in your body?\" \"Heart\" \"Lung\"\n"
                                    "}\n"));
    // The notes go into the reports passed in, so both banks have to be checked first. A fact
    // asked twice is noted with the first bank and names the second; an answer given away is noted
    // with the bank whose question does so.
    checker.NoteAcrossFiles(reports);
    ASSERT_EQ(reports[0].notes.size(), 1u) << "Paris in a river question gives no museum away";
    EXPECT_NE(reports[0].notes[0].find("line 5: may ask the same fact as hard.txt:5"), std::string::npos)
        << reports[0].notes[0];
    ASSERT_EQ(reports[1].notes.size(), 1u);
    EXPECT_NE(reports[1].notes[0].find("line 3: the question states \"Pompeii\", the answer to medium.txt:3"),
              std::string::npos)
        << reports[1].notes[0];
    EXPECT_TRUE(reports[1].Ok()) << "notes are for reviewers, not failures";
}

TEST(BankCheck, UnloadableFilesAndUnicodeLengths) {
    TriviaBankCheck checker;
    BankReport bad = checker.Check("bad.txt", "two words here\n{\n}\n");
    EXPECT_FALSE(bad.loaded);
    EXPECT_FALSE(bad.Ok());
    // 22 characters with accents are 22, not their byte count.
    BankReport ok = checker.Check("ok.txt", "B\n{\n\"Q\" \"Éééééééééééééééééééééé\" \"b\"\n}\n");
    // The streamed part of an EXPECT is evaluated only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(ok.problems.empty()) << ok.problems.front().message;
}

TEST(BankCheck, ABankWithoutQuestionsIsNotOk) {
    // Loading and passing are separate: both banks are well formed, so loaded is true, but the
    // first holds no question and the second just one with too few answers, which is skipped.
    const char* banks[] = {"Empty\n{\n}\n", "OnlySkipped\n{\n\"One answer\" \"a\"\n// topic: art\n}\n"};
    for (const char* text : banks) {
        TriviaBankCheck checker;
        const BankReport r = checker.Check("empty.txt", text);
        EXPECT_TRUE(r.loaded) << text;
        EXPECT_EQ(r.questions, 0) << text;
        EXPECT_FALSE(r.Ok()) << text;
        const auto rules = Rules(r);
        EXPECT_NE(std::find(rules.begin(), rules.end(), "no-questions@0"), rules.end())
            << TriviaBankCheck::ToText(r);
    }
}

// Long lines run through every rule in linear time and constant stack, and the loader's
// bound holds for the checker: overlong lines are reported, never taken as a question or topic.
TEST(BankCheck, LongLinesAreReportedAndNeverOverflow) {
    struct Case {
        const char* name;
        std::string line;
        std::string rule; // reported at the long line, file line 3
        int questions;
    };
    // Follows the long line to show that reading goes on: the count is 1 when just this question
    // is taken and 2 when the long one is accepted too.
    const std::string fine = "\"Which planet is red?\" \"Mars\" \"Venus\"";
    // Overlong lines are refused, either as a question (skipped) or as another kind of line
    // (long-line). The two rows with 3,000 filler characters stay within the bound and do reach
    // the wording rules, where matching that recurses per character could run out of stack.
    const Case cases[] = {
        {"a line of 100,000 spaces", std::string(100000, ' '), "long-line", 1},
        {"a topic of 60,000 letters", "// topic: " + std::string(60000, 'a'), "long-line", 1},
        {"a question of 100,000 characters", "\"" + std::string(100000, 'q') + "?\" \"a\" \"b\"", "skipped",
         1},
        {"an answer of 5 MB", "\"Q?\" \"" + std::string(5 << 20, 'x') + "\" \"b\"", "skipped", 1},
        {"a dated question at the bound", "\"" + std::string(3000, 'a') + " currently?\" \"a\" \"b\"",
         "dated", 2},
        {"a position-bound answer of many spaces", "\"Q?\" \"all" + std::string(3000, ' ') + "of the\" \"b\"",
         "length", 2},
    };
    for (const Case& c : cases) {
        TriviaBankCheck checker;
        const BankReport r = checker.Check("long.txt", "Bank\n{\n" + c.line + "\n" + fine + "\n}\n");
        EXPECT_EQ(r.questions, c.questions) << c.name;
        const auto rules = Rules(r);
        EXPECT_NE(std::find(rules.begin(), rules.end(), c.rule + "@3"), rules.end())
            << TriviaBankCheck::ToText(r);
        EXPECT_TRUE(r.topics.empty()) << c.name;
        EXPECT_LT(TriviaBankCheck::ToText(r).size(), 4000u) << c.name << ": messages quote long texts cut";
    }
    // The topic reader still takes what it did: either comment mark, any case, trailing spaces.
    TriviaBankCheck checker;
    // The # line is read as "film and tv", lower-cased and trimmed. As x1 is refused, the earlier
    // topic stays in force, so Q2 counts for it too and the total is 2.
    const BankReport r = checker.Check("topics.txt", "B\n{\n  # TOPIC:  Film and TV  \n" + fine +
                                                         "\n//topic:x1\n\"Q2?\" \"a\" \"b\"\n}\n");
    EXPECT_EQ(r.topics, (std::map<std::string, int>{{"film and tv", 2}})) << "x1 is no topic name";
}

TEST(BankCheck, DatedAndPositionBoundWording) {
    // The word alone is not enough: "CURRENT king" is dated, "current flows" is about water, and
    // "concurrently" merely contains it.
    const std::pair<const char*, bool> dated[] = {
        {"Who is the CURRENT king of Spain?", true}, {"Which is the latest model?", true},
        {"How old is the universe?", true},          {"What is the world record?", true},
        {"Which currents flow west?", false},        {"What is a concurrently run task?", false},
        {"Which current flows west?", false},        {"Who holds the title?", false}};
    for (const auto& [text, want] : dated) {
        TriviaBankCheck checker;
        const BankReport r = checker.Check("d.txt", std::string("B\n{\n\"") + text + "\" \"x\" \"y\"\n}\n");
        EXPECT_EQ(!r.problems.empty() && r.problems[0].rule == "dated", want) << text;
    }
    // The whole answer has to be such a phrase, not just begin like one: Alligator starts with
    // "all", and "both of the above too" has a word too many, so neither is reported.
    const std::pair<const char*, bool> bound[] = {{"All", true},
                                                  {"none of the above", true},
                                                  {"Both of them", true},
                                                  {"neither of those below", true},
                                                  {"All of it", false},
                                                  {"Alligator", false},
                                                  {"None of above", false},
                                                  {"both of the above too", false}};
    for (const auto& [answer, want] : bound) {
        TriviaBankCheck checker;
        const BankReport r =
            checker.Check("p.txt", std::string("B\n{\n\"Which?\" \"") + answer + "\" \"Red\"\n}\n");
        EXPECT_EQ(!r.problems.empty() && r.problems[0].rule == "position", want) << answer;
    }
}

TEST(BankCheck, CharactersTheGatesCannotShow) {
    // The second row holds a backslash and an n, the written form of a line break, which is
    // allowed; raw control bytes such as 0x1b and 0x7f are not. 0xff cannot occur in UTF-8, and e2
    // 82 lacks the last byte of a three-byte character.
    const std::pair<std::string, bool> lines[] = {
        {"\"Qué? ✓\" \"Ça\" \"b\"", false},
        {"\"Q?\" \"two\\nlines\" \"b\"", false}, // an answer's line break
        {"\"Q\x1b[2J?\" \"a\" \"b\"", true},
        {"\"Q\x7f?\" \"a\" \"b\"", true},
        {"\"Q?\" \"a\\tb\" \"\xc2\x9b\"", true}, // a C1 control
        {"\"Q\xff?\" \"a\" \"b\"", true},
        {"\"Q?\" \"a\" \"\xe2\x82\"", true}, // cut short
    };
    for (const auto& [line, bad] : lines) {
        TriviaBankCheck checker;
        const BankReport r = checker.Check("c.txt", "B\n{\n" + line + "\n}\n");
        // The line is escaped here too, so that a failure message does not send its control bytes
        // to the terminal.
        EXPECT_EQ(Rules(r), bad ? std::vector<std::string>{"characters@3"} : std::vector<std::string>{})
            << TriviaBankCheck::ForTerminal(line);
    }
}

TEST(BankCheck, TerminalTextEscapesControlsAndStrayBytesAndIsCut) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain é ü ✓", "plain é ü ✓"},
        {"\x1b[2J\x07"
         "bell\x7f",
         "\\x1b[2J\\x07bell\\x7f"},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {"\xc2\x9b"
         "31m",
         "\\u009b31m"},                                          // a C1 control
        {"\xff\xfe", "\\xff\\xfe"},                              // no UTF-8 at all
        {"cut \xe2\x82", "cut \\xe2\\x82"},                      // a sequence cut short
        {"\xc0\xaf \xed\xa0\x80", "\\xc0\\xaf \\xed\\xa0\\x80"}, // overlong form, surrogate
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TriviaBankCheck::ForTerminal(in), out) << out;
    // The size in brackets is that of the whole input in bytes: 1000 letters and one control byte
    // make 1001. In the next check each é takes two bytes, so three make 6.
    EXPECT_EQ(TriviaBankCheck::ForTerminal(std::string(1000, 'a') + "\x1b", 10),
              "aaaaaaaaaa... (1001 bytes)");
    EXPECT_EQ(TriviaBankCheck::ForTerminal("ééé", 2), "éé... (6 bytes)") << "characters, not bytes";
}

// Whatever a bank and its name hold, the JSON parses and the text is plain lines.
TEST(BankCheck, ReportsOfHostileBanksArePrintable) {
    TriviaBankCheck checker;
    // 0xff fits nowhere in UTF-8, 0xc3 opens a two-byte character that "(" cannot complete, and
    // ESC ]0; up to the 0x07 is a sequence many terminals take as a new window title.
    const std::string hostile = "\xff\xc3(\x1b]0;owned\x07";
    std::vector<BankReport> reports;
    reports.push_back(checker.Check("name" + hostile + ".txt",
                                    "B\n{\n// topic: art\n\"Q" + hostile + "?\" \"" + hostile + "\" \"" +
                                        std::string(30, 'w') + "\xe9\" \"pic" + hostile + "\"\n}\n"));
    // Filled in by hand to put a control byte in a rule name and texts of 1 MiB in a note and a
    // message.
    BankReport big;
    big.file = "big.txt";
    big.loaded = true;
    big.notes.push_back(std::string(1 << 20, 'n'));
    big.problems.push_back({1, "rule\x1b", std::string(1 << 20, 'm') + hostile});
    reports.push_back(big);
    for (const BankReport& r : reports) {
        ASSERT_FALSE(r.problems.empty());
        nlohmann::json j;
        // The parser throws on invalid UTF-8, so getting through it shows that the stray bytes
        // were replaced.
        ASSERT_NO_THROW(j = nlohmann::json::parse(TriviaBankCheck::ToJson(r))) << r.file.substr(0, 20);
        EXPECT_FALSE(j["ok"].get<bool>());
        EXPECT_EQ(j["problems"].size(), r.problems.size());
        const std::string text = TriviaBankCheck::ToText(r);
        size_t lineStart = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c == '\n') {
                EXPECT_LT(i - lineStart, 3 * TriviaBankCheck::kMaxShown) << "lines are cut";
                lineStart = i + 1;
                continue;
            }
            // Newlines were dealt with above, so another byte under 0x20 would be a control left
            // unescaped; 0x7f is DEL, and 0xff would be a stray byte let through.
            ASSERT_FALSE(c < 0x20 || c == 0x7f || c == 0xff) << "byte " << int(c) << " at " << i;
        }
    }
    const std::string json = TriviaBankCheck::ToJson(reports[0]);
    EXPECT_NE(json.find("name\xef\xbf\xbd"), std::string::npos) << "a stray byte becomes U+FFFD";
    EXPECT_NE(json.find("\\u001b"), std::string::npos) << "control characters are escaped";
}
