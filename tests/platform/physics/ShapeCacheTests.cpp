// Kept shapes never go stale: a small scene in which the scenery and the bodies' colliders
// move, grow, change scale through a parent and come and go, stepped once as it is and once
// with every kept shape dropped before each step, must come out the same to the last bit.
#include "PhysicsKit.h"

#include "platform/runtime/Debug.h"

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
