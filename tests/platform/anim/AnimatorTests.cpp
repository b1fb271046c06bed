// The animator as game logic reads it: state names, normalized time, speed and fades.
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "tests/TempDir.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Checks what game code can read from an Animator: current and next state, normalized time, pose,
// and the answer to bad requests. The fixture puts a two-layer controller on one object in its own
// Runtime. A test asks for a state with Play or a cross-fade, ticks a known number of frames and
// compares the result with seconds times speed over clip length. Requests from inside an Update go
// through the Caller hook, because they start counting one frame later. The last group builds
// controllers from JSON text and from a file.
constexpr float kIdle = 1.0f, kRun = 0.8f, kCrash = 1.2f, kJump = 0.5f;

// IDLE is added first and is the state a new animator starts in. BLINK exists only on the second
// layer, which lets the tests ask for a real name on the wrong layer.
std::shared_ptr<AnimatorController> RunnerController() {
    auto c = std::make_shared<AnimatorController>("Runner");
    const int base = c->AddLayer("Base Layer");
    c->AddState(base, "IDLE", kIdle, true);
    c->AddState(base, "RUN", kRun, true);
    c->AddState(base, "CRASH", kCrash, false);
    c->AddState(base, "JUMP", kJump, false, 2.0f); // plays at twice its clip speed
    const int face = c->AddLayer("Face", 0.5f);
    c->AddState(face, "BLINK", 0.2f, true);
    return c;
}

// Runs a hook in its Update, to ask for states mid-frame as game code does.
class Caller : public Behaviour {
public:
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

struct AnimatorTest : ::testing::Test {
    // Members are built in the order declared: the Runtime has to exist before the object is
    // created, and the object before its animator.
    Runtime rt;
    GameObject* body = GameObject::Create("Body");
    Animator* anim = body->AddComponent<Animator>(RunnerController());

    // The value is not wrapped. The whole part counts finished passes and the fraction is the
    // place in the current one, so a loop at 1.25 is a quarter into its second pass.
    float Time0() const { return anim->GetCurrentAnimatorStateInfo(0).normalizedTime; }
    std::string Name0() const { return anim->GetCurrentAnimatorStateInfo(0).name; }
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i)
            rt.Tick(dt);
    }
};

// ---------------------------------------------------------------- normalized time

struct ClockCase {
    float speed;
    float dt;
    int frames;
    // Slows Time::time() but not Time::unscaledTime(). With a scale of 0 only an animator in
    // UnscaledTime mode still moves, which the last case tries.
    float timeScale;
    AnimatorUpdateMode mode;
};

class Clock : public AnimatorTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(Clock, NormalizedTimeIsClockTimesSpeedOverLength) {
    const ClockCase cc = GetParam();
    Time::SetTimeScale(cc.timeScale);
    anim->SetUpdateMode(cc.mode);
    anim->SetSpeed(cc.speed);
    anim->Play("RUN", 0, 0.0f);
    Frames(cc.frames, cc.dt);
    // The seconds come from the engine clock that belongs to the update mode, so the time scale is
    // already in them and the formula below needs no extra factor.
    const double clock = cc.mode == AnimatorUpdateMode::Normal ? Time::time() : Time::unscaledTime();
    const double expected = clock * cc.speed / kRun;
    // The tolerance grows with the expected value, since float error adds up over longer runs.
    EXPECT_NEAR(Time0(), expected, 1e-5 * std::max(1.0, expected));
    const AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("RUN"));
    EXPECT_TRUE(info.IsName("Base Layer.RUN"));
    EXPECT_FALSE(info.IsName("Base Layer.IDLE"));
    // The length stays at the clip's 0.8 s whatever the animator's speed, even at 0. A state's own
    // speed does change it, as the JUMP check further down shows.
    EXPECT_EQ(info.length, kRun);
    EXPECT_TRUE(info.loop);
    EXPECT_EQ(info.shortNameHash, AnimatorController::StringToHash("RUN"));
}

