// Kept shapes never go stale: a small scene in which the scenery and the bodies' colliders
// move, grow, change scale through a parent and come and go, stepped once as it is and once
// with every kept shape dropped before each step, must come out the same to the last bit. A
// second scene keeps still between its changes, so that whole steps are skipped as well.
#include "PhysicsKit.h"

#include "platform/runtime/Debug.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

using namespace Engine;

namespace {

constexpr int kSteps = 320;

struct Scene {
    GameObject* wall = nullptr;     // static, moved into the balls' way
    GameObject* ramp = nullptr;     // static, grows
    GameObject* holder = nullptr;   // scaled, with a floor piece under it
    GameObject* post = nullptr;     // static capsule whose centre moves
    GameObject* trapdoor = nullptr; // static, its collider switched off and on
    GameObject* gate = nullptr;     // trigger, its object switched off and on
    GameObject* lift = nullptr;     // kinematic, parked, grows under a ball
    GameObject* rider = nullptr;    // ball resting on the lift, its radius changes
    std::vector<Rigidbody*> bodies;
    std::vector<GameObject*> all;
};

// Appends the bits of a few floats.
void Put(std::vector<uint32_t>& out, const glm::vec3& v) {
    uint32_t bits[3];
    std::memcpy(bits, &v, sizeof(bits));
    out.insert(out.end(), bits, bits + 3);
}

Scene Build() {
    Scene s;
    auto object = [&s](const std::string& name, const glm::vec3& pos) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<ContactLog>();
        s.all.push_back(go);
        return go;
    };
    auto body = [&s](GameObject* go) {
        Rigidbody* rb = go->AddComponent<Rigidbody>();
        s.bodies.push_back(rb);
        return rb;
    };
    for (int i = 0; i < 4; ++i)
        object("Floor" + std::to_string(i), {0.0f, -0.5f, 10.0f * static_cast<float>(i)})
            ->AddComponent<BoxCollider>(glm::vec3(12.0f, 1.0f, 10.0f));
    s.wall = object("Wall", {0.0f, 1.0f, 40.0f});
    s.wall->AddComponent<BoxCollider>(glm::vec3(12.0f, 2.0f, 0.5f));
    s.ramp = object("Ramp", {-3.0f, 0.1f, 8.0f});
    s.ramp->AddComponent<BoxCollider>(glm::vec3(2.0f, 0.2f, 2.0f));
    s.holder = object("Holder", {3.0f, 0.0f, 6.0f});
    GameObject* piece = object("Piece", {3.0f, 0.1f, 6.0f});
    piece->transform()->SetParent(s.holder->transform());
    piece->AddComponent<BoxCollider>(glm::vec3(1.0f, 0.2f, 1.0f));
    s.post = object("Post", {1.0f, 1.0f, 14.0f});
    s.post->AddComponent<CapsuleCollider>(0.3f, 2.0f);
    s.trapdoor = object("Trapdoor", {-1.0f, 0.6f, 20.0f});
    s.trapdoor->AddComponent<BoxCollider>(glm::vec3(3.0f, 0.4f, 3.0f));
    s.gate = object("Gate", {0.0f, 1.0f, 12.0f});
    s.gate->AddComponent<BoxCollider>(glm::vec3(12.0f, 2.0f, 0.2f))->SetTrigger(true);

    // Runners and balls that cross all of it, at speeds that make them meet.
    for (int i = 0; i < 3; ++i) {
        GameObject* r =
            object("Runner" + std::to_string(i), {-2.0f + 2.0f * static_cast<float>(i), 1.0f, 0.0f});
        r->AddComponent<CapsuleCollider>(0.5f, 2.0f);
        Rigidbody* rb = body(r);
        rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
        rb->SetVelocity({0.3f * static_cast<float>(i - 1), 0.0f, 6.0f + static_cast<float>(i)});
    }
    for (int i = 0; i < 4; ++i) {
        GameObject* b =
            object("Ball" + std::to_string(i), {-3.0f + 2.0f * static_cast<float>(i), 2.0f, 2.0f});
        b->AddComponent<SphereCollider>(0.25f);
        Rigidbody* rb = body(b);
        rb->SetVelocity({0.5f, 4.0f, 5.0f + static_cast<float>(i)});
        PhysicMaterial bouncy;
        bouncy.bounciness = 0.5f;
        b->GetComponent<SphereCollider>()->SetMaterial(bouncy);
    }
    s.lift = object("Lift", {4.0f, 0.25f, 30.0f});
    s.lift->AddComponent<BoxCollider>(glm::vec3(1.5f, 0.5f, 1.5f));
    body(s.lift)->SetKinematic(true);
    s.rider = object("Rider", {4.0f, 0.8f, 30.0f});
    s.rider->AddComponent<SphereCollider>(0.3f);
    body(s.rider);
    return s;
}

