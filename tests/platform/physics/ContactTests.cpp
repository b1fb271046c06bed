// Solid contacts and triggers as runners, gates, walls and balls meet them.
#include "PhysicsKit.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/Time.h"

#include <cmath>

using namespace Engine;

namespace {

// Keeps, in order, the calls that end in the given text, so a test can ignore the floor contacts
// in the same log. Callers pass the colon too, as in ":Gate", so that an object whose name merely
// ends in Gate does not match.
std::vector<std::string> Only(const std::vector<std::string>& calls, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& c : calls)
        if (c.size() >= name.size() && c.compare(c.size() - name.size(), name.size(), name) == 0)
            out.push_back(c);
    return out;
}

// Moves a kinematic body by physics moves at a constant speed.
class Mover : public Behaviour {
public:
    glm::vec3 velocity{0.0f};
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody>();
        // The target is measured from where the body is now, so the steps add up: a speed of 5
        // moves it 0.1 per fixed step.
        rb->MovePosition(rb->position() + velocity * Time::fixedDeltaTime());
    }
};

} // namespace

// ---------------------------------------------------------------- runners, walls and gates

struct WallCase {
    float speed;
    float thickness;
};

class RunnerIntoWall : public PhysicsWorldTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(RunnerIntoWall, StopsAtTheWallWithOneEnterAndRunsFlatOverSeams) {
    const WallCase wc = GetParam();
    Floor(80, 0.5f); // a seam every half unit under the run
    GameObject* wall = Box("Wall", {0.0f, 1.5f, 20.0f}, {4.0f, 3.0f, wc.thickness});
    wall->SetTag("Wall");
    GameObject* runner = RunnerBody({0.0f, 0.0f, 0.0f}, wc.speed);
    Collision wallHit, groundHit;
    // Sorts hits by tag into two records, each overwritten by a later hit of its kind. So
    // groundHit ends as the last floor piece entered, not the first.
    Log(runner).onEnter = [&](const Collision& c) { (c.CompareTag("Wall") ? wallHit : groundHit) = c; };

    // The limits start outside any height the runner should reach, so the first frame replaces
    // both.
    float minY = 10.0f, maxY = -10.0f;
    // A hundred frames are 2 seconds. The slowest runner, at 11 units per second, could cover 22
    // in that time, enough to reach the wall and keep pushing for a while.
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        minY = std::min(minY, runner->transform()->position().y);
        maxY = std::max(maxY, runner->transform()->position().y);
    }

    // The side of the wall the runner meets. For a thickness of 0.3 it is 19.85, and the runner's
    // centre stops half a unit short of it, at 19.35.
    const float face = 20.0f - 0.5f * wc.thickness;
    EXPECT_EQ(Log(runner).Count("enter:Wall"), 1);
    EXPECT_EQ(Log(wall).Count("enter:Runner"), 1);
    EXPECT_EQ(Log(runner).Count("exit:Wall"), 0) << "it keeps running into the wall";
    EXPECT_NEAR(runner->transform()->position().z, face - 0.5f, 0.01f);
    EXPECT_GT(minY, 0.99f) << "sank into the floor";
    EXPECT_LT(maxY, 1.01f) << "hopped on a seam";
    EXPECT_NEAR(runner->GetComponent<Rigidbody>()->velocity().y, 0.0f, 1e-4f);

    ASSERT_EQ(wallHit.gameObject, wall);
    EXPECT_EQ(wallHit.thisCollider, runner->GetComponent<Collider>());
    // The wall has a collider but no body, so the hit names an object and no rigidbody.
    EXPECT_EQ(wallHit.rigidbody, nullptr);
    // Seen from the runner, the normal points from the wall back towards it, against its run along
    // +z.
    EXPECT_NEAR(wallHit.normal.z, -1.0f, 1e-4f);
    // Relative velocity is the other object's minus the runner's own: a still wall met at 30 gives
    // -30.
    EXPECT_NEAR(wallHit.relativeVelocity.z, -wc.speed, 1e-3f);
    EXPECT_NEAR(wallHit.point.z, face, 1e-3f);
    EXPECT_EQ(wallHit.transform(), wall->transform());

    // Each floor piece it ran over was met once; those beyond the wall never.
    for (int i = 0; i < 80; ++i) {
        // Pieces are half a unit long and the row starts at -5, so piece 10 is centred at 0.25,
        // the first one ahead of the start.
        const float center = 0.5f * static_cast<float>(i) + 0.25f - 5.0f;
        // -1 marks pieces left unchecked: those behind the start and those in the last unit before
        // the wall, where the stopping place decides whether they are touched.
        const int expected = (center > 0.0f && center < face - 1.0f) ? 1 : (center > face ? 0 : -1);
        if (expected >= 0) {
            EXPECT_EQ(Log(runner).Count("enter:Ground" + std::to_string(i)), expected) << i;
        }
    }
    EXPECT_EQ(groundHit.layer(), kGroundLayer);
    EXPECT_GT(groundHit.normal.y, 0.99f) << "a piece is first met at its edge, barely tilted";
}