// In the third case 150 frames of 0.02 s make 3 s, and 3 * 1.225 / 0.8 = 4.59, so the loop has
// gone round four times. The half-scale case gives 90 * 0.033 * 0.5 / 0.8 = 1.86, and the unscaled
// one 1 / 0.8 = 1.25.
INSTANTIATE_TEST_SUITE_P(
    Speeds, Clock,
    ::testing::Values(ClockCase{0.0f, 0.02f, 50, 1.0f, AnimatorUpdateMode::Normal},
                      ClockCase{1.0f, 0.02f, 50, 1.0f, AnimatorUpdateMode::Normal},
                      ClockCase{1.225f, 0.02f, 150, 1.0f, AnimatorUpdateMode::Normal},
                      ClockCase{1.225f, 1.0f / 60.0f, 200, 1.0f, AnimatorUpdateMode::Normal},
                      ClockCase{1.0f, 0.033f, 90, 0.5f, AnimatorUpdateMode::Normal},
                      ClockCase{1.0f, 0.02f, 50, 0.0f, AnimatorUpdateMode::UnscaledTime}));

// The request comes from Update in frame 5 and that frame adds nothing to the state's time. Ten
// more frames add 0.2 / 0.8, which takes it from 0.25 to 0.5.
TEST_F(AnimatorTest, StateAskedForMidFrameCountsFromTheNextFrame) {
    auto* caller = body->AddComponent<Caller>();
    int frame = 0;
    caller->onUpdate = [&] {
        if (++frame == 5) anim->Play("RUN", 0, 0.25f);
    };
    Frames(5);
    EXPECT_EQ(Name0(), "RUN");
    EXPECT_FLOAT_EQ(Time0(), 0.25f) << "the frame it was asked in does not count";
    Frames(10);
    EXPECT_NEAR(Time0(), 0.25f + 10 * 0.02f / kRun, 1e-5f);
    // Speed changes take effect from the next update, and 0 holds the pose.
    anim->SetSpeed(0.0f);
    const float held = Time0();
    Frames(10);
    EXPECT_EQ(Time0(), held);
}

// Without a time, Play leaves the current state running; with one it jumps even within the same
// state; a different state starts at 0. No frame is ticked after the first ten, so these changes
// must be readable at once.
TEST_F(AnimatorTest, PlayKeepsAPlayingStateUnlessGivenATime) {
    anim->Play("RUN", 0, 0.0f);
    Frames(10);
    const float t = Time0();
    anim->Play("RUN");
    EXPECT_EQ(Time0(), t) << "already playing: carries on";
    anim->Play("RUN", 0, 0.5f);
    EXPECT_EQ(Time0(), 0.5f);
    anim->Play("CRASH");
    EXPECT_EQ(Name0(), "CRASH");
    EXPECT_EQ(Time0(), 0.0f);
}

TEST_F(AnimatorTest, LoopingAndOnceClipsBothCountOnButOnlyLoopsWrapThePose) {
    anim->Play("RUN", 0, 1.25f);
    const Pose wrapped = anim->pose();
    anim->Play("RUN", 0, 0.25f);
    const Pose early = anim->pose();
    EXPECT_FLOAT_EQ(wrapped.leftLeg, early.leftLeg);
    // Keeps the comparison above honest: two poses with the leg at zero would match without any
    // wrapping.
    EXPECT_NE(early.leftLeg, 0.0f);

    anim->Play("CRASH", 0, 0.0f);
    Frames(150); // 3 s of a 1.2 s clip
    EXPECT_NEAR(Time0(), 3.0f / kCrash, 1e-4f) << "a finished clip's time keeps growing";
    EXPECT_FALSE(anim->GetCurrentAnimatorStateInfo(0).loop);
    // The time is now 3 / 1.2 = 2.5, yet the pose must equal the one at exactly 1. For a clip that
    // does not loop, the pose is capped at the end while the reported time is not.
    const Pose over = anim->pose();
    anim->Play("CRASH", 0, 1.0f);
    const Pose end = anim->pose();
    EXPECT_FLOAT_EQ(over.lean, end.lean) << "a finished clip holds its last pose";

    // The state's own speed: a 0.5 s jump at speed 2 is through in 0.25 s.
    anim->Play("JUMP", 0, 0.0f);
    Frames(10);
    // Ten frames are 0.2 s, so the jump is 0.2 * 2 / 0.5 = 0.8 through. Its reported length is
    // 0.25 s, with the state's speed already counted in.
    EXPECT_NEAR(Time0(), 0.2f * 2.0f / kJump, 1e-5f);
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).length, kJump / 2.0f);
}

