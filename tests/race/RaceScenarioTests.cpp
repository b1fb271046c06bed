/*
 * Plays scripted races frame by frame and checks the outcome in the live objects: the runner, the
 * gates, the level manager and the stored progress. A test boots a level and round, starts the
 * race, answers at a gate by swipe or key, then waits with a time limit for the next state. The
 * stored level and round outlive a scene reload while the manager is replaced, so a test that
 * reloads must wait for the new manager before going on.
 */
#include "RaceFixture.h"

#include "questions/AnswerGate.h"
#include "questions/TUTHandler.h"
#include "questions/TheTriviaHandler.h"

using STATE = CharacterEntity::STATE;

TEST_F(RaceFixture, RightSwipePassesTheGateAndTakesTheNextQuestion) {
    Boot(10); // several gates per round
    StartRace();
    ASSERT_TRUE(ApproachGate(20.0f));
    QuestionGate* first = P()->GetCurrQuestion();
    Swipe(first->IsLeftCorrect());
    EXPECT_TRUE(P()->IsAnswerCorrect());
    ASSERT_TRUE(RunUntil([&] { return P()->GetCurrQuestion() != first; }, 10.0f));
    EXPECT_FALSE(P()->m_isCrash);
    EXPECT_TRUE(first->GetCorrectGate()->IsOpened()) << "the right side opened for the player";
    // A new current question does not prove that the runner got through, so its position must also
    // end up more than one unit past the gate.
    EXPECT_TRUE(RunUntil(
        [&] { return P()->transform()->position().z > first->transform()->position().z + 1.0f; }, 2.0f));
}

TEST_F(RaceFixture, WrongSwipeCrashesThenTheRunnerRecoversThroughTheRightGate) {
    Boot(10);
    StartRace();
    ASSERT_TRUE(ApproachGate(20.0f));
    QuestionGate* gate = P()->GetCurrQuestion();
    Swipe(!gate->IsLeftCorrect());
    ASSERT_TRUE(RunUntil([&] { return P()->IsState(STATE::CRASH); }, 10.0f))
        << "hit the wall behind the wrong gate";
    EXPECT_LT(P()->transform()->position().z, gate->transform()->position().z);
    EXPECT_TRUE(P()->m_isCrash);
    ASSERT_TRUE(RunUntil([&] { return P()->GetCurrQuestion() != gate; }, 15.0f)) << "got up and went through";
    EXPECT_NEAR(P()->transform()->position().x, gate->GetCorrectGate()->GetXPos(), 1.5f)
        << "through the right side";
    EXPECT_TRUE(gate->GetCorrectGate()->IsOpened());
    EXPECT_TRUE(RunUntil(
        [&] { return P()->transform()->position().z > gate->transform()->position().z + 1.0f; }, 2.0f));
}

TEST_F(RaceFixture, NoSwipeStopsTheRunnerAtTheGateAndShowsTheHintAfterASecond) {
    Boot(10);
    StartRace();
    QuestionGate* gate = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Stored again at each poll, so when the wait ends this is the gate the runner stopped
            // for.
            gate = P()->GetCurrQuestion();
            return P()->IsWaiting();
        },
        20.0f));
    EXPECT_NEAR(P()->GetZDistanceToQuestion(), 7.5f, 0.6f);
    EXPECT_TRUE(P()->m_rgBody->isKinematic());
    EXPECT_EQ(P()->AnimSpeed(), 0.0f) << "the pose freezes";
    const float z = P()->transform()->position().z;
    TUTHandler* tut = Lm()->m_tutHandler.Get();
    // No hint after 30 frames but one after 70: at 60 frames a second that is 0.5 s and about 1.17
    // s, either side of the one-second delay.
    Frames(30);
    EXPECT_FALSE(tut->IsShowing());
    Frames(40);
    EXPECT_TRUE(tut->IsShowing());
    EXPECT_EQ(tut->m_type, TUTHandler::Type::MOV_LEFT_RIGHT);
    EXPECT_FLOAT_EQ(P()->transform()->position().z, z) << "still standing";
    Swipe(gate->IsLeftCorrect());
    EXPECT_FALSE(tut->IsShowing());
    ASSERT_TRUE(RunUntil([&] { return P()->GetCurrQuestion() != gate; }, 10.0f));
}

TEST_F(RaceFixture, TheFirstRaceEverStartsByItself) {
    // No StartRace call follows: with the tutorial not done, two frames alone must start the race
    // and mark the tutorial as shown.
    Boot(1, 0, /*tutorialDone=*/false);
    EXPECT_FALSE(UserData::IsTUTShown());
    Frames(2);
    EXPECT_TRUE(Lm()->m_isGameStarted) << "no home page wait, no camera flight";
    EXPECT_TRUE(UserData::IsTUTShown());
}

