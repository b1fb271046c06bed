#pragma once
// A small world builder for the physics tests: a runtime, boxes, runners and balls, and a
// behaviour that writes down every contact callback it hears.
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/LayerMask.h"
#include "platform/runtime/Runtime.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

constexpr int kGroundLayer = 8;
constexpr int kBallLayer = 9;

// Every callback as "<kind>:<other object's name>", plus the last collision seen.
class ContactLog : public Engine::Behaviour {
public:
    std::vector<std::string> calls;
    Engine::Collision lastEnter;
    std::function<void(const Engine::Collision&)> onEnter;

    void OnCollisionEnter(const Engine::Collision& c) override {
        calls.push_back("enter:" + c.gameObject->name());
        lastEnter = c;
        if (onEnter) onEnter(c);
    }
    void OnCollisionExit(const Engine::Collision& c) override {
        calls.push_back("exit:" + c.gameObject->name());
    }
    void OnTriggerEnter(Engine::Collider* other) override {
        calls.push_back("tenter:" + other->gameObject()->name());
    }
    void OnTriggerExit(Engine::Collider* other) override {
        calls.push_back("texit:" + other->gameObject()->name());
    }

    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }
};

// Sets the body's forward speed every physics tick, keeping its fall, as a runner does.
class Runner : public Engine::Behaviour {
public:
    float speed = 0.0f;
    void FixedUpdate() override {
        auto* rb = GetComponent<Engine::Rigidbody>();
        const glm::vec3 v = rb->velocity();
        rb->SetVelocity(glm::vec3(0.0f, v.y, speed));
    }
};

struct PhysicsWorldTest : ::testing::Test {
    Engine::Runtime rt;
    Engine::PhysicsWorld* world = Engine::Physics::World();

    PhysicsWorldTest() {
        Engine::LayerMask::SetLayerName(kGroundLayer, "Ground");
        Engine::LayerMask::SetLayerName(kBallLayer, "Ball");
    }

    // Frames of one physics tick each.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Tick(0.02f);
    }

    static Engine::GameObject* Object(const std::string& name, const glm::vec3& pos) {
        auto* go = Engine::GameObject::Create(name);
        go->transform()->SetPosition(pos);
        return go;
    }
    static Engine::GameObject* Box(const std::string& name, const glm::vec3& pos, const glm::vec3& size,
                                   bool trigger = false) {
        auto* go = Object(name, pos);
        go->AddComponent<Engine::BoxCollider>(size)->SetTrigger(trigger);
        go->AddComponent<ContactLog>();
        return go;
    }
    // A track floor along +z made of `pieces` boxes of `length`, top at y = 0.
    static void Floor(int pieces, float length) {
        for (int i = 0; i < pieces; ++i) {
            auto* g =
                Box("Ground" + std::to_string(i),
                    {0.0f, -0.5f, length * (static_cast<float>(i) + 0.5f) - 5.0f}, {8.0f, 1.0f, length});
            g->SetLayer(kGroundLayer);
        }
    }
    static Engine::Rigidbody* Body(Engine::GameObject* go) {
        auto* rb = go->AddComponent<Engine::Rigidbody>();
        if (!go->GetComponent<ContactLog>()) go->AddComponent<ContactLog>();
        return rb;
    }
    // A runner's capsule standing on y = 0.
    static Engine::GameObject* RunnerBody(const glm::vec3& feet, float speed) {
        auto* go = Object("Runner", feet + glm::vec3(0.0f, 1.0f, 0.0f));
        go->AddComponent<Engine::CapsuleCollider>(0.5f, 2.0f);
        Body(go)->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
        go->AddComponent<Runner>()->speed = speed;
        return go;
    }
    static Engine::GameObject* Ball(const std::string& name, const glm::vec3& pos, float radius = 0.25f) {
        auto* go = Object(name, pos);
        go->SetLayer(kBallLayer);
        go->AddComponent<Engine::SphereCollider>(radius);
        Body(go);
        return go;
    }
    static ContactLog& Log(Engine::GameObject* go) { return *go->GetComponent<ContactLog>(); }
};
