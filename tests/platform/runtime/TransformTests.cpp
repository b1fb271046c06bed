/*
 * Checks how local position, rotation and scale become world values, and how the hierarchy behaves
 * when objects are moved, found or switched off. The local matrix, Euler product and kept-value
 * tests demand exact equality with products worked out through glm; other geometric checks allow a
 * small error. The Fresh helpers walk up the parents on each call and serve as the reference for
 * values a Transform keeps between reads. What is read before a change matters there, because a
 * stale value can only show if one was kept.
 */
#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/RectTransform.h"

#include <cstring>
#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

using namespace Engine;

namespace {
// The default tolerance leaves room for float rounding in the turns; each axis is checked on its
// own so that a failure names it.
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
    // The offset of 1 along z is doubled by the parent's scale, turned to +x and added to 10,
    // which gives 12.
    ExpectNear(c->position(), {12, 0, 0});
    ExpectNear(c->forward(), {1, 0, 0});
    ExpectNear(p->InverseTransformPoint(c->position()), {0, 0, 1});
    c->SetPosition({10, 4, 0});
    // The world offset from the parent is 4 up; halved by the scale of 2 it is 2, and a turn about
    // y leaves it on that axis.
    ExpectNear(c->localPosition(), {0, 2, 0});
}

// The local matrix is translate * rotate * scale entry for entry, to the last bit (the three
// products written out; a zero may only differ in its sign): physics and world positions rest on it.
TEST(Transform, LocalMatrixIsTranslateRotateScaleExactly) {
    Runtime rt;
    // Besides plain values the cases hold a large offset, mirrored axes, very uneven scales and a
    // scale of 0. The zero makes the matrix impossible to invert, so only the forward matrix is
    // compared.
    const struct {
        glm::vec3 position, euler, scale;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1.5f, -2.25f, 1e6f}, {30, 45, 60}, {2, 0.5f, 3}},
        {{-0.1f, 0.2f, -0.3f}, {350, 10, 200}, {-1, 1, -2}},
        {{7, 8, 9}, {0, 270, 0}, {1e-3f, 1e3f, 1}},
        {{3, 0, -4}, {89.9f, 0.1f, 0}, {0, 1, 1}},
    };
    for (const auto& c : cases) {
        Transform* t = GameObject::Create("T")->transform();
        t->SetLocalPosition(c.position);
        t->SetLocalEulerAngles(c.euler);
        t->SetLocalScale(c.scale);
        // Built from the values read back and not from the case, so rounding in the setters, such
        // as Euler angles to a quaternion, is the same on both sides.
        const glm::mat4 want = glm::translate(glm::mat4(1.0f), t->localPosition()) *
                               glm::mat4_cast(t->localRotation()) *
                               glm::scale(glm::mat4(1.0f), t->localScale());
        // These objects have no parent, so the world matrix is the local one.
        const glm::mat4 got = t->localToWorldMatrix();
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                EXPECT_EQ(got[col][row], want[col][row]) << "column " << col << " row " << row;
    }
}

// Euler angles turn about y, then x, then z: the same quaternion, part for part, as the
// product of the three axis turns.
TEST(Transform, EulerIsTheProductOfTheThreeAxisTurns) {
    const glm::vec3 cases[] = {{0, 0, 0},   {30, 45, 60},   {350, 10, 200},         {0, 270, 0},
                               {-90, 0, 0}, {0.1f, 0, 180}, {123.4f, -56.7f, 8.9f}, {720, 90, -45}};
    for (const glm::vec3& e : cases) {
        // Degrees to radians. The comparison below is exact, so even a slightly different constant
        // could change the last bits and fail it.
        const float k = 0.017453292f;
        // With quaternions the rightmost factor acts first, so this applies z, then x, then y to a
        // vector.
        const glm::quat want = glm::angleAxis(e.y * k, glm::vec3(0, 1, 0)) *
                               glm::angleAxis(e.x * k, glm::vec3(1, 0, 0)) *
                               glm::angleAxis(e.z * k, glm::vec3(0, 0, 1));
        const glm::quat got = Transform::FromEuler(e);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(got[i], want[i]) << e.x << " " << e.y << " " << e.z << " part " << i;
    }
}