// Level 2 has two rounds, so two wins lead from round 0 to round 1 and then to level 3 round 0.
// The loss is played from level 2 round 1, where a reset to round 0 can be told from no change.
TEST_F(RaceFixture, WinsAdvanceRoundsAndLevelsLossesResetTheRound) {
    Boot(2, 0); // two rounds
    StartRace();
    Level()->SetFreezing(); // the rivals stand still: the player wins
    EXPECT_EQ(PlayRace(true), LevelManager::Result::Won);
    EXPECT_EQ(UserData::GetLastLevel(), 2);
    EXPECT_EQ(UserData::GetLastRound(), 1);

    LevelManager::LoadGame(false);
    // LoadGame has already been called, yet this must still be the outgoing manager: the load
    // takes effect in a later frame. Were it immediate, the wait below would compare the new
    // manager with itself and time out.
    Engine::Ref<LevelManager> old = Lm();
    ASSERT_TRUE(RunUntil([&] { return Lm() && Lm() != old.Get() && Lm()->GetLevel(); }, 5.0f));
    Frames(2);
    StartRace();
    Level()->SetFreezing();
    EXPECT_EQ(PlayRace(true), LevelManager::Result::Won);
    EXPECT_EQ(UserData::GetLastLevel(), 3) << "the last round won moves to the next level";
    EXPECT_EQ(UserData::GetLastRound(), 0);

    UserData::SetLastLevel(2);
    UserData::SetLastRound(1);
    UserData::SetBonusLevelActive(false);
    LevelManager::LoadGame(false);
    old = Lm();
    ASSERT_TRUE(RunUntil([&] { return Lm() && Lm() != old.Get() && Lm()->GetLevel(); }, 5.0f));
    Frames(2);
    StartRace();
    Level()->OnPlayerFinished(); // the rival always answers right and runs a little faster
    EXPECT_EQ(PlayRace(false), LevelManager::Result::Lost);
    EXPECT_EQ(UserData::GetLastLevel(), 2);
    EXPECT_EQ(UserData::GetLastRound(), 0) << "a lost round starts the level again";
}

TEST_F(RaceFixture, ALostRoundDealsTheSameQuestionsToTheSameGates) {
    Boot(10, 0);
    Frames(2); // the level sets itself up at the race's first frame
    // Ids are listed in gate order, so equal lists mean the same questions at the same places.
    // Level() is looked up at each call, which lets the second call read the reloaded level.
    auto questions = [&] {
        std::vector<int> ids;
        for (const auto& g : Level()->m_questionGates)
            ids.push_back(g->GetTrivia().m_id);
        return ids;
    };
    const std::vector<int> first = questions();
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(first.empty());
    Engine::Ref<LevelManager> old = Lm();
    LevelManager::LoadGame(false); // nothing was won: the offsets stay
    ASSERT_TRUE(RunUntil([&] { return Lm() && Lm() != old.Get() && Lm()->GetLevel(); }, 5.0f));
    Frames(2);
    EXPECT_EQ(questions(), first);
}

TEST_F(RaceFixture, WithoutAnyQuestionTheRaceDoesNotStart) {
    Boot(5);
    TheTriviaHandler* bank = TheTriviaHandler::Instance();
    ASSERT_NE(bank, nullptr);
    bank->m_easyList.clear();
    bank->m_mediumList.clear();
    bank->m_hardList.clear();
    bank->m_funList.clear();
    Engine::ScopedLogCapture log;
    Lm()->OnGameStart();
    Frames(120);
    EXPECT_FALSE(Lm()->m_isGameStarted);
    EXPECT_TRUE(Lm()->m_noQuestions);
    EXPECT_TRUE(log.Contains("No questions"));
}

TEST_F(RaceFixture, KeysAnswerAndSpaceSprintsOnADesktop) {
    Boot(10);
    StartRace();
    ASSERT_TRUE(ApproachGate(20.0f));
    QuestionGate* gate = P()->GetCurrQuestion();
    auto* in = Engine::InputSystem::Current();
    // Left arrow answers left and D answers right, so the gate decides which binding is exercised.
    const Engine::KeyCode key = gate->IsLeftCorrect() ? Engine::KeyCode::Left : Engine::KeyCode::D;
    in->QueueKey(key, true);
    Frames(1);
    in->QueueKey(key, false);
    Frames(1);
    EXPECT_TRUE(P()->IsAnswerCorrect());
    ASSERT_TRUE(RunUntil([&] { return P()->GetCurrQuestion() != gate; }, 10.0f));
    in->QueueKey(Engine::KeyCode::Space, true);
    Frames(40);
    EXPECT_TRUE(P()->m_isHoldToSprint);
    EXPECT_GT(P()->m_sprintSpeed, 0.5f);
    in->QueueKey(Engine::KeyCode::Space, false);
    Frames(40);
    EXPECT_LT(P()->m_sprintSpeed, 0.1f);
}

TEST_F(RaceFixture, PressingPlayAgainWhileTheCameraFliesInStartsTheRaceOnce) {
    Boot(10);
    Frames(2);
    int presses = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // RunUntil evaluates this condition repeatedly, so the wait itself does the tapping.
            ++presses;
            Lm()->OnGameStart(); // an impatient player taps every frame
            return Lm()->m_isGameStarted;
        },
        10.0f));
    ASSERT_GT(presses, 5) << "the camera flight takes a moment";
    EXPECT_LE(Lm()->RunningCoroutineCount(), 1) << "one start, not one per tap";
    EXPECT_TRUE(RunUntil([&] { return P()->IsState(CharacterEntity::STATE::RUN); }, 3.0f));
}
