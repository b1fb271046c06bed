/*
 * Drives coroutines frame by frame and checks when each kind of wait resumes and what ends a
 * routine early. Each test builds a Fixture, whose Host behaviour owns the routines, and watches
 * progress through flags, counters or a log. StartCoroutine runs the body at once up to its first
 * wait, so frame counts begin with the next Tick. Routines write through pointers and references,
 * so the targets must stay alive for as long as the routine can resume.
 */
#include "Recorder.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {
// Marks LateUpdate in the log so that end-of-frame work can be ordered against it. The log pointer
// must be set before the first Tick, because LateUpdate uses it unchecked.
class Host : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    void LateUpdate() override { log->push_back("LateUpdate"); }
};

// The log is declared before the runtime and so is destroyed after it.
struct Fixture {
    std::vector<std::string> log;
    Runtime rt;
    Host* host = nullptr;
    Fixture() {
        host = GameObject::Create("Host")->AddComponent<Host>();
        host->log = &log;
        // Gets the host's first frame over without advancing time; the clear then drops the
        // LateUpdate entry that frame wrote.
        rt.Tick(0.0f);
        log.clear();
    }
    // Frames until `flag` is set; -1 if it never is within `limit`.
    int FramesUntil(const bool& flag, float dt, int limit = 1000) {
        // Counts from 1, so the result includes the Tick that set the flag. The flag is a
        // reference and is read afresh after each Tick.
        for (int i = 1; i <= limit; ++i) {
            rt.Tick(dt);
            if (flag) return i;
        }
        return -1;
    }
};

Routine WaitSeconds(float s, bool* done) {
    co_await WaitForSeconds{s};
    *done = true;
}
Routine WaitRealtime(float s, bool* done) {
    co_await WaitForSecondsRealtime{s};
    *done = true;
}
} // namespace

TEST(Routines, ScaledWaitsFollowTimeScale) {
    // At scale 2 each 0.1 s frame counts as 0.2 s, so the 1 s wait takes 5 frames; at scale 0 no
    // scaled time passes and the search gives up at its limit.
    struct Case {
        float scale;
        int frames; // at 0.1 s per frame for a 1 s wait; -1 never
    };
    for (const Case c : {Case{1.0f, 10}, Case{2.0f, 5}, Case{0.0f, -1}}) {
        Fixture f;
        Time::SetTimeScale(c.scale);
        bool done = false;
        f.host->StartCoroutine(WaitSeconds(1.0f, &done));
        EXPECT_EQ(f.FramesUntil(done, 0.1f, 50), c.frames) << "scale " << c.scale;
    }
}

TEST(Routines, RealtimeWaitIgnoresTimeScaleZero) {
    Fixture f;
    Time::SetTimeScale(0.0f);
    bool done = false;
    f.host->StartCoroutine(WaitRealtime(0.5f, &done));
    EXPECT_EQ(f.FramesUntil(done, 0.1f, 50), 5);
}

TEST(Routines, RunsAtOnceThenNextFrameThenEndOfFrameAfterLateUpdate) {
    Fixture f;
    // Captures nothing and takes the log as a parameter, so the coroutine frame holds its own copy
    // of the pointer and does not depend on the lambda object.
    auto r = [](std::vector<std::string>* log) -> Routine {
        log->push_back("start");
        co_await WaitForNextFrame{};
        log->push_back("next frame");
        co_await WaitForEndOfFrame{};
        log->push_back("end of frame");
    };
    f.host->StartCoroutine(r(&f.log));
    EXPECT_EQ(f.log, (std::vector<std::string>{"start"}));
    f.rt.Tick(0.016f);
    // One Tick serves both waits: the routine resumes before LateUpdate, asks for the end of the
    // frame, and gets it in that same frame.
    EXPECT_EQ(f.log, (std::vector<std::string>{"start", "next frame", "LateUpdate", "end of frame"}));
}

TEST(Routines, ZeroSecondWaitStillTakesAFrame) {
    Fixture f;
    bool done = false;
    f.host->StartCoroutine(WaitSeconds(0.0f, &done));
    EXPECT_FALSE(done);
    EXPECT_EQ(f.FramesUntil(done, 0.016f), 1);
}

TEST(Routines, FixedUpdateWaitAndConditionAndNesting) {
    Fixture f;
    int fixedSeen = 0;
    bool gate = false;
    std::vector<std::string> order;
    auto child = [](std::vector<std::string>* o) -> Routine {
        o->push_back("child");
        co_await WaitForNextFrame{};
        o->push_back("child done");
    };
    // A capturing coroutine lambda reaches its captures through the lambda object, not through the
    // coroutine frame. The named local keeps that object alive across the Ticks; a temporary would
    // be gone after the first suspension.
    auto r = [&](std::vector<std::string>* o) -> Routine {
        co_await WaitForFixedUpdate{};
        ++fixedSeen;
        co_await WaitUntil{[&] { return gate; }};
        o->push_back("gate");
        co_await child(o);
        o->push_back("parent after child");
        co_await WaitWhile{[&] { return gate; }};
        o->push_back("gate closed");
    };
    f.host->StartCoroutine(r(&order));
    f.rt.Tick(0.01f); // no fixed step this frame
    EXPECT_EQ(fixedSeen, 0);
    // The two frames of 0.01 s together make up enough time for the first fixed step. The routine
    // then goes on to WaitUntil and stays there while the gate is shut.
    f.rt.Tick(0.01f);
    EXPECT_EQ(fixedSeen, 1);
    f.rt.Tick(0.02f);
    EXPECT_TRUE(order.empty());
    gate = true;
    f.rt.Tick(0.02f);
    // Awaiting a child starts it at once, so it runs up to its own wait within the Tick that
    // passed the gate.
    EXPECT_EQ(order, (std::vector<std::string>{"gate", "child"}));
    f.rt.Tick(0.02f);
    // The child ends and the parent resumes in one Tick, then stops at WaitWhile because the gate
    // is still open. The next Tick shows that it holds there.
    EXPECT_EQ(order.back(), "parent after child");
    f.rt.Tick(0.02f);
    EXPECT_EQ(order.back(), "parent after child");
    gate = false;
    f.rt.Tick(0.02f);
    EXPECT_EQ(order.back(), "gate closed");
    EXPECT_EQ(f.rt.RoutineCount(), 0u);
}

