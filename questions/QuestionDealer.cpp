/*
 * Turns a difficulty split into a list of pointers to bank records, then spreads that list over
 * the gates in a seeded order. A caller builds a normal or a boss batch, tops it up if it is
 * short, and deals from it with an object made for the round. The positions within the groups live
 * in UserData: normal batches advance them through OnRoundWon, boss batches while being built, and
 * top-up draws one by one.
 */
#include "questions/QuestionDealer.h"

#include "progress/UserData.h"

// The pointers aim into the bank's own lists, so they hold only while those lists are not
// reloaded. A count larger than its group gives repeats, because the index getters wrap round.
std::vector<const Trivia*> QuestionDealer::Take(TheTriviaHandler& bank, const QuesCounts& counts,
                                                int easyFrom, int mediumFrom, int hardFrom, int funFrom) {
    std::vector<const Trivia*> batch;
    batch.reserve(static_cast<size_t>(counts.Total()));
    auto add = [&](const Trivia* t) {
        if (t) batch.push_back(t);
    };
    for (int i = 0; i < counts.easy; ++i)
        add(bank.GetEasyTriviaByIndex(easyFrom + i));
    for (int i = 0; i < counts.medium; ++i)
        add(bank.GetMediumTriviaByIndex(mediumFrom + i));
    for (int i = 0; i < counts.hard; ++i)
        add(bank.GetHardTriviaByIndex(hardFrom + i));
    for (int i = 0; i < counts.fun; ++i)
        add(bank.GetFunTriviaByIndex(funFrom + i));
    return batch;
}

std::vector<const Trivia*> QuestionDealer::NormalBatch(TheTriviaHandler& bank, int gateCount, float diff,
                                                       QuesCounts& counts) {
    if (UserData::GetLastRound() == 0) {
        UserData::SetEasyIndex(0);
        UserData::SetMediumIndex(0);
        UserData::SetHardIndex(0);
        UserData::SetFunIndex(0);
    }
    counts = TheTriviaHandler::GetQuesNumber(gateCount, diff);
    return Take(bank, counts, UserData::GetEasyStartIndex() + UserData::GetEasyIndex(),
                UserData::GetMediumStartIndex() + UserData::GetMediumIndex(),
                UserData::GetHardStartIndex() + UserData::GetHardIndex(),
                UserData::GetFunStartIndex() + UserData::GetFunIndex());
}

std::vector<const Trivia*> QuestionDealer::BossBatch(TheTriviaHandler& bank, int gateCount, float diff,
                                                     QuesCounts& counts) {
    counts = TheTriviaHandler::GetQuesNumber(gateCount + 1, diff);
    // Read before the setters below, which overwrite the offsets; the batch has to start from the
    // old positions.
    const int e = UserData::GetEasyStartIndex() + UserData::GetEasyIndex();
    const int m = UserData::GetMediumStartIndex() + UserData::GetMediumIndex();
    const int h = UserData::GetHardStartIndex() + UserData::GetHardIndex();
    const int f = UserData::GetFunStartIndex() + UserData::GetFunIndex();
    UserData::SetEasyIndex(counts.easy);
    UserData::SetMediumIndex(counts.medium);
    UserData::SetHardIndex(counts.hard);
    UserData::SetFunIndex(counts.fun);
    UserData::UpdateStartIndex();
    return Take(bank, counts, e, m, h, f);
}

void QuestionDealer::FillUp(TheTriviaHandler& bank, std::vector<const Trivia*>& batch, int gateCount,
                            float diff) {
    while (static_cast<int>(batch.size()) < gateCount) {
        // The draw number stays 0, so level, round and difficulty pick the same slice each time;
        // the next question differs because the draw moves a stored start index.
        const Trivia* t = bank.GetTrivia(diff, 0);
        if (!t) break; // the bank is empty
        batch.push_back(t);
    }
}

void QuestionDealer::OnRoundWon(const QuesCounts& c) {
    UserData::SetEasyIndex(UserData::GetEasyIndex() + c.easy);
    UserData::SetMediumIndex(UserData::GetMediumIndex() + c.medium);
    UserData::SetHardIndex(UserData::GetHardIndex() + c.hard);
    UserData::SetFunIndex(UserData::GetFunIndex() + c.fun);
}

QuestionDealer::QuestionDealer(int lastLevel, int lastRound) {
    // Unsigned arithmetic makes the overflow well defined. Level 107, round 0 gives 2150912983,
    // which becomes -2144054313 as a signed seed.
    const uint32_t s =
        static_cast<uint32_t>(lastLevel) * 20101987u + static_cast<uint32_t>(lastRound) * 3u + 374u;
    m_seed = static_cast<int32_t>(s);
}

int QuestionDealer::DrawIndex(int64_t& seed, int count) {
    seed = (seed * 1103515245LL + 12345LL) % 2147483648LL;
    // The seed has already stepped, so an empty range still uses up one draw.
    if (count <= 0) return 0;
    // Through a float as the dealing always went; a seed near 2^31 rounds up to 2^31, which
    // no int holds, so the remainder is taken in 64 bits.
    const int64_t asFloat = static_cast<int64_t>(static_cast<float>(seed));
    // From level 107 on the seed runs negative; fold the remainder back into the range.
    int i = static_cast<int>(asFloat % count);
    // With five questions left, a remainder of -2 becomes 3.
    if (i < 0) i += count;
    return i;
}

std::vector<const Trivia*> QuestionDealer::Deal(std::vector<const Trivia*>& batch, int gateCount) {
    std::vector<const Trivia*> dealt;
    dealt.reserve(static_cast<size_t>(gateCount));
    // Ends early when the batch runs out, so fewer than gateCount questions can come back.
    for (int g = 0; g < gateCount && !batch.empty(); ++g) {
        const int i = NextIndex(static_cast<int>(batch.size()));
        dealt.push_back(batch[static_cast<size_t>(i)]);
        // Erasing shrinks the next draw's range and keeps one batch entry from being dealt twice.
        batch.erase(batch.begin() + i);
    }
    return dealt;
}
