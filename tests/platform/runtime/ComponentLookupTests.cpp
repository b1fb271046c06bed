// Look-ups by class (through bases and interfaces) and which behaviours the scheduler calls.
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

struct Clickable {
    virtual ~Clickable() = default;
    virtual int Clicks() const = 0;
};

class Base : public Behaviour {};
class Derived : public Base {};
// The interface comes first, so its part of the object does not start where the component does.
class Button : public Clickable, public Base {
public:
    int Clicks() const override { return 7; }
};
class Other : public Behaviour {};

std::vector<std::string>* g_calls = nullptr;
void Note(const char* who, const char* what) { g_calls->push_back(std::string(who) + "." + what); }

class UpdateOnly : public Behaviour {
    void Update() override { Note("U", "Update"); } // private: still an override
};
class LateBase : public Behaviour {
public:
    void LateUpdate() override { Note(m_id, "LateUpdate"); }
    const char* m_id = "L";
};
class LateChild : public LateBase {}; // inherits the override
class Everything : public Behaviour {
public:
    void FixedUpdate() override { Note("E", "FixedUpdate"); }
    void Update() override { Note("E", "Update"); }
    void LateUpdate() override { Note("E", "LateUpdate"); }
};
class Nothing : public Behaviour {};

} // namespace

// The same answers as dynamic_cast, the first time and from the table after it.
TEST(ComponentLookup, FindsByClassBaseAndInterface) {
    Runtime rt;
    GameObject* go = GameObject::Create("Go");
    auto* derived = go->AddComponent<Derived>();
    auto* button = go->AddComponent<Button>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(go->GetComponent<Derived>(), derived);
        EXPECT_EQ(go->GetComponent<Base>(), static_cast<Base*>(derived)) << "the first in order";
        EXPECT_EQ(go->GetComponent<Button>(), button);
        Clickable* c = go->GetComponent<Clickable>();
        ASSERT_EQ(c, static_cast<Clickable*>(button));
        EXPECT_EQ(c->Clicks(), 7);
        EXPECT_EQ(go->GetComponent<Other>(), nullptr);
        EXPECT_EQ(go->GetComponent<Transform>(), go->transform());
        EXPECT_EQ(go->GetComponents<Base>(), (std::vector<Base*>{derived, button}));
        EXPECT_EQ(go->GetComponents<Behaviour>().size(), 2u);
    }
}

// Only behaviours that override a phase are called in it, in the order they woke, whether
// the override is private or comes from a base class.
TEST(ComponentLookup, PhasesCallOnlyTheirOverridesInWakingOrder) {
    std::vector<std::string> calls;
    g_calls = &calls;
    Runtime rt;
    GameObject* go = GameObject::Create("Go");
    go->AddComponent<Nothing>();
    go->AddComponent<LateChild>()->m_id = "C";
    go->AddComponent<Everything>();
    go->AddComponent<UpdateOnly>();
    go->AddComponent<LateBase>();
    EXPECT_EQ(rt.BehaviourCount(), 5u);
    rt.Tick(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"E.FixedUpdate", "E.Update", "U.Update", "C.LateUpdate",
                                               "E.LateUpdate", "L.LateUpdate"}));
    calls.clear();
    Object::Destroy(go->GetComponent<Everything>());
    rt.Tick(0.02f); // swept at the end of this frame
    calls.clear();
    rt.Tick(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"U.Update", "C.LateUpdate", "L.LateUpdate"}));
    EXPECT_EQ(rt.BehaviourCount(), 4u);
    g_calls = nullptr;
}

namespace {
class Display : public Subsystem {
public:
    bool on = false;
    bool DrawsFrames() const override { return on; }
};
class Watcher : public Behaviour {
public:
    std::vector<bool> seen;
    void LateUpdate() override { seen.push_back(Runtime::Current()->drawsFrames()); }
};
} // namespace

TEST(ComponentLookup, FramesAreDrawnOnlyWhileASubsystemDrawsThem) {
    Runtime rt;
    auto* watcher = GameObject::Create("W")->AddComponent<Watcher>();
    rt.Tick(0.02f);
    auto* screen = rt.AddSubsystem<Display>();
    rt.Tick(0.02f);
    screen->on = true;
    rt.Tick(0.02f);
    EXPECT_EQ(watcher->seen, (std::vector<bool>{false, false, true}));
}