TEST(Transform, EulerRoundTripsInEngineOrder) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 45, 60}, {350, 10, 200}, {0, 270, 0}, {80, 0, 0}};
    for (const glm::vec3& e : cases) {
        const glm::quat q = Transform::FromEuler(e);
        // The same turn can be written with different angles, so the rotations are compared and
        // not the numbers.
        const glm::quat back = Transform::FromEuler(Transform::ToEuler(q));
        // A quaternion and its negative are the same rotation, hence the absolute value; 1 means
        // they are equal.
        EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
    }
    // With x at 30, far from straight up or down, the angles themselves come back and can be
    // compared.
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
    // By default a move keeps the world place: c was at (1, 3, 3) and its local position becomes
    // that.
    EXPECT_TRUE(c->SetParent(nullptr));
    ExpectNear(c->position(), world);
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_TRUE(c->SetParent(a, false)); // keeps the local values: moves with a
    ExpectNear(c->localPosition(), world);
    // The kept local (1, 3, 3) now counts from a at (1, 2, 3), so c jumps to (2, 5, 6).
    ExpectNear(c->position(), world + glm::vec3(1, 2, 3));
    {
        ScopedLogCapture cap;
        // b hangs under a, so this would close a loop and a walk up the parents would never end.
        // The call returns false and changes nothing.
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
    // An index past the end gives null, as does a path that leads nowhere.
    EXPECT_EQ(root->GetChild(7), nullptr);
    // The order becomes C, A, B, which moves A from index 0 to 1.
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
    // The object was never switched off itself. It is inactive only through its parent, so it
    // comes back as soon as it leaves.
    EXPECT_FALSE(go->activeInHierarchy());
    go->transform()->SetParent(nullptr);
    EXPECT_TRUE(go->activeInHierarchy());
}

namespace {
// The world values the way they are defined, walking up the parents every time.
glm::mat4 FreshMatrix(const Transform* t) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t->localPosition()) *
                            glm::mat4_cast(t->localRotation()) * glm::scale(glm::mat4(1.0f), t->localScale());
    // Multiplies from the root downwards. Float products depend on their grouping, so a kept
    // matrix has to be built in this same order to match bit for bit.
    return t->parent() ? FreshMatrix(t->parent()) * local : local;
}
// Chains the rotations alone, so the parents' scales do not enter.
glm::quat FreshRotation(const Transform* t) {
    return t->parent() ? FreshRotation(t->parent()) * t->localRotation() : t->localRotation();
}
// Sends the local position through the parent's matrix; the transform's own rotation and scale
// play no part. A root's world position is its local one.
glm::vec3 FreshPosition(const Transform* t) {
    return t->parent() ? glm::vec3(FreshMatrix(t->parent()) * glm::vec4(t->localPosition(), 1.0f))
                       : t->localPosition();
}
// Stricter than ==, since it tells 0 from -0. It suits the glm types used here, which hold nothing
// but floats.
bool SameBits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }
} // namespace