namespace {
// A local of a coroutine is destroyed with its frame, even while suspended. The flag turning false
// therefore shows that the frame was freed and not merely left unresumed.
struct Alive {
    bool* flag;
    ~Alive() { *flag = false; }
};
Routine Forever(bool* alive, int* ticks) {
    *alive = true;
    Alive guard{alive};
    for (;;) {
        ++*ticks;
        co_await WaitForNextFrame{};
    }
}
} // namespace

TEST(Routines, EndOnStopDisableDeactivateAndDestroy) {
    enum class How { Stop, StopAll, Disable, Deactivate, Destroy };
    for (How how : {How::Stop, How::StopAll, How::Disable, How::Deactivate, How::Destroy}) {
        Fixture f;
        bool alive = false;
        int ticks = 0;
        Coroutine c = f.host->StartCoroutine(Forever(&alive, &ticks));
        f.rt.Tick(0.016f);
        ASSERT_TRUE(alive);
        switch (how) {
        case How::Stop: f.host->StopCoroutine(c); break;
        case How::StopAll: f.host->StopAllCoroutines(); break;
        case How::Disable: f.host->SetEnabled(false); break;
        case How::Deactivate: f.host->gameObject()->SetActive(false); break;
        case How::Destroy: Object::Destroy(f.host->gameObject()); break;
        }
        // Gives an ending that waits for the end of the frame time to take effect before the count
        // is sampled; the Tick after it must add nothing.
        f.rt.Tick(0.016f);
        const int after = ticks;
        f.rt.Tick(0.016f);
        EXPECT_FALSE(alive) << static_cast<int>(how) << ": the frame's locals were destroyed";
        EXPECT_EQ(ticks, after);
        EXPECT_EQ(f.rt.RoutineCount(), 0u);
    }
}

TEST(Routines, RoutineThatDestroysOrStopsItsOwnerMidRun) {
    Fixture f;
    auto selfStop = [](Behaviour* owner, int* steps) -> Routine {
        ++*steps;
        owner->StopAllCoroutines(); // stops this very routine once it suspends
        co_await WaitForNextFrame{};
        ++*steps;
    };
    int steps = 0;
    f.host->StartCoroutine(selfStop(f.host, &steps));
    f.rt.Tick(0.016f);
    f.rt.Tick(0.016f);
    // Only the increment before the wait ran, during StartCoroutine itself.
    EXPECT_EQ(steps, 1);

    auto killer = [](GameObject* go) -> Routine {
        co_await WaitForNextFrame{};
        Object::Destroy(go);
        co_await WaitForNextFrame{};
    };
    // A Ref turns false once its object is destroyed, which the raw pointer in the fixture cannot
    // show.
    Ref<Host> host = f.host;
    // The body carries on after Destroy to its next wait, so its frame has to last until it
    // suspends there.
    f.host->StartCoroutine(killer(f.host->gameObject()));
    f.rt.Tick(0.016f);
    f.rt.Tick(0.016f);
    EXPECT_FALSE(host);
    EXPECT_EQ(f.rt.RoutineCount(), 0u);
}

TEST(Routines, InactiveOwnerCannotStartAndExceptionsEndTheRoutine) {
    Fixture f;
    f.host->gameObject()->SetActive(false);
    bool done = false;
    {
        ScopedLogCapture cap;
        // An inactive owner gives back a handle that tests false, and the reason is logged.
        EXPECT_FALSE(f.host->StartCoroutine(WaitSeconds(0.1f, &done)));
        EXPECT_TRUE(cap.Contains("inactive"));
    }
    f.host->gameObject()->SetActive(true);
    auto thrower = []() -> Routine {
        co_await WaitForNextFrame{};
        throw std::runtime_error("boom");
    };
    ScopedLogCapture cap;
    // The throw comes on the resume inside Tick. It is logged and ends the routine instead of
    // leaving Tick.
    f.host->StartCoroutine(thrower());
    f.rt.Tick(0.016f);
    EXPECT_TRUE(cap.Contains("boom"));
    EXPECT_EQ(f.rt.RoutineCount(), 0u);
}

TEST(Routines, InvokeRunsAfterDelay) {
    Fixture f;
    int calls = 0;
    f.host->Invoke([&] { ++calls; }, 0.05f);
    f.rt.Tick(0.02f);
    f.rt.Tick(0.02f);
    EXPECT_EQ(calls, 0);
    // The delay of 0.05 s is not reached after 0.04 s, but is at 0.06 s.
    f.rt.Tick(0.02f);
    EXPECT_EQ(calls, 1);
}