// At 30 units per second the runner moves 0.6 a step, twelve times the thinnest wall, so checking
// only where it ends each step could miss that wall.
INSTANTIATE_TEST_SUITE_P(Speeds, RunnerIntoWall,
                         ::testing::Values(WallCase{11.0f, 0.3f}, WallCase{30.0f, 0.3f},
                                           WallCase{30.0f, 0.05f}));

struct GateCase {
    bool trigger;
    float thickness;
};

class RunnerThroughGate : public PhysicsWorldTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(RunnerThroughGate, TriggerGateReportsOnceAndLetsThrough) {
    const GateCase gc = GetParam();
    Floor(6, 8.0f);
    GameObject* gate = Box("Gate", {0.0f, 1.5f, 15.0f}, {4.0f, 3.0f, gc.thickness}, gc.trigger);
    GameObject* runner = RunnerBody({0.0f, 0.0f, 0.0f}, 30.0f);
    // Sixty frames at 30 units per second cover 36 units, well past the gate at 15, so a slowed
    // runner would fail the position check.
    Frames(60);

    const auto heard = Only(Log(runner).calls, ":Gate");
    const auto gateHeard = Only(Log(gate).calls, ":Runner");
    if (gc.trigger) {
        EXPECT_EQ(heard, (std::vector<std::string>{"tenter:Gate", "texit:Gate"}));
        EXPECT_EQ(gateHeard, (std::vector<std::string>{"tenter:Runner", "texit:Runner"}));
        EXPECT_GT(runner->transform()->position().z, 30.0f);
        EXPECT_NEAR(runner->GetComponent<Rigidbody>()->velocity().z, 30.0f, 1e-4f);
    } else {
        // A solid gate gives an enter and no exit, because the runner goes on pressing against it.
        EXPECT_EQ(heard, (std::vector<std::string>{"enter:Gate"}));
        EXPECT_LT(runner->transform()->position().z, 15.0f);
    }
}

// The gates of 0.02 are far thinner than the 0.6 the runner moves in a step, for the trigger and
// the solid case alike.
INSTANTIATE_TEST_SUITE_P(Gates, RunnerThroughGate,
                         ::testing::Values(GateCase{true, 0.3f}, GateCase{true, 0.02f},
                                           GateCase{false, 0.02f}));

TEST_F(PhysicsWorldTest, GateTurnedSolidWhileInsideEndsTheTriggerAndStartsAContact) {
    Floor(1, 20.0f);
    GameObject* gate = Box("Gate", {0.0f, 1.5f, 3.0f}, {4.0f, 3.0f, 2.0f}, true);
    // The gate reaches from z 2 to 4 and the runner stands still at 3, so only the switch to solid
    // can change the contact.
    GameObject* runner = RunnerBody({0.0f, 0.0f, 3.0f}, 0.0f);
    Frames(2);
    EXPECT_EQ(Only(Log(runner).calls, ":Gate"), (std::vector<std::string>{"tenter:Gate"}));
    // Both changes must come in the one next step, with the trigger's exit before the collision's
    // enter, so a listener never has the two open at once.
    gate->GetComponent<Collider>()->SetTrigger(false);
    Frames(1);
    EXPECT_EQ(Only(Log(runner).calls, ":Gate"),
              (std::vector<std::string>{"tenter:Gate", "texit:Gate", "enter:Gate"}));
}