// What the scene does between steps, by step number.
void Script(const Scene& s, int step) {
    switch (step) {
    case 30: s.wall->transform()->SetPosition({0.0f, 1.0f, 16.0f}); break;
    case 45: s.ramp->GetComponent<BoxCollider>()->SetSize({2.0f, 1.2f, 6.0f}); break;
    case 60: s.holder->transform()->SetLocalScale({3.0f, 4.0f, 3.0f}); break;
    case 70: s.post->GetComponent<CapsuleCollider>()->SetCenter({0.0f, 0.0f, -6.0f}); break;
    case 90: s.trapdoor->GetComponent<BoxCollider>()->SetEnabled(false); break;
    case 100: s.gate->SetActive(false); break;
    case 110: s.lift->GetComponent<BoxCollider>()->SetSize({1.5f, 1.5f, 1.5f}); break;
    case 130: s.trapdoor->GetComponent<BoxCollider>()->SetEnabled(true); break;
    case 140: s.gate->SetActive(true); break;
    case 150: s.lift->GetComponent<BoxCollider>()->SetCenter({0.0f, 0.5f, 0.0f}); break;
    case 170: s.rider->GetComponent<SphereCollider>()->SetRadius(0.6f); break;
    case 190: s.wall->transform()->SetPosition({0.0f, 1.0f, 4.0f}); break;
    case 200: s.holder->transform()->SetLocalScale({1.0f, 1.0f, 1.0f}); break;
    case 210: s.post->GetComponent<CapsuleCollider>()->SetHeight(5.0f); break;
    default: break;
    }
    // Whatever has come to rest is thrown back across the scene now and then.
    if (step % 80 == 79)
        for (Rigidbody* rb : s.bodies)
            if (!rb->isKinematic() && rb->gameObject() != s.rider)
                rb->SetVelocity(rb->velocity() + glm::vec3(0.0f, 3.0f, step % 160 == 79 ? -8.0f : 8.0f));
}

struct Trace {
    std::vector<uint32_t> bits;   // every body's position and velocity after every step
    std::vector<size_t> contacts; // touching pairs after every step
    std::map<std::string, std::vector<std::string>> calls;
    float riderTopBefore = 0.0f, riderTopAfter = 0.0f; // around the lift's growth
};

Trace RunScene(bool dropEveryStep) {
    Trace t;
    Runtime rt;
    PhysicsWorld* world = Physics::World();
    const Scene s = Build();
    for (int step = 0; step < kSteps; ++step) {
        Script(s, step);
        if (dropEveryStep) world->DropShapeCaches();
        rt.Tick(0.02f);
        for (Rigidbody* rb : s.bodies) {
            Put(t.bits, rb->position());
            Put(t.bits, rb->velocity());
        }
        t.contacts.push_back(world->ContactCount());
        if (step == 109) t.riderTopBefore = s.rider->transform()->position().y;
        if (step == 129) t.riderTopAfter = s.rider->transform()->position().y;
    }
    for (GameObject* go : s.all)
        t.calls[go->name()] = go->GetComponent<ContactLog>()->calls;
    return t;
}

} // namespace

TEST(ShapeCache, KeptShapesCollideAsFreshlyBuiltOnesOverAChangingScene) {
    Debug::SetEnabled(false);
    const Trace kept = RunScene(false);
    const Trace fresh = RunScene(true);
    Debug::SetEnabled(true);

    // The scene does exercise the changes: the parked lift's growth lifts its rider, and the
    // moved wall and the gate are met.
    EXPECT_GT(fresh.riderTopAfter, fresh.riderTopBefore + 0.5f);
    EXPECT_FALSE(fresh.calls.at("Wall").empty());
    EXPECT_FALSE(fresh.calls.at("Gate").empty());

    ASSERT_EQ(kept.bits.size(), fresh.bits.size());
    size_t firstDiff = kept.bits.size();
    for (size_t i = 0; i < kept.bits.size() && firstDiff == kept.bits.size(); ++i)
        if (kept.bits[i] != fresh.bits[i]) firstDiff = i;
    const size_t perStep = 6 * 9;
    EXPECT_EQ(firstDiff, kept.bits.size()) << "bodies part at step " << firstDiff / perStep;
    EXPECT_EQ(kept.contacts, fresh.contacts);
    EXPECT_EQ(kept.calls, fresh.calls);
}

