/*
 * Pins down the order in which components wake, enable, start, update and are destroyed. Recorder
 * components write each callback into a CallLog as "id.Callback", and a test compares the log
 * after each action or tick with the exact list it expects. Take also empties the log, so each
 * comparison covers only what happened since the one before. Templates, nested objects and
 * deferred destruction are checked in the same way, with Ref handles showing when an object is
 * really gone.
 */
#include "Recorder.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Time.h"

#include <gtest/gtest.h>

using namespace Engine;
using Calls = std::vector<std::string>;

namespace {
int Count(const Calls& c, const std::string& what) {
    return static_cast<int>(std::count(c.begin(), c.end(), what));
}
} // namespace

TEST(Lifecycle, FirstFramesRunInOrderWithFixedStepsPerFrameTime) {
    CallLog log; // outlives the runtime, whose shutdown still logs
    Runtime rt;
    GameObject::Create("A")->AddComponent<Recorder>(&log);
    EXPECT_EQ(log.Take(), (Calls{"R.Awake", "R.OnEnable"}));

    // 0.016 s is less than the 0.02 s step. It stays in the accumulator and counts towards the
    // frames below.
    rt.Tick(0.016f); // no fixed step yet
    EXPECT_EQ(log.Take(), (Calls{"R.Start", "R.Update", "R.LateUpdate"}));

    // Uneven frames: the accumulator decides how many 0.02 s steps each frame gets.
    struct Frame {
        float dt;
        int fixedSteps;
    };
    // Starting from the 0.016 left over: 0.066 gives 3 steps and leaves 0.006, 0.007 gives none,
    // 0.027 gives 1, 0.107 gives 5, and the last 0.007 gives none. Reordering the frames changes
    // the expected counts.
    const Frame frames[] = {{0.05f, 3}, {0.001f, 0}, {0.02f, 1}, {0.1f, 5}, {0.0f, 0}};
    for (const Frame& f : frames) {
        rt.Tick(f.dt);
        Calls c = log.Take();
        EXPECT_EQ(Count(c, "R.FixedUpdate"), f.fixedSteps) << "dt " << f.dt;
        // Stops the test here if the log is too short, because c.size() - 2 would wrap around.
        ASSERT_GE(c.size(), 2u);
        EXPECT_EQ(c[c.size() - 2], "R.Update");
        EXPECT_EQ(c.back(), "R.LateUpdate");
    }
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    CallLog log; // outlives the runtime, whose shutdown still logs
    Runtime rt;
    auto* a = GameObject::Create("A")->AddComponent<Recorder>(&log, "A");
    bool added = false;
    // The hook runs in each update of A, so the flag keeps it from adding another B every frame.
    a->onUpdate = [&](Recorder& self) {
        if (added) return;
        added = true;
        self.gameObject()->AddComponent<Recorder>(&log, "B");
    };
    // The two frames together stay below the fixed step, so no FixedUpdate shows up in the lists.
    rt.Tick(0.005f);
    EXPECT_EQ(log.Take(), (Calls{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "B.Awake", "B.OnEnable",
                                 "A.LateUpdate"}))
        << "B wakes at once but does not update in the frame it was made";
    log.Take();
    rt.Tick(0.005f);
    // B's pending Start runs before any Update of the frame, even A's.
    EXPECT_EQ(log.Take(), (Calls{"B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST(Lifecycle, DisabledBeforeStartStartsWhenEnabled) {
    CallLog log; // outlives the runtime, whose shutdown still logs
    Runtime rt;
    auto* r = GameObject::Create("A")->AddComponent<Recorder>(&log);
    r->SetEnabled(false);
    rt.Tick(0.005f);
    // Waking and enabling happen on creation, before any tick, so disabling logs its own call.
    // Start stays pending.
    EXPECT_EQ(log.Take(), (Calls{"R.Awake", "R.OnEnable", "R.OnDisable"}));
    r->SetEnabled(true);
    rt.Tick(0.005f);
    // OnEnable runs a second time, while Start runs now for the first time.
    EXPECT_EQ(log.Take(), (Calls{"R.OnEnable", "R.Start", "R.Update", "R.LateUpdate"}));
}

TEST(Lifecycle, DestroyedInsideAwakeNeverEnablesOrUpdates) {
    CallLog log; // outlives the runtime, whose shutdown still logs
    Runtime rt;
    Template t("Doomed", [&](GameObject& root) {
        // The hook is set after AddComponent returns and still catches Awake, because a template's
        // components wake only once the whole tree is built.
        root.AddComponent<Recorder>(&log)->onAwake = [](Recorder& self) {
            Object::Destroy(self.gameObject());
        };
    });
    Ref<GameObject> go = Instantiate(t);
    EXPECT_TRUE(go) << "still there until the frame ends";
    rt.Tick(0.01f);
    EXPECT_FALSE(go);
    // It was never enabled, so there is no OnDisable. OnDestroy still comes, because Awake ran.
    EXPECT_EQ(log.Take(), (Calls{"R.Awake", "R.OnDestroy"}));
}

TEST(Lifecycle, TemplateWakesAfterTheWholeTreeExists) {
    CallLog log; // outlives the runtime, whose shutdown still logs
    Runtime rt;
    Recorder* childSeen = nullptr;
    Template t("Rig", [&](GameObject& root) {
        auto* r = root.AddComponent<Recorder>(&log, "Root");
        r->onAwake = [&](Recorder& self) {
            auto kids = self.gameObject()->GetComponentsInChildren<Recorder>();
            // Two are expected, Root itself and Child, since the search skips the inactive Off.
            // Any other count leaves null, which the assertion below catches before it is
            // dereferenced.
            childSeen = kids.size() == 2 ? kids[1] : nullptr;
        };
        GameObject* child = GameObject::Create("Child", root.transform());
        child->AddComponent<Recorder>(&log, "Child");
        GameObject* off = GameObject::Create("Off", root.transform());
        // Switched off before it gets its component, which therefore does not wake with the rest.
        off->SetActive(false);
        off->AddComponent<Recorder>(&log, "Off");
    });
    GameObject* rig = Instantiate(t);
    ASSERT_NE(childSeen, nullptr);
    EXPECT_EQ(childSeen->m_id, "Child");
    EXPECT_EQ(log.Take(), (Calls{"Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable"}))
        << "the inactive child sleeps";
    // The first activation delivers the Awake that was held back.
    rig->transform()->Find("Off")->gameObject()->SetActive(true);
    EXPECT_EQ(log.Take(), (Calls{"Off.Awake", "Off.OnEnable"}));
}

TEST(Lifecycle, DeactivationRunsDownTheHierarchy) {
    CallLog log; // outlives the runtime, whose shutdown still logs
    Runtime rt;
    GameObject* parent = GameObject::Create("P");
    parent->AddComponent<Recorder>(&log, "P");
    GameObject* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Recorder>(&log, "C");
    rt.Tick(0.01f);
    log.Take();
    parent->SetActive(false);
    // The parent is told before its child.
    EXPECT_EQ(log.Take(), (Calls{"P.OnDisable", "C.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched; only its effective state follows the parent.
    EXPECT_TRUE(child->activeSelf());
    rt.Tick(0.01f);
    EXPECT_TRUE(log.Take().empty());
    // The child is already disabled through its parent, so this logs nothing. It does keep the
    // child off when the parent returns.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(log.Take(), (Calls{"P.OnEnable"}));
    EXPECT_EQ(parent->GetComponentInChildren<Recorder>(false)->m_id, "P");
    // The flag says whether inactive objects count: false finds only P, true finds C as well.
    EXPECT_EQ(parent->GetComponentsInChildren<Recorder>(false).size(), 1u);
    EXPECT_EQ(parent->GetComponentsInChildren<Recorder>(true).size(), 2u);
    // The search begins at the object itself, so C's own component wins over P's.
    EXPECT_EQ(child->GetComponentInParent<Recorder>()->m_id, "C");
}

TEST(Lifecycle, DestroyIsDeferredHandlesNullAfterSweepAndTwiceIsHarmless) {
    CallLog log; // outlives the runtime, whose shutdown still logs
    Runtime rt;
    GameObject* go = GameObject::Create("A");
    // Ref handles test false once their object is gone, where a raw pointer would dangle.
    Ref<Recorder> r = go->AddComponent<Recorder>(&log);
    Ref<GameObject> child = GameObject::Create("Child", go->transform());
    rt.Tick(0.01f);
    log.Take();
    Object::Destroy(go);
    Object::Destroy(go);
    // Marking does not free anything yet; the sweep comes with the next tick.
    EXPECT_TRUE(r && child);
    rt.Tick(0.01f);
    EXPECT_FALSE(r);
    EXPECT_FALSE(child);
    // The second Destroy adds no second pair of calls, and the child goes with its parent.
    EXPECT_EQ(log.Take(), (Calls{"R.OnDisable", "R.OnDestroy"})) << "marked objects are not updated again";
    Object::Destroy(r.Get()); // null: no-op
}

TEST(Lifecycle, DelayedDestroyWaitsScaledSeconds) {
    Runtime rt;
    Ref<GameObject> go = GameObject::Create("A");
    Object::Destroy(go.Get(), 0.1f);
    // Four ticks make 0.08 s, short of the 0.1 s delay, and two more make 0.12 s. Nothing is
    // checked at 0.10 s, where rounding would decide the result.
    for (int i = 0; i < 4; ++i)
        rt.Tick(0.02f);
    EXPECT_TRUE(go);
    for (int i = 0; i < 2; ++i)
        rt.Tick(0.02f);
    EXPECT_FALSE(go);
}

TEST(Lifecycle, DestroyingAComponentKeepsTheObject) {
    CallLog log; // outlives the runtime, whose shutdown still logs
    Runtime rt;
    GameObject* go = GameObject::Create("A");
    Ref<Recorder> r = go->AddComponent<Recorder>(&log);
    Object::Destroy(r.Get());
    {
        ScopedLogCapture cap;
        // A Transform cannot be removed on its own. The request is refused with a logged message,
        // which the capture picks up within this block.
        Object::Destroy(go->transform());
        EXPECT_TRUE(cap.Contains("Transform"));
    }
    // The sweep takes the Recorder, while the object and its Transform stay.
    rt.Tick(0.01f);
    EXPECT_FALSE(r);
    EXPECT_NE(go->transform(), nullptr);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}