TEST_F(PhysicsWorldTest, ColliderOnAChildReportsToItsObjectAndToTheBodysObject) {
    Floor(1, 20.0f);
    GameObject* ball = Object("Ball", {0.0f, 1.0f, 0.0f});
    // The body sits on the parent and the only collider on the child. The child's collider must
    // find that body, and each of the two objects must hear the landing once.
    Body(ball);
    GameObject* shell = GameObject::Create("Shell", ball->transform());
    shell->AddComponent<SphereCollider>(0.25f);
    shell->AddComponent<ContactLog>();
    EXPECT_EQ(shell->GetComponent<Collider>()->attachedRigidbody(), ball->GetComponent<Rigidbody>());
    Frames(40);
    EXPECT_EQ(Log(shell).Count("enter:Ground0"), 1);
    EXPECT_EQ(Log(ball).Count("enter:Ground0"), 1);
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 1e-3f) << "the child's sphere holds the body up";
}

TEST_F(PhysicsWorldTest, StaticSceneryMovedOrResizedIsSeenAtTheNextStep) {
    GameObject* base = Object("Base", {0.0f, 0.0f, 0.0f});
    GameObject* shelf = GameObject::Create("Shelf", base->transform());
    // The shelf is 1 high and centred at 0, so its top is at 0.5 and a ball of radius 0.25 rests
    // at 0.75.
    auto* box = shelf->AddComponent<BoxCollider>(glm::vec3(4.0f, 1.0f, 4.0f));
    GameObject* ball = Ball("Ball", {0.0f, 0.75f, 0.0f});
    auto y = [&] { return ball->transform()->position().y; };
    Frames(10);
    EXPECT_NEAR(y(), 0.75f, 1e-3f);
    base->transform()->SetPosition({0.0f, -1.0f, 0.0f}); // the parent moves, the shelf with it
    Frames(40);
    EXPECT_NEAR(y(), -0.25f, 1e-3f);
    // Growing to 2 high around a centre at -1 lifts the top from -0.5 to 0. The ball is now partly
    // inside and must be pushed up to 0.25 within two steps.
    box->SetSize({4.0f, 2.0f, 4.0f});
    Frames(2);
    EXPECT_NEAR(y(), 0.25f, 1e-3f);
    // Half scale on a height of 2 makes it 1 high again. The top returns to -0.5, and the ball
    // falls back to -0.25.
    shelf->transform()->SetLocalScale({1.0f, 0.5f, 1.0f});
    Frames(40);
    EXPECT_NEAR(y(), -0.25f, 1e-3f);
}

// Scenery kept from step to step must still notice what changes without moving it: its
// layer, being switched off and on, and being moved under another parent.
TEST_F(PhysicsWorldTest, KeptSceneryFollowsLayerActivityAndParent) {
    GameObject* shelf = Box("Shelf", {0.0f, -0.5f, 0.0f}, {4.0f, 1.0f, 4.0f});
    shelf->SetLayer(kGroundLayer);
    GameObject* lift = Object("Lift", {0.0f, -1.0f, 0.0f});
    GameObject* ball = Ball("Ball", {0.0f, 0.25f, 0.0f});
    auto y = [&] { return ball->transform()->position().y; };
    Frames(10);
    ASSERT_NEAR(y(), 0.25f, 1e-3f);

    // The pair is ignored and the shelf moved to another layer with no step between, so the ball
    // never has a chance to fall in the gap.
    Physics::IgnoreLayerCollision(kGroundLayer, kBallLayer, true);
    shelf->SetLayer(kBallLayer); // a layer that still meets balls: the ball stays
    Frames(10);
    EXPECT_NEAR(y(), 0.25f, 1e-3f);
    shelf->SetLayer(kGroundLayer); // back among the ignored ones: it falls through
    Frames(10);
    EXPECT_LT(y(), 0.2f);
    // Restored before the next part, otherwise the shelf could not hold the ball whatever its
    // active state.
    Physics::IgnoreLayerCollision(kGroundLayer, kBallLayer, false);

    ball->GetComponent<Rigidbody>()->SetPosition({0.0f, 0.25f, 0.0f});
    // Clearing the velocity matters as much as the position: the ball would otherwise keep the
    // speed it gained while falling.
    ball->GetComponent<Rigidbody>()->SetVelocity(glm::vec3(0.0f));
    shelf->SetActive(false);
    Frames(10);
    EXPECT_LT(y(), 0.2f) << "a switched-off shelf holds nothing";
    shelf->SetActive(true);
    ball->GetComponent<Rigidbody>()->SetPosition({0.0f, 0.25f, 0.0f});
    ball->GetComponent<Rigidbody>()->SetVelocity(glm::vec3(0.0f));
    Frames(10);
    EXPECT_NEAR(y(), 0.25f, 1e-3f);

    // With false the shelf keeps its local position, so its centre goes from -0.5 to -1.5 and its
    // top from 0 to -1. The ball then rests at -0.75.
    shelf->transform()->SetParent(lift->transform(), false); // now 1 lower, with the lift
    Frames(40);
    EXPECT_NEAR(y(), -0.75f, 1e-3f) << "landed on the shelf where it is now";
}