// A world that comes to rest keeps everything it built and repeats nothing while it stays
// still; each change below must wake exactly what a world built afresh would see.
namespace {

constexpr int kStillFrames = 220;
constexpr float kStillFrame = 0.06f; // three physics steps a frame
constexpr int kSentryLayer = 10;

// Drops every kept shape before each physics step, for the world built afresh.
class CacheDropper : public Behaviour {
public:
    PhysicsWorld* world = nullptr;
    void FixedUpdate() override { world->DropShapeCaches(); }
};

struct StillScene {
    GameObject* floor = nullptr;
    GameObject* stand = nullptr; // parent of the shelf, raised later
    GameObject* shelf = nullptr; // static, the hover ball touches its top
    GameObject* pad = nullptr;   // static, switched off and on, then destroyed
    GameObject* zone = nullptr;  // static trigger the sentry stands in
    GameObject* sentry = nullptr;
    GameObject* hover = nullptr; // dynamic, no gravity, at rest on the shelf
    GameObject* perch = nullptr; // dynamic, no gravity, at rest on the pad
    GameObject* mat = nullptr;   // static, under the pad: destroyed by the perch ball landing on it
    GameObject* crate = nullptr; // kinematic, parked; sits out while its position is not finite
    std::vector<GameObject*> all;
};

StillScene BuildStill(PhysicsWorld* world) {
    StillScene s;
    auto object = [&s](const std::string& name, const glm::vec3& pos, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition(pos);
        go->AddComponent<ContactLog>();
        s.all.push_back(go);
        return go;
    };
    auto still = [](GameObject* go) {
        Rigidbody* rb = go->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        return rb;
    };
    world->IgnoreLayerCollision(kBallLayer, kSentryLayer, true);
    s.floor = object("Floor", {0.0f, -0.5f, 0.0f});
    s.floor->AddComponent<BoxCollider>(glm::vec3(20.0f, 1.0f, 20.0f));
    s.stand = object("Stand", {-4.0f, 0.0f, 0.0f});
    s.shelf = object("Shelf", {-4.0f, 0.5f, 0.0f}, s.stand->transform());
    s.shelf->AddComponent<BoxCollider>(glm::vec3(2.0f, 1.0f, 2.0f));
    s.pad = object("Pad", {0.0f, 0.25f, 4.0f});
    s.pad->AddComponent<BoxCollider>(glm::vec3(2.0f, 0.5f, 2.0f));
    s.mat = object("Mat", {0.0f, 0.1f, 4.0f});
    s.mat->AddComponent<BoxCollider>(glm::vec3(2.0f, 0.1f, 2.0f));
    s.zone = object("Zone", {4.0f, 1.0f, 0.0f});
    s.zone->AddComponent<BoxCollider>(glm::vec3(3.0f, 2.0f, 3.0f))->SetTrigger(true);

    s.sentry = object("Sentry", {4.0f, 1.0f, 0.0f});
    s.sentry->SetLayer(kSentryLayer);
    s.sentry->AddComponent<CapsuleCollider>(0.4f, 1.8f);
    s.sentry->AddComponent<Rigidbody>()->SetKinematic(true);
    s.hover = object("Hover", {-4.0f, 1.3f, 0.0f});
    s.hover->AddComponent<SphereCollider>(0.3f);
    still(s.hover);
    s.perch = object("Perch", {0.0f, 0.75f, 4.0f});
    s.perch->AddComponent<SphereCollider>(0.25f);
    still(s.perch);
    s.crate = object("Crate", {-8.0f, 0.5f, 0.0f});
    s.crate->AddComponent<BoxCollider>(glm::vec3(1.0f));
    s.crate->AddComponent<Rigidbody>()->SetKinematic(true);
    // Marked in a callback, the mat is out of the world's next step though it goes only when
    // the frame ends, so the ball lands on the floor below it.
    s.perch->GetComponent<ContactLog>()->onEnter = [](const Collision& c) {
        if (c.gameObject->name() == "Mat") Object::Destroy(c.gameObject);
    };
    return s;
}

// One change every few steps, with still spells between them.
void ScriptStill(const StillScene& s, int step) {
    switch (step) {
    case 20: s.zone->SetLayer(kBallLayer); break; // the sentry no longer meets it
    case 35: s.zone->SetLayer(0); break;
    case 50: s.pad->SetActive(false); break;
    case 65: s.pad->SetActive(true); break;
    case 80: s.shelf->GetComponent<BoxCollider>()->SetEnabled(false); break;
    case 95: s.shelf->GetComponent<BoxCollider>()->SetEnabled(true); break;
    case 110: s.stand->transform()->SetPosition({-4.0f, 0.3f, 0.0f}); break; // lifts the hover ball
    case 125: s.shelf->GetComponent<BoxCollider>()->SetSize({2.0f, 2.0f, 2.0f}); break; // and again
    case 140: s.zone->GetComponent<BoxCollider>()->SetTrigger(false); break;
    case 150: s.zone->GetComponent<BoxCollider>()->SetTrigger(true); break;
    case 160: Object::Destroy(s.pad); break;
    case 175: s.sentry->transform()->SetPosition({8.0f, 1.0f, 0.0f}); break;  // out of the zone
    case 190: s.perch->GetComponent<Rigidbody>()->SetUseGravity(true); break; // falls to the floor
    case 200: s.crate->transform()->SetPosition(glm::vec3(std::nanf(""))); break;
    case 205: s.crate->transform()->SetPosition({-8.0f, 0.5f, 0.0f}); break;
    default: break;
    }
}

struct StillTrace {
    std::vector<uint32_t> bits;
    std::vector<size_t> contacts;
    std::map<std::string, std::vector<std::string>> calls;
    float hoverBefore = 0.0f, hoverAfter = 0.0f; // around the shelf's rise and growth
};

StillTrace RunStill(bool dropEveryStep) {
    StillTrace t;
    Runtime rt;
    PhysicsWorld* world = Physics::World();
    const StillScene s = BuildStill(world);
    if (dropEveryStep) GameObject::Create("Dropper")->AddComponent<CacheDropper>()->world = world;
    std::vector<Ref<GameObject>> tracked(s.all.begin(), s.all.end());
    for (int step = 0; step < kStillFrames; ++step) {
        ScriptStill(s, step);
        rt.Tick(kStillFrame);
        for (GameObject* go : {s.sentry, s.hover, s.perch}) {
            Put(t.bits, go->transform()->position());
            Put(t.bits, go->GetComponent<Rigidbody>()->velocity());
        }
        t.contacts.push_back(world->ContactCount());
        if (step == 100) t.hoverBefore = s.hover->transform()->position().y;
        if (step == 135) t.hoverAfter = s.hover->transform()->position().y;
    }
    for (size_t i = 0; i < tracked.size(); ++i)
        if (GameObject* go = tracked[i].Get()) t.calls[go->name()] = go->GetComponent<ContactLog>()->calls;
    return t;
}

} // namespace

