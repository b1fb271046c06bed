// Computer runners on one gate, away from a whole race: which side they take and when, and
// how fast they sprint. Chances are counted over many seeded draws.
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/UserData.h"
#include "questions/AnswerGate.h"
#include "questions/QuestionGate.h"
#include "racers/OppPlayer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace Engine;

namespace {

// The gate's place along z. PlaceAt subtracts the distance from it, so a distance of 20 puts the
// runner at z = 80.
constexpr float kGateZ = 100.0f;

// One question gate (left or right correct) and one computer runner heading for it.
struct GateRig {
    Runtime rt;
    QuestionGate* gate = nullptr;
    OppPlayer* opp = nullptr;

    // Builds the scene in a fixed order: the random seed and user data first, then the gate and
    // runner, then one tick for the start step. The runner's fields are set last.
    explicit GateRig(LevelMode mode = LevelMode::Normal, bool leftCorrect = true, uint32_t seed = 11) {
        // A fixed seed repeats the same draws on each run, so the statistical checks cannot pass
        // one time and fail the next.
        Random::InitState(seed);
        PlayerPrefs::SetStore(nullptr);
        UserData::Init();
        GameObject* g = GameObject::Create("Gate");
        g->transform()->SetPosition({0.0f, 0.0f, kGateZ});
        gate = g->AddComponent<QuestionGate>();
        auto side = [&](const char* name, float x, bool correct) {
            GameObject* s = GameObject::Create(name, g->transform());
            s->transform()->SetLocalPosition({x, 0.0f, 0.0f});
            auto* a = s->AddComponent<AnswerGate>();
            a->m_isCorrect = correct;
            return a;
        };
        // Exactly one side is correct: the right gate gets the opposite of leftCorrect.
        gate->m_leftGate = side("Left", -2.5f, leftCorrect);
        gate->m_rightGate = side("Right", 2.5f, !leftCorrect);
        opp = GameObject::Create("OppPlayer_1")->AddComponent<OppPlayer>();
        rt.Tick(0.25f); // its start step; the clock off zero, so "taken now" shows
        // Set after the tick because the start step chooses some of these itself, such as the
        // tutorial dummy flag; set earlier, they could be overwritten.
        opp->m_mode = mode;
        opp->m_isStupidTUT = false;
        opp->m_currQuestion = gate;
        opp->m_isGameStarted = true;
        opp->m_isReady = true;
    }

    void PlaceAt(float distanceToGate) {
        opp->transform()->SetPosition({0.0f, 0.0f, kGateZ - distanceToGate});
    }

    // Share of `draws` fresh decisions that took the right side; -1 when one made no decision.
    float RightShare(int draws) {
        int right = 0;
        for (int i = 0; i < draws; ++i) {
            // A runner keeps the gate it chose, so clearing it is what makes the next OnUpdate
            // decide again.
            opp->m_answerGate = nullptr;
            opp->OnUpdate();
            if (!opp->m_answerGate) return -1.0f;
            // Counts correct answers, not the right-hand side; which side is correct depends on
            // how the rig was built.
            right += opp->IsAnswerCorrect() ? 1 : 0;
        }
        return static_cast<float>(right) / static_cast<float>(draws);
    }
};

} // namespace

// The table also fixes which rule wins. An opened gate in sight beats the dummy's wrong answer,
// and being a dummy beats the rule that runners answer correctly once the player has finished.
// Sight includes the eye distance itself.
TEST(OppPlayer, NormalRunsAnswerRightByTheirRule) {
    struct Case {
        const char* name;
        float distance;
        bool opened, dummy, playerFinished;
        float share; // -1: no decision yet
    };
    const Case cases[] = {
        {"coin toss", 20.0f, false, false, false, 0.5f},
        {"close but nobody broke through", 9.0f, false, false, false, 0.5f},
        {"follows an opened gate in sight", 9.0f, true, false, false, 1.0f},
        {"sight ends at the eye distance", CharacterEntity::EYE_VIEW_DIS, true, false, false, 1.0f},
        {"an opened gate out of sight", 15.0f, true, false, false, 0.5f},
        {"after the player finished", 20.0f, false, false, true, 1.0f},
        {"tutorial dummy", 20.0f, false, true, false, 0.0f},
        {"tutorial dummy after the player finished", 20.0f, false, true, true, 0.0f},
        {"tutorial dummy follows an opened gate", 5.0f, true, true, false, 1.0f},
        {"farther than its answer distance", 25.0f, false, false, false, -1.0f},
    };
    // Both layouts are run so that a runner that merely favours one side cannot pass for one that
    // picks the correct answer.
    for (bool leftCorrect : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (leftCorrect ? " (left right)" : " (right right)"));
            GateRig rig(LevelMode::Normal, leftCorrect);
            // Fixed in place of the random draw: the cases at 20 are within it and may decide,
            // while the one at 25 is still too far away.
            rig.opp->m_answerDis = 22.0f;
            rig.opp->m_isStupidTUT = c.dummy;
            if (c.playerFinished) rig.opp->SetPlayerFinished();
            rig.gate->GetCorrectGate()->m_isOpened = c.opened;
            rig.PlaceAt(c.distance);
            // 4000 draws: a 0.5 chance lands within 0.03 (about four deviations).
            const float share = rig.RightShare(4000);
            if (c.share < 0.0f)
                EXPECT_EQ(share, -1.0f);
            else
                EXPECT_NEAR(share, c.share, 0.03f);
        }
    }
}

