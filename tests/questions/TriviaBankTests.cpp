/*
 * Checks the path of a trivia question from bank text to the player. Text is parsed into records,
 * records are split among four groups by difficulty weights, and batches are read at positions
 * kept in UserData and then dealt per level and round. A won round moves the offsets, and a level
 * change moves them into the start indices, so the order of those calls decides which question
 * comes next. Most tests use small numbered banks built in memory, while the last two load the
 * shipped files and play through them.
 */
#include "platform/runtime/Resources.h"
#include "platform/runtime/Runtime.h"
#include "progress/UserData.h"
#include "questions/QuestionDealer.h"
#include "questions/TheTriviaHandler.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// A bank of numbered questions per group, on a fresh in-memory store.
struct BankFixture {
    Runtime rt;
    TheTriviaHandler* bank = nullptr;
    explicit BankFixture(int easy = 10, int medium = 10, int hard = 10, int fun = 10) {
        UserData::Init();
        bank = GameObject::Create("Bank")->AddComponent<TheTriviaHandler>();
        // Filling happens after the component is added, so these lists replace whatever it held by
        // then. Passing 0 for a group leaves that group empty.
        Fill(bank->m_easyList, "E", easy);
        Fill(bank->m_mediumList, "M", medium);
        Fill(bank->m_hardList, "H", hard);
        Fill(bank->m_funList, "F", fun);
    }
    // Each record's id equals its place in the list, and its text is the group letter plus that
    // number. A test can therefore read both the group and the index from the question, as in
    // "E3".
    static void Fill(std::vector<Trivia>& list, const std::string& tag, int n) {
        list.clear();
        for (int i = 0; i < n; ++i) {
            Trivia t;
            t.m_id = i;
            t.m_question = tag + std::to_string(i);
            t.m_answerList = std::make_shared<Trivia::AnswerList>(Trivia::AnswerList{"right", "wrong"});
            list.push_back(t);
        }
    }
};
} // namespace

// The game and the checker share the loader's bound on a line: the question and its answers.
TEST(Trivia, OverlongLinesAreSkippedWithTheirNumber) {
    const size_t bound = TheTriviaHandler::MAX_LINE_BYTES;
    // "Q" plus two one-letter answers take 5 bytes; the question takes the rest.
    auto line = [](size_t bytes) { return "\"" + std::string(bytes - 4, 'q') + "\" a b\n"; };
    // Four lines stand inside the braces: 0 is at the bound, 1 is one byte over, 2 has an answer
    // of 1 MiB, and 3 is short again. The last one shows that parsing goes on after an overlong
    // line.
    const std::string text = "Bank\n{\n" + line(bound) + line(bound + 1) + "\"Q?\" \"" +
                             std::string(1 << 20, 'x') + "\" b\n\"Last\" a b\n}\n";
    std::vector<Trivia> list;
    std::vector<SkippedLine> skipped;
    ASSERT_TRUE(TheTriviaHandler::ParseTriviaList(text, list, &skipped));
    ASSERT_EQ(list.size(), 2u);
    // With the bound at 4096, a question of 4092 letters is kept, and one of 4093 is reported as
    // 4097 bytes.
    EXPECT_EQ(list[0].m_question.size(), bound - 4) << "a line at the bound is kept";
    EXPECT_EQ(list[1].m_id, 3) << "the skipped lines keep their numbers";
    ASSERT_EQ(skipped.size(), 2u);
    // Numbers count from 0 at the first line inside the braces, so the title and the opening brace
    // are not included.
    EXPECT_EQ(skipped[0].line, 1);
    EXPECT_TRUE(skipped[0].overlong);
    EXPECT_EQ(skipped[0].reason, "longer than 4096 bytes (4097)");
    EXPECT_EQ(skipped[1].line, 2);
    EXPECT_TRUE(skipped[1].overlong);
}

