#include "questions/TriviaBankCheck.h"

#include <gtest/gtest.h>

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
        TriviaBankCheck checker;
        const BankReport r = checker.Check("order.txt", bank.text);
        std::vector<std::string> expected;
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
    BankReport b = checker.Check("b.txt", "B\n{\n\"capital of  FRANCE\" \"Paris\" \"Nice\"\n}\n");
    ASSERT_EQ(b.problems.size(), 1u);
    EXPECT_EQ(b.problems[0].rule, "duplicate");
    EXPECT_NE(b.problems[0].message.find("a.txt:3"), std::string::npos);
    BankReport c = checker.Check("c.txt", "C\n{\n\"What is '&' called?\" \"Ampersand\" \"Caret\"\n"
                                          "\"What is '^' called?\" \"Caret\" \"Ampersand\"\n}\n");
    EXPECT_TRUE(c.problems.empty()) << "questions about different symbols are different questions";
    checker.CheckShipped(a, 2);
    EXPECT_EQ(Rules(a), (std::vector<std::string>{"count@0", "topics@0"}));

    // Thirteen topics of 100 questions: 5 to 12 each is fine, 4 or 13 is not.
    BankReport spread;
    spread.loaded = true;
    spread.questions = 100;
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
    EXPECT_TRUE(ok.problems.empty()) << ok.problems.front().message;
}