// Kept world values must be the very bits a fresh walk gives, whichever way the chain changed,
// including a change at a root whose own values were never read.
TEST(Transform, KeptWorldValuesFollowEveryKindOfChange) {
    Runtime rt;
    Transform* root = GameObject::Create("Root")->transform();
    Transform* mid = GameObject::Create("Mid", root)->transform();
    Transform* leaf = GameObject::Create("Leaf", mid)->transform();
    Transform* other = GameObject::Create("Other")->transform();
    root->SetPosition({1.5f, -2.0f, 3.25f});
    mid->SetLocalEulerAngles({10.0f, 33.0f, -7.0f});
    // An uneven scale between turned transforms makes the order of the products matter, so a wrong
    // order shows in the result.
    mid->SetLocalScale({1.0f, 2.0f, 0.5f});
    leaf->SetLocalPosition({0.3f, 0.7f, -1.1f});
    other->SetEulerAngles({0.0f, 45.0f, 0.0f});

    // The steps build on each other: mid moves under other with its world place kept, then back
    // under root with its local values kept. Changing their order changes what the later ones
    // test.
    const std::function<void()> changes[] = {
        [&] {
            root->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        }, // only the leaf was read so far
        [&] {
            root->Translate({0.0f, 0.0f, 2.0f});
        },
        [&] {
            mid->SetPosition({4.0f, 1.0f, -3.0f});
        },
        [&] {
            mid->Rotate({0.0f, 15.0f, 0.0f});
        },
        [&] { root->SetLocalScale(glm::vec3(3.0f)); },
        [&] { mid->SetParent(other); },
        [&] { mid->SetParent(root, false); },
        [&] {
            leaf->LookAt({5.0f, 5.0f, 5.0f});
        },
    };
    int step = 0;
    // The checks at the end of one step read all the leaf's world values, so from the second step
    // on each of them can be stale when the change comes.
    for (const auto& change : changes) {
        (void)leaf->rotation(); // the first time, the only value read before the change
        change();
        SCOPED_TRACE(step++);
        const glm::vec3 pos = leaf->position();
        const glm::quat rot = leaf->rotation();
        const glm::mat4 m = leaf->localToWorldMatrix();
        const glm::vec3 freshPos = FreshPosition(leaf);
        const glm::quat freshRot = FreshRotation(leaf);
        const glm::mat4 freshM = FreshMatrix(leaf);
        EXPECT_TRUE(SameBits(&pos, &freshPos, sizeof pos));
        EXPECT_TRUE(SameBits(&rot, &freshRot, sizeof rot));
        EXPECT_TRUE(SameBits(&m, &freshM, sizeof m));
        const glm::mat4 inv = leaf->worldToLocalMatrix();
        // Inverts the fresh matrix, so the kept inverse must match that result in every bit and
        // must have followed the change too.
        const glm::mat4 freshInv = glm::inverse(freshM);
        EXPECT_TRUE(SameBits(&inv, &freshInv, sizeof inv));
    }
}

TEST(Transform, WorldVersionMovesWithTheTransformOrAParentOnly) {
    Runtime rt;
    Transform* root = GameObject::Create("Root")->transform();
    Transform* child = GameObject::Create("Child", root)->transform();
    Transform* sibling = GameObject::Create("Sibling", root)->transform();
    (void)child->localToWorldMatrix();
    (void)sibling->localToWorldMatrix();
    // Taken after both matrices were read, so the versions belong to settled values.
    const uint64_t c0 = child->worldVersion(), s0 = sibling->worldVersion();
    child->SetLocalPosition(child->localPosition()); // the same value: no change
    EXPECT_EQ(child->worldVersion(), c0);
    child->SetLocalPosition({1.0f, 0.0f, 0.0f});
    // Only a difference is checked: a version marks that something changed and is not a count of
    // changes.
    EXPECT_NE(child->worldVersion(), c0);
    EXPECT_EQ(sibling->worldVersion(), s0);
    root->SetLocalPosition({0.0f, 1.0f, 0.0f});
    // The root's change reaches the sibling's version although nothing has read the sibling's
    // matrix since.
    EXPECT_NE(sibling->worldVersion(), s0);
}

// A rect transform added later takes the plain one's place; children must not keep values
// computed from the one that went.
TEST(Transform, ReplacedTransformRefreshesItsChildren) {
    Runtime rt;
    GameObject* parent = GameObject::Create("P");
    parent->transform()->SetPosition({2.0f, 0.0f, 0.0f});
    Transform* child = GameObject::Create("C", parent->transform())->transform();
    // This read also makes the child work out a world value from the plain transform. Without it
    // there would be nothing stale for the last check to catch.
    ExpectNear(child->position(), {2.0f, 0.0f, 0.0f});
    Transform* replaced = parent->AddComponent<RectTransform>();
    // The object now answers with the new transform, so a pointer to the old one must not be kept
    // across AddComponent.
    ASSERT_EQ(parent->transform(), replaced);
    replaced->SetPosition({5.0f, 0.0f, 0.0f});
    // The child's local position is zero, so it lands on the parent's new place only if it follows
    // the replacement.
    ExpectNear(child->position(), {5.0f, 0.0f, 0.0f});
}