// A list that counts inactive objects too is kept while only activity changes; objects or
// components that come, go, move or are renamed make it stale: the whole world's version and
// that of each tree they belong to move, and an unrelated tree's does not.
TEST(ComponentLookup, StructureVersionMovesOnlyWhenObjectsOrComponentsChange) {
    Runtime rt;
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    GameObject* other = GameObject::Create("Other");
    GameObject* apart = GameObject::Create("Apart");
    auto* extra = child->AddComponent<Other>();
    rt.Tick(0.02f);
    const struct {
        const char* what;
        std::function<void()> change;
        bool moves;
        std::vector<GameObject*> trees; // whose subtree version moves with it
    } cases[] = {
        {"switched off", [&] { child->SetActive(false); }, false, {}},
        {"switched on", [&] { child->SetActive(true); }, false, {}},
        {"behaviour disabled", [&] { extra->SetEnabled(false); }, false, {}},
        {"component added", [&] { child->AddComponent<Base>(); }, true, {root}},
        {"object created", [&] { GameObject::Create("New", root->transform()); }, true, {root}},
        {"renamed", [&] { child->SetName("Renamed"); }, true, {root}},
        {"moved to another parent",
         [&] { child->transform()->SetParent(other->transform()); },
         true,
         {root, other}},
        {"component destroyed", [&] { Object::Destroy(extra), rt.Tick(0.02f); }, true, {other}},
        {"object destroyed", [&] { Object::Destroy(child), rt.Tick(0.02f); }, true, {other}},
    };
    for (const auto& c : cases) {
        const uint64_t hierarchy = GameObject::HierarchyVersion(), structure = GameObject::StructureVersion();
        const uint64_t before[] = {root->SubtreeStructureVersion(), other->SubtreeStructureVersion(),
                                   apart->SubtreeStructureVersion()};
        c.change();
        EXPECT_EQ(GameObject::StructureVersion() != structure, c.moves) << c.what;
        EXPECT_NE(GameObject::HierarchyVersion(), hierarchy)
            << c.what << ": answers kept by activity must go";
        const GameObject* trees[] = {root, other, apart};
        for (int t = 0; t < 3; ++t) {
            const bool sees = std::find(c.trees.begin(), c.trees.end(), trees[t]) != c.trees.end();
            EXPECT_EQ(trees[t]->SubtreeStructureVersion() != before[t], sees)
                << c.what << ", " << trees[t]->name();
        }
    }
}

namespace {
class Counter : public Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};
class Meddler : public Behaviour {
public:
    std::function<void()> act;
    void Update() override {
        if (act) act();
        act = nullptr;
    }
};
} // namespace

// What an earlier behaviour does in a pass reaches the later ones in the same pass: one switched
// off, whose object is switched off or which is destroyed is not updated; one switched back on
// is updated again from the next frame, as one that never stopped.
TEST(ComponentLookup, ChangesMadeDuringAPassReachTheRestOfIt) {
    const struct {
        const char* what;
        std::function<void(Counter*)> act;
        int thisFrame, nextFrame; // the counter's updates after each
    } cases[] = {
        {"switched off", [](Counter* c) { c->SetEnabled(false); }, 0, 0},
        {"object switched off", [](Counter* c) { c->gameObject()->SetActive(false); }, 0, 0},
        {"destroyed", [](Counter* c) { Object::Destroy(c); }, 0, 0},
        {"object destroyed", [](Counter* c) { Object::Destroy(c->gameObject()); }, 0, 0},
        {"off and on", [](Counter* c) { c->SetEnabled(false), c->SetEnabled(true); }, 1, 2},
        {"left alone", [](Counter*) {}, 1, 2},
    };
    for (const auto& c : cases) {
        Runtime rt;
        auto* meddler = GameObject::Create("Meddler")->AddComponent<Meddler>();
        auto* counter = GameObject::Create("Counter")->AddComponent<Counter>();
        rt.Tick(0.02f); // both started
        const int before = counter->updates;
        Ref<Counter> alive(counter);
        meddler->act = [&] { c.act(counter); };
        rt.Tick(0.02f);
        EXPECT_EQ(alive ? alive->updates - before : 0, c.thisFrame) << c.what;
        rt.Tick(0.02f);
        EXPECT_EQ(alive ? alive->updates - before : 0, c.nextFrame) << c.what;
    }
}