// Ten pieces lie side by side along x, from -2 to 38, instead of along z as in the runner tests,
// so finding neighbours must not depend on one axis.
TEST_F(PhysicsWorldTest, SceneryAlongAnyAxisAndAddedLateStillStopsBodies) {
    for (int i = 0; i < 10; ++i)
        Box("Floor" + std::to_string(i), {4.0f * i, -0.5f, 0.0f}, {4.0f, 1.0f, 4.0f});
    GameObject* ball = Ball("Ball", {0.0f, 0.25f, 0.0f});
    ball->GetComponent<Rigidbody>()->SetVelocity({20.0f, 0.0f, 0.0f});
    Frames(20); // past x = 8
    // The wall appears while the ball is already rolling. Thirty more frames at 20 units per
    // second would take the ball to about 20, so it can only be at 15.7 if the late wall stopped
    // it.
    Box("LateWall", {16.0f, 1.0f, 0.0f}, {0.1f, 2.0f, 4.0f});
    Frames(30);
    EXPECT_NEAR(ball->transform()->position().x, 16.0f - 0.05f - 0.25f, 1e-3f);
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 1e-3f) << "rolled over the floor along x";
    EXPECT_EQ(Log(ball).Count("enter:LateWall"), 1);
}

// ---------------------------------------------------------------- kinematic and dynamic bodies

TEST_F(PhysicsWorldTest, KinematicBodyIgnoresGravityAndPushesDynamicOnes) {
    Floor(1, 40.0f);
    // The pusher's underside is at 0.1, clear of the floor, so neither friction nor the floor can
    // explain where it ends up.
    GameObject* pusher = Box("Pusher", {0.0f, 0.6f, 0.0f}, {2.0f, 1.0f, 1.0f});
    Rigidbody* prb = Body(pusher);
    prb->SetKinematic(true);
    prb->AddForce({0.0f, 100.0f, 0.0f}, ForceMode::Impulse); // forces do not move kinematic bodies
    pusher->AddComponent<Mover>()->velocity = {0.0f, 0.0f, 5.0f};
    GameObject* ball = Ball("Ball", {0.0f, 0.25f, 2.0f});
    Frames(50);

    EXPECT_NEAR(pusher->transform()->position().y, 0.6f, 1e-5f);
    // 5 units per second for 50 steps of 0.02 is 5, reached in full: pushing the ball must not
    // hold a kinematic body back.
    EXPECT_NEAR(pusher->transform()->position().z, 5.0f, 1e-3f);
    const glm::vec3 p = ball->transform()->position();
    // The pusher's front is half a unit ahead of its centre, at 5.5, and the ball's centre must be
    // at least its radius of 0.25 beyond that.
    EXPECT_GE(p.z, 5.5f + 0.25f - 0.01f) << "the ball is pushed ahead, not left inside";
    EXPECT_NEAR(p.y, 0.25f, 1e-3f);
    EXPECT_GE(ball->GetComponent<Rigidbody>()->velocity().z, 5.0f - 1e-3f);
    EXPECT_EQ(Log(ball).Count("enter:Pusher"), 1);
}

struct MomentumCase {
    float massA, massB, bounce;
    float expectA, expectB; // velocities along z after the hit
};

