/*
 * Plays bonus levels through the fixture and checks three endings: questions survived, a runner on
 * the half that opens, and a declined bet. The wallet is topped up with one stake before the bet
 * page appears, because StartRace takes the bet by tapping its button. Coins are then compared
 * with a snapshot, and whether that snapshot was taken before or after the stake left decides the
 * expected sums.
 */
#include "RaceFixture.h"

#include "platform/anim/Animator.h"
#include "progress/UIBetCoins.h"
#include "questions/SpecialQuestionAnimGate.h"

TEST_F(RaceFixture, BonusLevelCountsDownOpensTheWrongHalfAndPaysEachSurvivedQuestion) {
    Boot(3, 0, true, 7, /*bonus=*/true);
    Frames(2);
    ASSERT_TRUE(Level()->IsSpecialMode());
    SpecialQuestionAnimGate* gate = Level()->GetLevelSpecial()->GetGate();
    ASSERT_NE(gate, nullptr);
    UserData::AddCoins(UIBetCoins::COIN_BET);
    const int coins = UserData::GetCoins();
    const int stake = UIBetCoins::COIN_BET;
    StartRace();
    EXPECT_FALSE(UserData::IsBonusLevelActived()) << "the queued bonus level is being played";
    EXPECT_EQ(UserData::GetCoins(), coins - stake) << "the bet takes its stake once";

    QuestionGate* previous = nullptr;
    for (int question = 0; question < 2; ++question) {
        // Waiting for a question other than the previous one keeps the second pass from matching
        // the gate just played.
        ASSERT_TRUE(RunUntil(
            [&] {
                return gate->m_started && P()->m_isReady && P()->GetCurrQuestion() &&
                       P()->GetCurrQuestion() != previous;
            },
            10.0f));
        QuestionGate* q = P()->GetCurrQuestion();
        previous = q;
        ASSERT_EQ(gate->GetCurrGate(), q);
        if (question == 0) {
            Frames(30);
            EXPECT_EQ(SpecialQuestionAnimGate::CountdownText(gate->m_timer), "05:00")
                << "still until the first answer";
        }
        Swipe(q->IsLeftCorrect());
        if (question == 0) {
            // The timer holds time used: 2 of the 5 seconds gone leaves 3. Swipe itself runs five
            // frames, about 0.083 s, which fits inside the 0.1 tolerance.
            EXPECT_NEAR(gate->m_timer, 2.0f, 0.1f) << "the first answer leaves three seconds";
        }
        ASSERT_TRUE(RunUntil([&] { return gate->m_isTimeOut; }, 6.0f));
        // Either opening ends the wait, so a wrong half fails the check below instead of timing
        // out here.
        ASSERT_TRUE(RunUntil(
            [&] {
                const auto info = gate->m_animator->GetCurrentAnimatorStateInfo(0);
                return info.IsName("OPEN_L") || info.IsName("OPEN_R");
            },
            3.0f));
        const auto info = gate->m_animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(info.IsName(q->IsLeftCorrect() ? "OPEN_R" : "OPEN_L")) << "the wrong half opens";
        // With the stake already gone, the first question brings the wallet back to coins and the
        // second to coins + stake.
        ASSERT_TRUE(
            RunUntil([&] { return UserData::GetCoins() == coins - stake + stake * (question + 1); }, 2.0f))
            << "the stake is paid for every question survived";
    }
    EXPECT_EQ(Lm()->GetRewardCoins(), stake * 3);
    EXPECT_FALSE(P()->IsState(CharacterEntity::STATE::CRASH));
}

TEST_F(RaceFixture, BonusLevelEndsWhenThePlayerIsOnTheOpenedHalf) {
    Boot(3, 0, true, 7, true);
    Frames(2);
    SpecialQuestionAnimGate* gate = Level()->GetLevelSpecial()->GetGate();
    UserData::AddCoins(UIBetCoins::COIN_BET);
    StartRace();
    ASSERT_TRUE(RunUntil([&] { return gate->m_started && P()->m_isReady && P()->GetCurrQuestion(); }, 10.0f));
    // Read after the stake was taken, so an equal balance later means the lost question paid
    // nothing.
    const int coins = UserData::GetCoins();
    Swipe(!P()->GetCurrQuestion()->IsLeftCorrect());
    ASSERT_TRUE(RunUntil([&] { return Lm()->m_result != LevelManager::Result::None; }, 10.0f));
    EXPECT_EQ(Lm()->m_result, LevelManager::Result::Lost);
    EXPECT_TRUE(P()->IsState(CharacterEntity::STATE::CRASH));
    EXPECT_EQ(UserData::GetCoins(), coins);
    EXPECT_EQ(UserData::GetLastLevel(), 3) << "a bonus level never moves level or round";
}

TEST_F(RaceFixture, DecliningTheBetSkipsTheSpecialLevelWithoutStartingIt) {
    Boot(3, 0, true, 7, true);
    UserData::AddCoins(UIBetCoins::COIN_BET);
    const int coins = UserData::GetCoins();
    Frames(2);
    Engine::Ref<LevelManager> special = Lm();
    // Called directly because StartRace would accept the bet. The old manager is kept above so
    // that its replacement can be told apart.
    Lm()->OnGameStart();
    ASSERT_TRUE(TapButton("NoThanksButton", 5.0f));
    ASSERT_TRUE(RunUntil([&] { return Lm() && Lm() != special.Get() && Lm()->GetLevel(); }, 5.0f));
    Frames(2);
    EXPECT_FALSE(Level()->IsSpecialMode());
    EXPECT_FALSE(Lm()->m_isGameStarted) << "the next race waits at home";
    EXPECT_FALSE(UserData::IsBonusLevelActived());
    EXPECT_EQ(UserData::GetCoins(), coins);
    EXPECT_EQ(UserData::GetLastLevel(), 3);
}