TEST(Trivia, FileLinesBecomeRecordsAndShortLinesAreSkippedWithTheirNumber) {
    const std::string text = "Bank\n{\n"
                             "\"Q zero\" \"a\" \"b\" \"pic\"\n"
                             "\"Q one\" \"only\"\n"
                             "\"Q two\" \"a\" \"b\" \"pic\" \"extra\"\n"
                             "\"Q three\\n\" \"x\\ny\" \"b\"\n"
                             "Nested\n{\n\"inner\" \"a\" \"b\"\n}\n"
                             "}\n";
    std::vector<Trivia> list;
    std::vector<SkippedLine> skipped;
    ASSERT_TRUE(TheTriviaHandler::ParseTriviaList(text, list, &skipped));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].m_id, 0);
    EXPECT_EQ(list[0].m_spriteName, "pic");
    EXPECT_EQ(list[0].m_answerList->size(), 2u);
    EXPECT_EQ(list[1].m_id, 2) << "the skipped line keeps its number";
    EXPECT_EQ(list[1].m_spriteName, "pic");
    EXPECT_EQ(list[2].m_question, "Q three\\n") << "the question text is used unchanged";
    EXPECT_EQ(list[2].GetCorrectAnswer(), "x\ny") << "answers turn backslash-n into a line break";
    EXPECT_EQ(list[2].GetWrongAnswer(), "b");
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].line, 1);
    // The list still holds three records from the load above, so this also shows that a failed
    // load clears the caller's list.
    EXPECT_FALSE(TheTriviaHandler::ParseTriviaList("\n{\n}", list)) << "an empty first line fails the load";
    EXPECT_TRUE(list.empty());
}

TEST(Trivia, CopiesShareTheBankListAndResetNeverEmptiesIt) {
    Trivia bankRecord;
    bankRecord.m_question = "Q";
    bankRecord.m_answerList = std::make_shared<Trivia::AnswerList>(Trivia::AnswerList{"r", "w"});
    Trivia revive;
    revive.CopyFrom(bankRecord);
    // This compares pointers, not contents: a copy refers to the same answer list as the bank. A
    // reset must therefore let go of the list rather than clear it, or the bank would lose its
    // answers.
    EXPECT_EQ(revive.m_answerList, bankRecord.m_answerList);
    revive.ResetMe();
    EXPECT_FALSE(revive.IsValid());
    EXPECT_EQ(revive.m_id, -1);
    EXPECT_EQ(bankRecord.m_answerList->size(), 2u) << "the bank's record is untouched";
}

TEST(TriviaSelection, GroupSplitsFollowTheWeights) {
    struct Case {
        float diff;
        int total;
        QuesCounts expected; // easy, medium, hard, fun
    };
    // Each row's counts add up to its total. In the last row medium's share is 4 * 10 / 21 = 1.9
    // and counts as 1, hard's 0.95 counts as 0, fun's 0.57 counts as 1, and easy has the remaining
    // 2.
    const Case cases[] = {
        {0.0f, 5, {3, 0, 0, 2}},
        {1.0f, 10, {0, 6, 3, 1}},
        {0.5f, 4, {2, 1, 0, 1}}, // weights 10, 5, 3, 3 of 21
    };
    for (const Case& c : cases)
        EXPECT_EQ(TheTriviaHandler::GetQuesNumber(c.total, c.diff), c.expected) << c.diff;
    const GroupWeights w0 = GroupWeights::For(0.0f), w1 = GroupWeights::For(1.0f);
    // The order here is medium, hard, fun, easy, total, unlike QuesCounts, which starts with easy.
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array{w0.medium, w0.hard, w0.fun, w0.easy, w0.Total()}), (std::array{0, 0, 3, 4, 7}));
    EXPECT_EQ((std::array{w1.medium, w1.hard, w1.fun, w1.easy, w1.Total()}), (std::array{20, 10, 2, 1, 33}));
}

TEST(TriviaSelection, GeneratorStepsAndNegativeSeedsGiveZero) {
    int64_t seed = 1;
    // The seed is passed by reference and moves on with the call. From 1 it becomes 1103527590,
    // and dividing by 2^31 gives about 0.514.
    const float r = TheTriviaHandler::GetRandom01(seed);
    EXPECT_EQ(seed, (1103515245LL + 12345LL) % 2147483648LL);
    EXPECT_NEAR(r, static_cast<float>(seed) / 2147483648.0f, 1e-7f);
    int64_t negative = -5;
    EXPECT_EQ(TheTriviaHandler::GetRandom01(negative), 0.0f);
    EXPECT_LT(negative, 0);
}

TEST(TriviaSelection, SingleDrawsWrapEasyAndSendUsedUpGroupsToEasy) {
    BankFixture f;
    // diff 0: only easy or fun can come.
    for (int i = 0; i < 30; ++i) {
        const Trivia* t = f.bank->GetTrivia(0.0f, i);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->m_question[0] == 'E' || t->m_question[0] == 'F') << t->m_question;
    }
    // The easy list has 10 entries, so index 23 reads entry 3. The stored index goes on to 24 and
    // is not wrapped itself.
    UserData::SetEasyStartIndex(23);
    EXPECT_EQ(f.bank->GetEasy()->m_question, "E3") << "easy wraps";
    EXPECT_EQ(UserData::GetEasyStartIndex(), 24);
    // An index equal to the list size means the group is used up. Difficulty 1 gives medium and
    // hard 30 of the 33 weights, yet each draw must now come from easy.
    UserData::SetFunStartIndex(10);
    UserData::SetMediumStartIndex(10);
    UserData::SetHardStartIndex(10);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(f.bank->GetTrivia(1.0f, i)->m_question[0], 'E') << "used-up groups fall to easy";
}