class BallsMeet : public PhysicsWorldTest, public ::testing::WithParamInterface<MomentumCase> {};

// The gap between the surfaces is 3 - 0.5 = 2.5, which the first ball crosses at 6 units per
// second in about 0.42 of the one second run. Without gravity or floor, only the hit changes the
// speeds.
TEST_P(BallsMeet, MomentumIsSharedByMass) {
    const MomentumCase mc = GetParam();
    GameObject* a = Ball("A", {0.0f, 1.0f, 0.0f});
    GameObject* b = Ball("B", {0.0f, 1.0f, 3.0f});
    Rigidbody* ra = a->GetComponent<Rigidbody>();
    Rigidbody* rb = b->GetComponent<Rigidbody>();
    for (Rigidbody* r : {ra, rb})
        r->SetUseGravity(false);
    ra->SetMass(mc.massA);
    rb->SetMass(mc.massB);
    for (GameObject* g : {a, b})
        g->GetComponent<Collider>()->SetMaterial({0.0f, mc.bounce});
    ra->SetVelocity({0.0f, 0.0f, 6.0f});
    Frames(50);

    EXPECT_NEAR(ra->velocity().z, mc.expectA, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, mc.expectB, 1e-3f);
    // Total momentum is checked apart from the two speeds, and must equal what the first ball
    // brought in.
    EXPECT_NEAR(mc.massA * ra->velocity().z + mc.massB * rb->velocity().z, 6.0f * mc.massA, 1e-3f);
    EXPECT_GE(b->transform()->position().z - a->transform()->position().z, 0.5f - 1e-3f) << "overlapping";
    EXPECT_EQ(Log(a).Count("enter:B"), 1);
    EXPECT_EQ(Log(b).Count("enter:A"), 1);
}

// Without bounce both end at the shared speed: masses 1 and 3 give 6 * 1 / 4 = 1.5. Equal masses
// with full bounce swap speeds, so the first stops and the second leaves at 6.
INSTANTIATE_TEST_SUITE_P(Masses, BallsMeet,
                         ::testing::Values(MomentumCase{1, 1, 0, 3, 3}, MomentumCase{1, 3, 0, 1.5f, 1.5f},
                                           MomentumCase{1, 1, 1, 0, 6}));

TEST_F(PhysicsWorldTest, BounceNeedsAClosingSpeedAboveTheThreshold) {
    Floor(1, 20.0f);
    // Both balls have full bounce. The high one falls 2.75 and arrives at about 7.3 units per
    // second; the low one falls 0.05 and arrives at about 1, which must count as too slow to
    // bounce.
    GameObject* high = Ball("High", {0.0f, 3.0f, 0.0f});
    GameObject* low = Ball("Low", {2.0f, 0.3f, 0.0f});
    for (GameObject* g : {high, low})
        g->GetComponent<Collider>()->SetMaterial({0.0f, 1.0f});
    float peak = 0.0f;
    bool landed = false;
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        const float y = high->transform()->position().y;
        // Once set, this stays set. Without it the peak would be the starting height of 3, and the
        // check would pass with no bounce at all.
        landed = landed || y < 0.3f;
        if (landed) peak = std::max(peak, y);
    }
    EXPECT_GT(peak, 2.8f) << "a lively ball bounces back close to where it fell from";
    EXPECT_NEAR(low->transform()->position().y, 0.25f, 1e-3f) << "a short drop settles";
}

// ---------------------------------------------------------------- layers

struct LayerCase {
    bool ignoreBallBall, ignoreBallGround, ignoreBallSensor;
};