// ---------------------------------------------------------------- cross-fades

TEST_F(AnimatorTest, CrossFadeChangesTheCurrentStateWhenItEnds) {
    // CrossFade measures its duration in lengths of the current state. Twelve frames are 0.24 s,
    // just short of the end, and the thirteenth reaches 0.26 s. Until then IDLE remains the
    // current state and RUN is only the next one, so game code that tests the current name sees
    // the old state for the whole fade.
    anim->CrossFade("RUN", 0.25f); // a quarter of IDLE's 1 s
    for (int i = 1; i <= 12; ++i) {
        Frames(1);
        ASSERT_EQ(Name0(), "IDLE") << "frame " << i;
        ASSERT_TRUE(anim->IsInTransition(0));
        ASSERT_EQ(anim->GetNextAnimatorStateInfo(0).name, "RUN");
    }
    Frames(1);
    EXPECT_EQ(Name0(), "RUN");
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_EQ(anim->GetNextAnimatorStateInfo(0).name, "");
    EXPECT_NEAR(Time0(), 13 * 0.02f / kRun, 1e-5f) << "the target ran during the fade";

    // Fixed-time fades count animation seconds: at speed 2, 0.11 s pass in 3 frames.
    anim->SetSpeed(2.0f);
    // Here both the duration and the start offset are in seconds. Each frame adds 0.02 * 2 = 0.04
    // s, so the fade stands at 0.08 after two frames and 0.12 after three. The crash clip enters
    // at 0.6 s and reads (0.6 + 0.12) / 1.2 = 0.6.
    anim->CrossFadeInFixedTime("CRASH", 0.11f, 0, 0.6f);
    Frames(2);
    EXPECT_EQ(Name0(), "RUN");
    Frames(1);
    EXPECT_EQ(Name0(), "CRASH");
    EXPECT_NEAR(Time0(), (0.6f + 3 * 0.02f * 2.0f) / kCrash, 1e-5f);
}

TEST_F(AnimatorTest, ZeroLengthFadeAskedInUpdateShowsAfterThatFramesUpdate) {
    auto* caller = body->AddComponent<Caller>();
    bool ask = false;
    caller->onUpdate = [&] {
        if (ask) anim->CrossFade("CRASH", 0.0f);
        // Cleared so that the fade is asked for once. Asking again in the next frame would restart
        // CRASH, and its time would not move on.
        ask = false;
    };
    Frames(3);
    ask = true;
    Frames(1);
    EXPECT_EQ(Name0(), "CRASH");
    EXPECT_EQ(Time0(), 0.0f);
    Frames(1);
    EXPECT_NEAR(Time0(), 0.02f / kCrash, 1e-6f);
}

TEST_F(AnimatorTest, FadingToThePlayingStateRestartsItAndRepeatsDoNotStallAFade) {
    anim->Play("CRASH", 0, 0.0f);
    Frames(100); // long finished
    // Unlike Play without a time, a cross-fade to the state already playing starts it again. It is
    // asked for between frames, so the next tick counts in full.
    anim->CrossFade("CRASH", 0.0f);
    Frames(1);
    EXPECT_EQ(Name0(), "CRASH");
    EXPECT_NEAR(Time0(), 0.02f / kCrash, 1e-6f) << "played again from the start";

    // The fade takes 0.2 * 1.2 = 0.24 s, or 12 frames, and the thirteenth leaves room for
    // rounding. If each repeat began the fade anew, it would never get beyond one frame and CRASH
    // would still be current.
    anim->CrossFade("IDLE", 0.2f); // 0.24 s of the crash clip
    for (int i = 0; i < 13; ++i) {
        Frames(1);
        anim->CrossFade("IDLE", 0.2f); // asked every frame, as a careless caller might
    }
    EXPECT_EQ(Name0(), "IDLE");
}

