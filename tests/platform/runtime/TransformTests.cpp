#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

using namespace Engine;

namespace {
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Transform, WorldFollowsParentTranslationRotationScale) {
    Runtime rt;
    Transform* p = GameObject::Create("P")->transform();
    p->SetPosition({10, 0, 0});
    p->SetEulerAngles({0, 90, 0}); // +z turns to +x
    p->SetLocalScale(glm::vec3(2.0f));
    Transform* c = GameObject::Create("C", p)->transform();
    c->SetLocalPosition({0, 0, 1});
    ExpectNear(c->position(), {12, 0, 0});
    ExpectNear(c->forward(), {1, 0, 0});
    ExpectNear(p->InverseTransformPoint(c->position()), {0, 0, 1});
    c->SetPosition({10, 4, 0});
    ExpectNear(c->localPosition(), {0, 2, 0});
}

TEST(Transform, EulerRoundTripsInEngineOrder) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {350, 10, 200}, {0, 270, 0}, {80, 0, 0}};
    for (const glm::vec3& e : cases) {
        const glm::quat q = Transform::FromEuler(e);
        const glm::quat back = Transform::FromEuler(Transform::ToEuler(q));
        EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
    }
    ExpectNear(Transform::ToEuler(Transform::FromEuler({30, 45, 60})), {30, 45, 60}, 1e-3f);
    // Z first, then X, then Y: rolling then yawing keeps forward on the yaw.
    ExpectNear(Transform::FromEuler({0, 90, 45}) * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST(Transform, ReparentingKeepsWorldPlaceAndRefusesCycles) {
    Runtime rt;
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B", a)->transform();
    Transform* c = GameObject::Create("C", b)->transform();
    a->SetPosition({1, 2, 3});
    c->SetLocalPosition({0, 1, 0});
    const glm::vec3 world = c->position();
    EXPECT_TRUE(c->SetParent(nullptr));
    ExpectNear(c->position(), world);
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_TRUE(c->SetParent(a, false)); // keeps the local values: moves with a
    ExpectNear(c->localPosition(), world);
    ExpectNear(c->position(), world + glm::vec3(1, 2, 3));
    {
        ScopedLogCapture cap;
        EXPECT_FALSE(a->SetParent(b));
        EXPECT_FALSE(a->SetParent(a));
        EXPECT_TRUE(cap.Contains("own child"));
    }
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(a->childCount(), 2);
}

TEST(Transform, ChildrenInOrderFindAndSiblingIndex) {
    Runtime rt;
    Transform* root = GameObject::Create("Root")->transform();
    for (const char* n : {"A", "B", "C"})
        GameObject::Create(n, root);
    GameObject::Create("Deep", root->Find("B"));
    EXPECT_EQ(root->GetChild(1)->gameObject()->name(), "B");
    EXPECT_EQ(root->Find("B/Deep")->gameObject()->name(), "Deep");
    EXPECT_EQ(root->Find("B/Nope"), nullptr);
    EXPECT_EQ(root->GetChild(7), nullptr);
    root->Find("C")->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0)->gameObject()->name(), "C");
    EXPECT_EQ(root->Find("A")->GetSiblingIndex(), 1);
    root->Find("B")->gameObject()->SetActive(false);
    EXPECT_EQ(GameObject::Find("Deep"), nullptr) << "finding by name skips inactive objects";
    EXPECT_NE(root->Find("B/Deep"), nullptr) << "a transform path finds them";
}

TEST(Transform, ReparentUnderInactiveDeactivates) {
    Runtime rt;
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* go = GameObject::Create("Go");
    go->transform()->SetParent(off->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    go->transform()->SetParent(nullptr);
    EXPECT_TRUE(go->activeInHierarchy());
}