TEST(TriviaSelection, EmptyGroupsFallBackAndAnEmptyBankAnswersNull) {
    BankFixture f(0, 3, 0, 0);
    // With no easy questions the index is applied to medium, and 4 wraps over three entries to M1.
    EXPECT_EQ(f.bank->GetEasyTriviaByIndex(4)->m_question, "M1");
    EXPECT_EQ(f.bank->GetTrivia(0.0f, 0)->m_question[0], 'M');
    BankFixture empty(0, 0, 0, 0);
    EXPECT_EQ(empty.bank->GetTrivia(0.5f, 0), nullptr);
    std::vector<const Trivia*> batch;
    // With nothing to draw, filling has to end and leave the batch empty instead of adding null
    // entries.
    QuestionDealer::FillUp(*empty.bank, batch, 3, 0.5f);
    EXPECT_TRUE(batch.empty());
}

TEST(TriviaSelection, RoundsMoveOffsetsAndLevelsMoveStartIndices) {
    BankFixture f;
    UserData::SetLastRound(0);
    UserData::SetEasyIndex(7); // a level's first round clears old offsets
    QuesCounts counts;
    // Three questions at difficulty 0 split into two easy and one fun. The easy ones come first in
    // the batch, so entry 2 is the fun one.
    auto batch = QuestionDealer::NormalBatch(*f.bank, 3, 0.0f, counts);
    EXPECT_EQ(counts, (QuesCounts{2, 0, 0, 1}));
    ASSERT_EQ(batch.size(), 3u);
    EXPECT_EQ(batch[0]->m_question, "E0");
    EXPECT_EQ(batch[2]->m_question, "F0");
    QuestionDealer::OnRoundWon(counts);
    EXPECT_EQ(UserData::GetEasyIndex(), 2);
    EXPECT_EQ(UserData::GetFunIndex(), 1);
    // Any offset kept from the won round would be cleared if the last round were still 0.
    UserData::SetLastRound(1);
    batch = QuestionDealer::NormalBatch(*f.bank, 3, 0.0f, counts);
    EXPECT_EQ(batch[0]->m_question, "E2") << "the next round reads past the won one";
    // A lost round leaves the offsets: the replay asks the same questions.
    auto replay = QuestionDealer::NormalBatch(*f.bank, 3, 0.0f, counts);
    EXPECT_EQ(replay, batch);
    // The easy offset of 2 is added to a start of 0 and then returns to 0, so the next level
    // begins at E2.
    UserData::UpdateStartIndex();
    EXPECT_EQ(UserData::GetEasyStartIndex(), 2);
    EXPECT_EQ(UserData::GetEasyIndex(), 0);
}

TEST(TriviaSelection, BossBatchMovesStartsAtOnce) {
    BankFixture f;
    QuesCounts counts;
    // A boss batch of length 4 holds 5 questions. Its start indices move inside the call, with no
    // OnRoundWon, so asking again would read further on instead of repeating.
    auto batch = QuestionDealer::BossBatch(*f.bank, 4, 0.0f, counts);
    EXPECT_EQ(counts.Total(), 5);
    EXPECT_EQ(batch.size(), 5u);
    EXPECT_EQ(UserData::GetEasyStartIndex(), counts.easy);
    EXPECT_EQ(UserData::GetFunStartIndex(), counts.fun);
    EXPECT_EQ(UserData::GetEasyIndex(), 0);
    EXPECT_EQ(batch[0]->m_question, "E0");
}

TEST(TriviaSelection, DealingRepeatsPerLevelAndRoundAndStaysInRangeForLateLevels) {
    BankFixture f;
    // UserData does not move between calls, so the batch is the same each time for all levels and
    // rounds. Differences in the result come from the dealer's level and round alone.
    auto deal = [&](int level, int round) {
        QuesCounts c;
        auto batch = QuestionDealer::NormalBatch(*f.bank, 6, 0.5f, c);
        QuestionDealer d(level, round);
        return d.Deal(batch, 6);
    };
    EXPECT_EQ(deal(3, 1), deal(3, 1));
    EXPECT_NE(deal(3, 1), deal(3, 2));
    for (int level : {106, 107, 500, 100000}) {
        QuestionDealer d(level, 0);
        for (int i = 0; i < 50; ++i) {
            // An index for seven entries must lie between 0 and 6, however large the level is.
            const int k = d.NextIndex(7);
            ASSERT_GE(k, 0);
            ASSERT_LT(k, 7);
        }
        EXPECT_EQ(deal(level, 0).size(), 6u) << level;
    }
}