TEST_F(AnimatorTest, PoseFollowsTheStateAndBlendsAcrossAFade) {
    anim->Play("RUN", 0, 0.25f);
    const Pose run = anim->pose();
    EXPECT_GT(run.leftLeg, 30.0f);
    EXPECT_LT(run.rightLeg, -30.0f) << "legs swing in opposition";
    anim->Play("IDLE", 0, 0.0f);
    const Pose idle = anim->pose();
    // The offset is in seconds, hence 0.25 * kRun to enter RUN a quarter of the way in. Five
    // frames later the 0.2 s fade is half done, so the leg must have clearly left the idle pose.
    anim->CrossFadeInFixedTime("RUN", 0.2f, 0, 0.25f * kRun);
    Frames(5);
    const Pose mid = anim->pose();
    EXPECT_GT(mid.leftLeg, idle.leftLeg + 5.0f);
    EXPECT_LT(mid.leftLeg, 35.0f);
}

// ---------------------------------------------------------------- names, layers and bad input

TEST_F(AnimatorTest, StatesAreFoundByNameAndLayer) {
    // A state answers to its short name, to the name with its layer in front, and to a hash of
    // either. A layer number that does not exist gives false.
    EXPECT_TRUE(anim->HasState(0, "RUN"));
    EXPECT_TRUE(anim->HasState(0, "Base Layer.RUN"));
    EXPECT_TRUE(anim->HasState(0, AnimatorController::StringToHash("RUN")));
    EXPECT_FALSE(anim->HasState(1, "RUN"));
    EXPECT_FALSE(anim->HasState(0, "RUN_1"));
    EXPECT_FALSE(anim->HasState(7, "RUN"));
    EXPECT_EQ(anim->layerCount(), 2);
    EXPECT_EQ(anim->GetLayerIndex("Face"), 1);
    EXPECT_EQ(anim->GetLayerWeight(1), 0.5f);

    // With no layer given, Play searches beyond layer 0, so BLINK is found on the second layer and
    // the first keeps its own state.
    anim->Play("BLINK"); // any layer
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(1).name, "BLINK");
    EXPECT_EQ(Name0(), "IDLE") << "layers play independently";
    anim->Play(AnimatorController::StringToHash("Base Layer.RUN"), 0, 0.0f);
    EXPECT_EQ(Name0(), "RUN");
}

TEST_F(AnimatorTest, UnknownNamesAndBadValuesAreLoggedAndIgnored) {
    anim->Play("RUN", 0, 0.3f);
    // Some of these use real names in the wrong place: BLINK is not on layer 0, and there is no
    // layer 5. Each call has to leave a log line and change nothing.
    const std::function<void()> misuse[] = {
        [&] { anim->Play("NOPE"); },
        [&] { anim->Play("BLINK", 0); },
        [&] { anim->Play("RUN", 5); },
        [&] { anim->CrossFade("NOPE", 0.1f); },
        [&] { anim->CrossFadeInFixedTime("NOPE", 0.1f); },
        [&] { anim->SetSpeed(std::nanf("")); },
        [&] { EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(4).name, ""); },
    };
    for (const auto& m : misuse) {
        // A new capture for each call, so a message from an earlier one cannot make a silent call
        // pass.
        ScopedLogCapture log;
        m();
        EXPECT_FALSE(log.Lines().empty());
    }
    // No frame has been ticked since Play, so the time can be compared exactly.
    EXPECT_EQ(Name0(), "RUN");
    EXPECT_EQ(Time0(), 0.3f);
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_EQ(anim->speed(), 1.0f);

    Animator* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    ScopedLogCapture log;
    bare->Play("RUN");
    EXPECT_TRUE(log.Contains("no controller"));
    EXPECT_FALSE(bare->HasState(0, "RUN"));
    // An animator without a controller must also get through a normal frame; there is no value to
    // compare afterwards.
    Frames(1);
}

TEST_F(AnimatorTest, OnlyEnabledLiveAnimatorsAdvance) {
    anim->Play("RUN", 0, 0.0f);
    // Time spent disabled is not made up later: ten frames off and ten on give 0.2 / 0.8 = 0.25,
    // not 0.5.
    anim->SetEnabled(false);
    Frames(10);
    EXPECT_EQ(Time0(), 0.0f);
    anim->SetEnabled(true);
    Frames(10);
    EXPECT_NEAR(Time0(), 10 * 0.02f / kRun, 1e-5f);

    GameObject* other = GameObject::Create("Other");
    other->AddComponent<Animator>(RunnerController());
    AnimationSystem* system = AnimationSystem::Find();
    ASSERT_NE(system, nullptr);
    // The new animator is counted before any frame has run, while the destroyed one is looked for
    // only after two ticks.
    EXPECT_EQ(system->AnimatorCount(), 2u);
    Object::Destroy(other);
    Frames(2);
    EXPECT_EQ(system->AnimatorCount(), 1u);
}

