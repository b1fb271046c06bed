// The motions state names choose, and the swim and flight poses that tell those modes apart
// from running.
#include "platform/anim/Pose.h"

#include <cmath>
#include <gtest/gtest.h>

using Engine::PoseMotion;

TEST(Pose, StateNamesChooseTheirMotion) {
    struct Case {
        const char* name;
        PoseMotion motion;
    };
    // CRASH_SWIM and CRASH_FLY contain a swim and a fly name yet must choose Fall, so a crash has
    // to win over the mode it happened in. A name that matches nothing must give Still.
    for (const Case c :
         {Case{"RUN", PoseMotion::Cycle}, Case{"RUN_2", PoseMotion::Cycle}, Case{"WALK", PoseMotion::Cycle},
          Case{"SWIM", PoseMotion::Swim}, Case{"FLY", PoseMotion::Fly}, Case{"CRASH_SWIM", PoseMotion::Fall},
          Case{"CRASH_FLY", PoseMotion::Fall}, Case{"BASKETBALL_THROW", PoseMotion::Throw},
          Case{"IDLE", PoseMotion::Breathe}, Case{"nothing", PoseMotion::Still}})
        EXPECT_EQ(Engine::MotionFromName(c.name), c.motion) << c.name;
    // Starting from Still, a parse that returned true without writing its result would fail the
    // check after it.
    PoseMotion parsed = PoseMotion::Still;
    EXPECT_TRUE(Engine::ParseMotion("swim", parsed));
    EXPECT_EQ(parsed, PoseMotion::Swim);
    EXPECT_TRUE(Engine::ParseMotion("fly", parsed));
    EXPECT_EQ(parsed, PoseMotion::Fly);
}

TEST(Pose, SwimmersLieForwardAndStrokeHalfATurnApartWhileFliersStretchOut) {
    for (float phase : {0.0f, 0.2f, 0.45f, 0.8f}) {
        const Engine::Pose run = Engine::EvaluatePose(PoseMotion::Cycle, phase);
        const Engine::Pose swim = Engine::EvaluatePose(PoseMotion::Swim, phase);
        const Engine::Pose fly = Engine::EvaluatePose(PoseMotion::Fly, phase);
        EXPECT_LT(run.lean, 20.0f);
        EXPECT_GT(swim.lean, 45.0f) << phase;
        EXPECT_GT(fly.lean, 45.0f) << phase;
        // The difference is taken without wrapping, so it is 180 only while both arms lie within
        // the same range: 200 and 20 pass, 200 and 380 also do, but 20 and 560 would not.
        float apart = std::fabs(swim.leftArm - swim.rightArm);
        EXPECT_NEAR(apart, 180.0f, 0.01f) << phase;
        EXPECT_GE(swim.leftArm, 0.0f);
        EXPECT_LT(swim.leftArm, 360.0f);
        EXPECT_GT(fly.leftArm, 150.0f) << "arms ahead";
        EXPECT_NEAR(fly.leftArm, fly.rightArm, 0.01f);
    }
    // The stroke goes round through the clip.
    EXPECT_LT(Engine::EvaluatePose(PoseMotion::Swim, 0.1f).leftArm,
              Engine::EvaluatePose(PoseMotion::Swim, 0.6f).leftArm);
}