// ---- the shipped banks ----
#include "questions/TriviaBankCheck.h"
#include "race/Randomizer.h"

#include <map>
#include <set>

namespace {
// Ties a bank file to the handler's list for it through a pointer to member, which is read as
// bank->*(b.list). The minimum applies both to the loaded list and to the checker.
struct ShippedBank {
    const char* file;
    size_t minimum;
    std::vector<Trivia> TheTriviaHandler::*list;
};
const ShippedBank kBanks[] = {{TheTriviaHandler::EASY_FILE, 400, &TheTriviaHandler::m_easyList},
                              {TheTriviaHandler::MEDIUM_FILE, 400, &TheTriviaHandler::m_mediumList},
                              {TheTriviaHandler::HARD_FILE, 250, &TheTriviaHandler::m_hardList},
                              {TheTriviaHandler::FUN_FILE, 250, &TheTriviaHandler::m_funList}};
} // namespace

TEST(ShippedBanks, LoadWithEnoughQuestionsAndBreakNoRule) {
    Runtime rt;
    TheTriviaHandler* bank = TheTriviaHandler::Instance();
    ASSERT_NE(bank, nullptr);
    TriviaBankCheck checker;
    size_t total = 0;
    for (const ShippedBank& b : kBanks) {
        const auto& list = bank->*(b.list);
        EXPECT_GE(list.size(), b.minimum) << b.file;
        total += list.size();
        // The raw text is read a second time for the checker, whose own question count must then
        // agree with what the loader kept.
        auto text = Resources::LoadText(b.file);
        ASSERT_TRUE(text) << b.file;
        BankReport report = checker.Check(b.file, *text);
        checker.CheckShipped(report, static_cast<int>(b.minimum));
        EXPECT_EQ(report.questions, static_cast<int>(list.size()));
        // These failures do not stop the test, so one run reports the problems of all four files.
        for (const BankProblem& p : report.problems)
            ADD_FAILURE() << b.file << ":" << p.line << " " << p.rule << ": " << p.message;
    }
    // The four minimums in the table add up to 1300, so the two should change together.
    EXPECT_GE(total, 1300u);
}

TEST(ShippedBanks, AThousandQuestionsInGameOrderRepeatNothingBeforeTheirGroupIsUsedUp) {
    Runtime rt;
    UserData::Init();
    TheTriviaHandler* bank = TheTriviaHandler::Instance();
    ASSERT_NE(bank, nullptr);
    std::map<const std::vector<Trivia>*, std::set<const Trivia*>> seen;
    // Finds the group by address, which works because a vector stores its records in one block.
    // The lists must not grow during the test, since the batches and the sets hold pointers into
    // them.
    auto groupOf = [&](const Trivia* t) -> const std::vector<Trivia>* {
        for (const ShippedBank& b : kBanks) {
            const auto& list = bank->*(b.list);
            if (!list.empty() && t >= &list.front() && t <= &list.back()) return &list;
        }
        return nullptr;
    };
    int asked = 0;
    // Whole levels are played, so the count may end somewhat above 1000.
    for (int level = 1; asked < 1000; ++level) {
        UserData::SetLastLevel(level);
        const int rounds = Randomizer::GetRaceRoundNumber(level);
        for (int round = 0; round < rounds; ++round) {
            UserData::SetLastRound(round);
            QuesCounts counts;
            auto batch = QuestionDealer::NormalBatch(*bank, Randomizer::GetLength(level, round),
                                                     Randomizer::GetDiff(static_cast<float>(level)), counts);
            for (const Trivia* t : batch) {
                const auto* group = groupOf(t);
                ASSERT_NE(group, nullptr);
                auto& used = seen[group];
                // The set is emptied only when the next question of a full group arrives. In a
                // group of 250, the 251st question starts a new lap and is not a repeat.
                if (used.size() == group->size()) used.clear(); // the group starts over
                EXPECT_TRUE(used.insert(t).second)
                    << "repeated early: " << t->m_question << " (level " << level << ")";
                ++asked;
            }
            QuestionDealer::OnRoundWon(counts);
        }
        // Round 0 of the next level clears the offsets, so they must have reached the start
        // indices by then, or questions would come back early.
        UserData::NextLevel();
    }
    EXPECT_GE(asked, 1000);
    EXPECT_GE(seen.size(), 2u) << "questions came from several groups";
}