// ---------------------------------------------------------------- controllers from data

TEST(AnimatorControllerData, JsonGivesLayersStatesAndDefaults) {
    // IDLE is the default but listed second, so the default has to be found by name and not left
    // at the first index. Its missing loop and motion fields show what is filled in.
    const auto c = AnimatorController::FromJson(R"({"name": "Trap", "layers": [
        {"name": "Base Layer", "default": "IDLE", "states": [
            {"name": "ACTION", "length": 0.6, "loop": false, "motion": "throw"},
            {"name": "IDLE", "length": 2}]},
        {"name": "Glow", "weight": 0.25, "states": [{"name": "PULSE", "length": 1, "speed": 3}]}]})");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name(), "Trap");
    ASSERT_EQ(c->layers().size(), 2u);
    const AnimatorLayer& base = c->layers()[0];
    EXPECT_EQ(base.states[static_cast<size_t>(base.defaultState)].name, "IDLE");
    EXPECT_FALSE(base.states[0].loop);
    EXPECT_EQ(base.states[0].motion, PoseMotion::Throw);
    EXPECT_TRUE(base.states[1].loop);
    EXPECT_EQ(base.states[1].motion, PoseMotion::Breathe) << "from the name when not given";
    EXPECT_EQ(c->layers()[1].weight, 0.25f);
    EXPECT_EQ(c->layers()[1].states[0].speed, 3.0f);

    Runtime rt;
    auto* a = GameObject::Create("Trap")->AddComponent<Animator>(c);
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "IDLE");
}

TEST(AnimatorControllerData, BadDocumentsAreRefusedWithAReason) {
    // Each text breaks one rule, such as a missing, negative or quoted length, a repeated state
    // name, or a default that names no state. Most of the layers have no name, but that is not why
    // they are refused: the file in the next test leaves it out too and loads.
    const char* bad[] = {
        "not json",
        R"({"states": []})",
        R"({"layers": []})",
        R"({"layers": [{"name": "L"}]})",
        R"({"layers": [{"states": [{"name": "A"}]}]})",
        R"({"layers": [{"states": [{"name": "A", "length": -1}]}]})",
        R"({"layers": [{"states": [{"name": "A", "length": "1"}]}]})",
        R"({"layers": [{"states": [{"name": "A", "length": 1, "loop": "yes"}]}]})",
        R"({"layers": [{"states": [{"name": "A", "length": 1, "motion": "moonwalk"}]}]})",
        R"({"layers": [{"states": [{"name": "A", "length": 1}, {"name": "A", "length": 2}]}]})",
        R"({"layers": [{"default": "B", "states": [{"name": "A", "length": 1}]}]})",
        R"({"layers": [{"weight": "heavy", "states": [{"name": "A", "length": 1}]}]})",
    };
    for (const char* text : bad) {
        ScopedLogCapture log;
        EXPECT_FALSE(AnimatorController::FromJson(text)) << text;
        EXPECT_FALSE(log.Lines().empty()) << text;
    }
}

TEST(AnimatorControllerData, LoadsFromTheDataFolder) {
    const TempDir root;
    std::filesystem::create_directories(root / "Anim");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Load reads the file.
    std::ofstream(root / "Anim" / "Gate.json")
        << R"({"layers": [{"states": [{"name": "OPEN_L", "length": 0.5}]}]})";
    const auto previous = Resources::Root();
    Resources::SetRoot(root.path());
    const auto c = AnimatorController::Load("Anim/Gate.json");
    {
        ScopedLogCapture log;
        EXPECT_FALSE(AnimatorController::Load("Anim/Missing.json"));
        EXPECT_TRUE(log.Contains("Missing"));
    }
    // The resource root is shared by the whole program. It is put back before the ASSERT, which
    // would leave the test on failure and keep later tests pointed at the temporary folder.
    Resources::SetRoot(previous);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->FindState(0, "OPEN_L"), 0);
}

} // namespace