TEST(OppPlayer, EachQuestionDrawsItsDistanceAndDelayForTheMode) {
    struct Case {
        LevelMode mode;
        float disLo, disHi, delayLo, delayHi;
    };
    const Case cases[] = {
        {LevelMode::Normal, 7.0f, 30.0f, 1.0f, 4.0f},     {LevelMode::Fly, 7.0f, 30.0f, 1.0f, 4.0f},
        {LevelMode::Special, 7.0f, 30.0f, 1.0f, 4.0f},    {LevelMode::Boss, 7.0f, 30.0f, 1.5f, 3.0f},
        {LevelMode::Basketball, 7.0f, 30.0f, 0.1f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GateRig rig(c.mode);
        std::vector<float> dis, delay;
        float sum = 0.0f;
        for (int i = 0; i < 2000; ++i) {
            // Puts the runner back to not ready so that OnReady draws again. The clock is set to
            // -1, a value the check after the loop can tell from a real time, to show whether
            // OnReady wrote to it.
            rig.opp->m_isReady = false;
            rig.opp->m_timeSinceQuesGot = -1.0f;
            ASSERT_TRUE(rig.opp->OnReady());
            dis.push_back(rig.opp->m_answerDis);
            delay.push_back(rig.opp->m_answerTimeOffset);
            sum += rig.opp->m_answerTimeOffset;
        }
        auto [dMin, dMax] = std::minmax_element(dis.begin(), dis.end());
        auto [tMin, tMax] = std::minmax_element(delay.begin(), delay.end());
        // Within the range and spread over all of it.
        const float dSlack = 0.02f * (c.disHi - c.disLo), tSlack = 0.02f * (c.delayHi - c.delayLo);
        EXPECT_GE(*dMin, c.disLo);
        EXPECT_LE(*dMax, c.disHi);
        // The extremes must come within 2% of each end, which catches a range that is too narrow.
        // For distances the slack is 0.02 x 23 = 0.46, so the smallest must be under 7.46 and the
        // largest above 29.54.
        EXPECT_LT(*dMin, c.disLo + dSlack);
        EXPECT_GT(*dMax, c.disHi - dSlack);
        EXPECT_GE(*tMin, c.delayLo);
        EXPECT_LE(*tMax, c.delayHi);
        EXPECT_LT(*tMin, c.delayLo + tSlack);
        EXPECT_GT(*tMax, c.delayHi - tSlack);
        const bool clocked = c.mode == LevelMode::Boss || c.mode == LevelMode::Basketball;
        // No tick runs inside the loop, so the clock stands still and exact equality holds. The
        // other modes must leave the -1 untouched.
        EXPECT_EQ(rig.opp->m_timeSinceQuesGot, clocked ? Time::time() : -1.0f)
            << "the answer clock starts when the runner becomes ready, in boss and basketball only";
        // The same runner went through all 2000 calls, so the total has to keep adding up from
        // question to question; in the other modes it stays at 0.
        EXPECT_NEAR(rig.opp->GetTotalTimeForAnswer(), c.mode == LevelMode::Basketball ? sum : 0.0f, 0.01f)
            << "basketball sums its delays for the tie-break";
    }
}

// PlaceAt is not called here: these modes are tested on the time since the question came, not on a
// chosen distance. A told side must be obeyed in basketball and ignored in special runs.
TEST(OppPlayer, SpecialRunsAnswerOnlyOnceTheirDelayHasPassed) {
    struct Case {
        LevelMode mode;
        TouchControl::Dir told;
        float leftShare; // over many runners
    };
    const Case cases[] = {
        {LevelMode::Special, TouchControl::Dir::Right, 0.5f}, // the special gate takes no told side
        {LevelMode::Basketball, TouchControl::Dir::Invalid, 0.5f},
        {LevelMode::Basketball, TouchControl::Dir::Left, 1.0f},
        {LevelMode::Basketball, TouchControl::Dir::Right, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + static_cast<int>(c.told));
        GateRig rig(c.mode);
        int left = 0;
        const int draws = 2000;
        for (int i = 0; i < draws; ++i) {
            rig.opp->m_answerGate = nullptr;
            rig.opp->m_overrideAnswer = c.told;
            rig.opp->m_answerTimeOffset = 1.0f;
            // Moves the question's start back instead of ticking the clock. With a delay of 1 s,
            // 0.99 s elapsed must give no answer and 1.01 s, set below, must give one; the 0.01 s
            // margins keep rounding out of it.
            rig.opp->m_timeSinceQuesGot = Time::time() - 0.99f;
            rig.opp->OnUpdate();
            ASSERT_EQ(rig.opp->m_answerGate.Get(), nullptr) << "answered before its delay";
            rig.opp->m_timeSinceQuesGot = Time::time() - 1.01f;
            rig.opp->OnUpdate();
            ASSERT_NE(rig.opp->m_answerGate.Get(), nullptr);
            left += rig.opp->IsAnswerLeft() ? 1 : 0;
        }
        // The standard deviation of a 0.5 share over 2000 draws is about 0.011, so 0.04 allows
        // more than three of them.
        EXPECT_NEAR(static_cast<float>(left) / draws, c.leftShare, 0.04f);
    }
}

TEST(OppPlayer, SprintFollowsTheOpponentSpeedOfTheLevel) {
    struct Case {
        int level;
        float top; // 0.05 + 0.3 x (0.425 + 0.425 x speed factor)
    };
    // The tops correspond to speed factors of 0, 1/3, 2/3 and 1 for levels 1 to 4. Level 4 gives
    // 0.05 + 0.3 x 0.85 = 0.305, and level 30 gives the same, so the factor stops growing.
    const Case cases[] = {{1, 0.1775f}, {2, 0.22f}, {3, 0.2625f}, {4, 0.305f}, {30, 0.305f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GateRig rig;
        // The level and the tutorial flag must be stored before the runners' start step, which
        // draws the sprint speed from them. With the tutorial unshown, level 1 would make dummies
        // with a speed of 0.
        UserData::SetLastLevel(c.level);
        UserData::SetTUTShown();
        std::vector<OppPlayer*> field;
        for (int i = 0; i < 500; ++i)
            field.push_back(GameObject::Create("Opp")->AddComponent<OppPlayer>());
        rig.rt.Tick(1.0f / 60.0f); // their start step
        float lo = 1.0f, hi = 0.0f;
        for (OppPlayer* o : field) {
            lo = std::min(lo, o->m_sprintSpeed);
            hi = std::max(hi, o->m_sprintSpeed);
            EXPECT_FALSE(o->m_isStupidTUT);
        }
        // The low end stays at 0.05 for each level and only the top moves. 500 runners are enough
        // for the extremes to come within 0.01 of both ends.
        EXPECT_GE(lo, 0.05f);
        EXPECT_LT(lo, 0.06f);
        EXPECT_LE(hi, c.top + 1e-5f);
        EXPECT_GT(hi, c.top - 0.01f);
    }
}

TEST(OppPlayer, FirstRaceDummiesStandStillUntilSetUpAndFinishingAddsSprintOnce) {
    GateRig rig;
    UserData::SetLastLevel(1);
    // A runner starts as a dummy when the level is 1 and the tutorial has not been shown, so this
    // confirms the second half of that condition before the runner is created.
    ASSERT_FALSE(UserData::IsTUTShown());
    OppPlayer* dummy = GameObject::Create("Opp")->AddComponent<OppPlayer>();
    rig.rt.Tick(1.0f / 60.0f);
    EXPECT_TRUE(dummy->m_isStupidTUT);
    EXPECT_EQ(dummy->m_sprintSpeed, 0.0f);
    dummy->SetUp(nullptr);
    EXPECT_FALSE(dummy->m_isStupidTUT) << "set-up makes it a normal runner again";

    dummy->m_sprintSpeed = 0.1f;
    dummy->SetPlayerFinished();
    // Called twice on purpose: one bonus of 0.05 takes 0.1 to 0.15, while a second would make it
    // 0.2.
    dummy->SetPlayerFinished();
    EXPECT_TRUE(dummy->m_isPlayerFinished);
    EXPECT_FLOAT_EQ(dummy->m_sprintSpeed, 0.15f) << "the finish bonus comes once";
}
