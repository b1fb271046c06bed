#include "questions/TriviaBankCheck.h"

#include <gtest/gtest.h>

namespace {
std::vector<std::string> Rules(const BankReport& r) {
    std::vector<std::string> out;
    for (const BankProblem& p : r.problems)
        out.push_back(p.rule + "@" + std::to_string(p.line));
    return out;
}
} // namespace

TEST(BankCheck, EachRuleIsReportedWithItsLine) {
    const std::string text = "Bank\n"                                                          // 1
                             "{\n"                                                             // 2
                             "// topic: science\n"                                             // 3
                             "\"What gas do plants take in?\" \"Carbon dioxide\" \"Helium\"\n" // 4 fine
                             "\"Too short\" \"only one\"\n"                                    // 5 skipped
                             "\"Same?\" \"Yes\" \" yes \"\n"               // 6 same answers
                             "\"Pick one\" \"All of the above\" \"Red\"\n" // 7 position
                             "\"Who is the current president of Mars?\" \"Nobody\" \"Bob\"\n" // 8 dated
                             "\"Name it\" \"A very very very long answer\" \"B\"\n"           // 9 length
                             "\"What gas do plants take in?\" \"CO2\" \"O2\"\n"               // 10 duplicate
                             "\"Pic?\" \"a\" \"b\" \"nosuchpic\"\n"                           // 11 picture
                             "}\n";
    TriviaBankCheck checker;
    BankReport r = checker.Check("bank.txt", text);
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(r.questions, 7);
    ASSERT_EQ(r.skipped.size(), 1u);
    EXPECT_EQ(r.skipped[0].first, 5);
    EXPECT_EQ(Rules(r), (std::vector<std::string>{"skipped@5", "same-answers@6", "position@7", "dated@8",
                                                  "length@9", "duplicate@10", "picture@11"}));
    EXPECT_EQ(r.topics.at("science"), 7);
    EXPECT_FALSE(r.Ok());
}

TEST(BankCheck, DuplicatesAcrossFilesAndTheShippedRules) {
    TriviaBankCheck checker({"flag_fr"});
    BankReport a = checker.Check("a.txt", "A\n{\n\"Capital of France?\" \"Paris\" \"Lyon\" \"flag_fr\"\n}\n");
    EXPECT_TRUE(a.Ok()) << "a known picture is fine";
    BankReport b = checker.Check("b.txt", "B\n{\n\"capital of  FRANCE\" \"Paris\" \"Nice\"\n}\n");
    ASSERT_EQ(b.problems.size(), 1u);
    EXPECT_EQ(b.problems[0].rule, "duplicate");
    EXPECT_NE(b.problems[0].message.find("a.txt:3"), std::string::npos);
    checker.CheckShipped(a, 2);
    EXPECT_EQ(Rules(a), (std::vector<std::string>{"count@0", "topics@0"}));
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