TEST(ShapeCache, AStillWorldWakesToEveryChangeAsAFreshlyBuiltOne) {
    Debug::SetEnabled(false);
    const StillTrace kept = RunStill(false);
    const StillTrace fresh = RunStill(true);
    Debug::SetEnabled(true);

    // The changes are felt: the sentry leaves the zone three times (a layer, a trigger flag and
    // a move), the hover ball is lifted, the perch ball falls once its pad has gone, through
    // the mat it destroys, to the floor.
    const std::vector<std::string> sentry = {"tenter:Zone", "texit:Zone",  "tenter:Zone",
                                             "texit:Zone",  "tenter:Zone", "texit:Zone"};
    EXPECT_EQ(fresh.calls.at("Sentry"), sentry);
    EXPECT_GT(fresh.hoverAfter, fresh.hoverBefore + 0.5f);
    EXPECT_GE(std::count(fresh.calls.at("Hover").begin(), fresh.calls.at("Hover").end(), "enter:Shelf"), 2);
    const std::vector<std::string> perch = {"enter:Pad", "enter:Pad", "enter:Mat", "enter:Floor"};
    EXPECT_EQ(fresh.calls.at("Perch"), perch);

    EXPECT_EQ(kept.bits, fresh.bits);
    EXPECT_EQ(kept.contacts, fresh.contacts);
    EXPECT_EQ(kept.calls, fresh.calls);
}