class LayerMatrix : public PhysicsWorldTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrix, IgnoredLayersNeitherTouchNorTrigger) {
    const LayerCase lc = GetParam();
    constexpr int kSensorLayer = 10;
    Physics::IgnoreLayerCollision(kBallLayer, kBallLayer, lc.ignoreBallBall);
    Physics::IgnoreLayerCollision(kGroundLayer, kBallLayer, lc.ignoreBallGround);
    Physics::IgnoreLayerCollision(kBallLayer, kSensorLayer, lc.ignoreBallSensor);
    // Asked with the two layers in the opposite order to the call that set them.
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(kBallLayer, kGroundLayer), lc.ignoreBallGround) << "symmetric";
    Floor(1, 20.0f);
    GameObject* sensor = Box("Sensor", {0.0f, 2.0f, 0.0f}, {2.0f, 0.1f, 2.0f}, true);
    sensor->SetLayer(kSensorLayer);
    GameObject* lower = Ball("Lower", {0.0f, 0.25f, 0.0f});
    GameObject* upper = Ball("Upper", {0.0f, 3.0f, 0.0f});
    Frames(50);

    EXPECT_EQ(Log(lower).Count("enter:Ground0"), lc.ignoreBallGround ? 0 : 1);
    // The upper ball can only catch the lower one if the floor holds the lower one up. With the
    // floor ignored both fall equally fast, and the gap between them never closes.
    EXPECT_EQ(Log(upper).Count("enter:Lower"), (lc.ignoreBallBall || lc.ignoreBallGround) ? 0 : 1);
    EXPECT_EQ(Log(upper).Count("tenter:Sensor"), lc.ignoreBallSensor ? 0 : 1);
    if (lc.ignoreBallGround) {
        EXPECT_LT(lower->transform()->position().y, -1.0f);
    } else {
        // If balls ignore each other the upper one passes through and rests on the floor at 0.25;
        // otherwise it rests on the lower one, two radii higher at 0.75.
        EXPECT_NEAR(upper->transform()->position().y, lc.ignoreBallBall ? 0.25f : 0.75f, 1e-2f);
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix, LayerMatrix,
                         ::testing::Values(LayerCase{false, false, false}, LayerCase{true, false, false},
                                           LayerCase{false, true, false}, LayerCase{false, false, true}));

// ---------------------------------------------------------------- callbacks: order and safety

TEST_F(PhysicsWorldTest, ContactsArriveAfterFixedUpdateBeforeFixedWaitsAndUpdate) {
    struct Order : Behaviour {
        std::vector<std::string>* out = nullptr;
        void FixedUpdate() override { out->push_back("FixedUpdate"); }
        void Update() override { out->push_back("Update"); }
        void OnCollisionEnter(const Collision&) override { out->push_back("enter"); }
    };
    Floor(1, 10.0f);
    std::vector<std::string> order;
    // Starts just above its resting height of 0.25, so the contact comes in the very first step
    // and the order of one frame can be compared whole.
    GameObject* ball = Ball("Ball", {0.0f, 0.252f, 0.0f});
    auto* o = ball->AddComponent<Order>();
    o->out = &order;
    // The list is passed as a parameter because a coroutine copies its parameters into its own
    // frame. A capture would live in the lambda object, which is gone by the time the wait ends.
    o->StartCoroutine([](std::vector<std::string>* out) -> Routine {
        co_await WaitForFixedUpdate{};
        out->push_back("fixed wait");
    }(&order));
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"FixedUpdate", "enter", "fixed wait", "Update"}));
}

TEST_F(PhysicsWorldTest, ACallbackMayAddSubsystemsWhileTheRuntimeStepsThem) {
    struct Extra : Subsystem {
        int* steps = nullptr;
        void FixedStep(float) override { ++*steps; }
    };
    Floor(1, 10.0f);
    GameObject* ball = Ball("Ball", {0.0f, 0.3f, 0.0f});
    int extraSteps = 0;
    rt.AddSubsystem<Extra>()->steps = &extraSteps; // stands after the world in the list
    Log(ball).onEnter = [&](const Collision&) {
        // These are added from inside the world's own step, while the runtime is still going
        // through its subsystems, so that loop must survive the list's storage moving.
        for (int i = 0; i < 16; ++i)
            rt.AddSubsystem<Extra>()->steps = &extraSteps; // forces the list to grow
    };
    Frames(12);
    // The one added at the start gives at most 12 steps in 12 frames, so 64 can only be reached if
    // those added in the callback are stepped too.
    EXPECT_GE(extraSteps, 16 * 4);
}

enum class Removal { Destroy, Deactivate, DisableCollider };

// Counts collision enters; stands in for a second script on the same object.
class EnterCounter : public Behaviour {
public:
    int* count = nullptr;
    void OnCollisionEnter(const Collision&) override { ++*count; }
};

class RemovedInCallback : public PhysicsWorldTest, public ::testing::WithParamInterface<Removal> {};

// Two scripts on the ball hear the same hit, and the first removes the ball in one of three ways.
// What the second hears, whether the ground gets an exit and whether the contact is forgotten are
// then checked for each way.
TEST_P(RemovedInCallback, LaterListenersAreSkippedAndNothingDangles) {
    Floor(1, 10.0f);
    GameObject* ball = Ball("Ball", {0.0f, 1.0f, 0.0f});
    const Removal how = GetParam();
    int first = 0, second = 0;
    Log(ball).onEnter = [&first, how, ball](const Collision&) {
        ++first;
        switch (how) {
        case Removal::Destroy: Object::Destroy(ball); break;
        case Removal::Deactivate: ball->SetActive(false); break;
        case Removal::DisableCollider: ball->GetComponent<Collider>()->SetEnabled(false); break;
        }
    };
    // Added after the ball's log, so its turn comes once the removal has been done.
    ball->AddComponent<EnterCounter>()->count = &second;
    // Turns false when the object is destroyed. The plain pointer may not be used after that,
    // which is why the height is read only in the DisableCollider case.
    Ref<GameObject> ballRef(ball);
    ContactLog& ground = Log(GameObject::Find("Ground0"));
    Frames(60);

    EXPECT_EQ(first, 1);
    // Switching off the collider leaves the object live and active, so the second script still
    // hears the hit already under way. Destroying or deactivating the object ends its part at
    // once.
    EXPECT_EQ(second, how == Removal::DisableCollider ? 1 : 0) << "only a live, active object hears on";
    EXPECT_EQ(ground.calls, (std::vector<std::string>{"enter:Ball"})) << "no exit from a collider that left";
    // The pair must be dropped from the world's records even though no exit was reported for it.
    EXPECT_EQ(world->ContactCount(), 0u);
    EXPECT_EQ(static_cast<bool>(ballRef), how != Removal::Destroy);
    if (how == Removal::DisableCollider) {
        EXPECT_LT(ball->transform()->position().y, -1.0f) << "without its collider the ball falls through";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, RemovedInCallback,
                         ::testing::Values(Removal::Destroy, Removal::Deactivate, Removal::DisableCollider));

TEST_F(PhysicsWorldTest, PartnerDestroyedByAnEarlierCallbackHearsNothing) {
    Floor(1, 10.0f);
    // The runner registers first, so it hears the pair first and takes the coin at once.
    GameObject* runner = RunnerBody({0.0f, 0.0f, 0.0f}, 11.0f);
    struct Collect : Behaviour {
        void OnTriggerEnter(Collider* other) override { Object::Destroy(other->gameObject()); }
    };
    runner->AddComponent<Collect>();
    GameObject* coin = Box("Coin", {0.0f, 1.0f, 2.0f}, {1.0f, 1.0f, 0.2f}, true);
    struct Heard : Behaviour {
        int* count = nullptr;
        void OnTriggerEnter(Collider*) override { ++*count; }
    };
    // The count lives in the test and not in the coin, so it can still be read after the coin is
    // gone.
    int coinHeard = 0;
    coin->AddComponent<Heard>()->count = &coinHeard;
    Ref<GameObject> coinRef(coin);
    // At 11 units per second, 30 frames cover 6.6 units, so the runner is well past the coin's
    // place at 2. An exit would have come by then if the destroyed coin still gave one.
    Frames(30);
    EXPECT_FALSE(coinRef);
    EXPECT_EQ(coinHeard, 0);
    EXPECT_EQ(Log(runner).Count("tenter:Coin"), 1);
    EXPECT_EQ(Log(runner).Count("texit:Coin"), 0);
}

// ---------------------------------------------------------------- bad input

TEST_F(PhysicsWorldTest, BadValuesAreLoggedAndLeaveTheBodyAsItWas) {
    GameObject* ball = Ball("Ball", {0.0f, 1.0f, 0.0f});
    Rigidbody* rb = ball->GetComponent<Rigidbody>();
    rb->SetMass(2.0f);
    rb->SetVelocity({1.0f, 2.0f, 3.0f});
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    // Each entry is a bad call that must log something and change nothing. The text only labels a
    // failure; it is not compared with what was logged.
    const Case cases[] = {
        {"mass", [&] { rb->SetMass(0.0f); }},
        {"mass", [&] { rb->SetMass(-1.0f); }},
        {"mass", [&] { rb->SetMass(nan); }},
        {"velocity",
         [&] {
             rb->SetVelocity({nan, 0.0f, 0.0f});
         }},
        {"AddForce",
         [&] {
             rb->AddForce({inf, 0.0f, 0.0f}, ForceMode::Impulse);
         }},
        {"MovePosition",
         [&] {
             rb->MovePosition({0.0f, nan, 0.0f});
         }},
        {"position",
         [&] {
             rb->SetPosition({0.0f, 0.0f, inf});
         }},
        {"gravity",
         [&] {
             Physics::SetGravity({0.0f, nan, 0.0f});
         }},
        {"layers", [&] { Physics::IgnoreLayerCollision(40, 1); }},
        {"radius", [&] { ball->GetComponent<SphereCollider>()->SetRadius(-1.0f); }},
        {"null collider", [&] { world->Register(static_cast<Collider*>(nullptr)); }},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a line logged by an earlier one cannot make a silent
        // one pass.
        ScopedLogCapture log;
        c.act();
        EXPECT_FALSE(log.Lines().empty()) << c.what << " said nothing";
    }
    // The comparisons are exact: a bad value must be turned away, not clamped or partly stored.
    EXPECT_EQ(rb->mass(), 2.0f);
    EXPECT_EQ(rb->velocity(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(ball->transform()->position(), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(Physics::gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
    EXPECT_EQ(ball->GetComponent<SphereCollider>()->radius(), 0.25f);

    const uint64_t steps = world->stepCount();
    // A step of no length or of a length that is not a number must be refused before it counts as
    // a step.
    world->Step(nan);
    world->Step(0.0f);
    EXPECT_EQ(world->stepCount(), steps);
    // One real step follows, as a NaN left in the velocity, the forces or gravity would now spread
    // to the position.
    Frames(1);
    EXPECT_TRUE(std::isfinite(ball->transform()->position().y));
}

// ---------------------------------------------------------------- determinism

TEST(PhysicsDeterminism, SameSceneSameResultWhateverTheHeapLooksLike) {
    // Runs the whole scene in a runtime of its own and returns where the balls end. The clutter
    // shifts where later objects land in memory, so any order taken from addresses could change
    // the result. Declared first, it also outlives the runtime.
    auto run = [](int junk) {
        std::vector<std::unique_ptr<int[]>> clutter;
        for (int i = 0; i < junk; ++i)
            clutter.push_back(std::make_unique<int[]>(static_cast<size_t>(16 + i % 7)));
        Runtime rt;
        PhysicsWorldTest::Floor(3, 10.0f);
        PhysicsWorldTest::Box("Wall", {0.0f, 5.0f, 12.0f}, {8.0f, 10.0f, 0.5f});
        std::vector<GameObject*> balls;
        // Sideways speed goes from 1.5 for the first ball to -1.3 for the last, so the row closes
        // in on itself. Balls can then hit each other as well as the floor and wall, where the
        // order of solving matters.
        for (int i = 0; i < 8; ++i) {
            GameObject* b = PhysicsWorldTest::Ball(
                "B" + std::to_string(i), {-3.0f + 0.8f * static_cast<float>(i), 2.0f + 0.3f * i, 0.0f});
            b->GetComponent<Collider>()->SetMaterial({0.2f, 0.6f});
            b->GetComponent<Rigidbody>()->SetVelocity({1.5f - 0.4f * i, 3.0f, 9.0f + i});
            balls.push_back(b);
        }
        for (int i = 0; i < 150; ++i)
            rt.Tick(0.02f);
        std::vector<glm::vec3> out;
        for (GameObject* b : balls)
            out.push_back(b->transform()->position());
        return out;
    };
    const auto first = run(0);
    const auto second = run(257);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Compared without tolerance, because a single contact solved in another order may differ
        // only in the last bits.
        EXPECT_EQ(first[i], second[i]) << "ball " << i;
        EXPECT_LT(first[i].z, 12.0f) << "ball " << i << " went through the wall";
    }
}
