// Ray casts against every shape, with layer masks, triggers and ranges.
#include "PhysicsKit.h"

#include <cmath>

using namespace Engine;

namespace {

struct RaycastWorld : PhysicsWorldTest {
    RaycastWorld() {
        Floor(1, 30.0f); // "Ground0", top at y = 0
        Box("Crate", {0.0f, 1.0f, 10.0f}, {1.0f, 1.0f, 1.0f});
        Box("Sensor", {0.0f, 1.0f, 6.0f}, {2.0f, 2.0f, 0.2f}, true);
        Ball("Ball", {0.0f, 1.0f, 14.0f}, 0.5f)->GetComponent<Rigidbody>()->SetKinematic(true);
        GameObject* pole = Object("Pole", {0.0f, 1.0f, 18.0f});
        pole->AddComponent<CapsuleCollider>(0.5f, 2.0f);
        GameObject* turned = Box("Turned", {10.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
        turned->transform()->SetEulerAngles({0.0f, 45.0f, 0.0f});
        // The parent's scale doubles both the child's offset and its box: local y 0.5 becomes
        // world y 1, and the top comes out at y = 2.
        GameObject* big = Object("BigParent", {-10.0f, 0.0f, 0.0f});
        big->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
        GameObject* child = GameObject::Create("Big", big->transform());
        child->transform()->SetLocalPosition({0.0f, 0.5f, 0.0f});
        child->AddComponent<BoxCollider>();
    }
};

struct RayCase {
    const char* name;
    glm::vec3 origin, direction;
    float maxDistance;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    // When this is null, distance and normal are not checked.
    const char* hit; // null: no hit
    float distance;
    glm::vec3 normal;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
class Rays : public RaycastWorld, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Rays, NearestHit) {
    const RayCase& rc = GetParam();
    RaycastHit hit;
    const bool got = Physics::Raycast(rc.origin, rc.direction, hit, rc.maxDistance, rc.mask, rc.triggers);
    // The overload without a RaycastHit must give the same answer.
    EXPECT_EQ(got, Physics::Raycast(rc.origin, rc.direction, rc.maxDistance, rc.mask, rc.triggers));
    if (!rc.hit) {
        EXPECT_FALSE(got) << hit.gameObject()->name();
        return;
    }
    // Stops here on a miss, since the checks below read through hit.
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.gameObject()->name(), rc.hit);
    EXPECT_NEAR(hit.distance, rc.distance, 1e-4f);
    EXPECT_NEAR(glm::length(hit.normal - rc.normal), 0.0f, 1e-4f);
    // Directions need not be unit length, but distances are in world units. The zero direction
    // expects no hit, so it has returned before this division by length.
    const glm::vec3 dir = glm::normalize(rc.direction);
    EXPECT_NEAR(glm::length(hit.point - (rc.origin + dir * rc.distance)), 0.0f, 1e-4f);
    EXPECT_EQ(hit.transform(), hit.gameObject()->transform());
}

const float kInf = Mathf::Infinity;
const uint32_t kAll = LayerMask::kDefaultRaycastLayers;
const uint32_t kGroundOnly = 1u << kGroundLayer;
using Q = QueryTriggerInteraction;
// Keep these above kRays, which copies them: globals in one source file are initialised in order
// of definition.
const glm::vec3 kDown(0, -1, 0), kForward(0, 0, 1), kUp(0, 1, 0), kBack(0, 0, -1);

const RayCase kRays[] = {
    {"down onto the crate", {0, 5, 10}, {0, -2, 0}, kInf, kAll, Q::UseGlobal, "Crate", 3.5f, kUp},
    {"down onto the floor", {0, 5, 3}, kDown, kInf, kAll, Q::UseGlobal, "Ground0", 5.0f, kUp},
    {"mask skips the crate", {0, 5, 10}, kDown, kInf, kGroundOnly, Q::UseGlobal, "Ground0", 5.0f, kUp},
    {"sees the trigger", {0, 1, 0}, kForward, kInf, kAll, Q::Collide, "Sensor", 5.9f, kBack},
    {"global sees triggers", {0, 1, 0}, kForward, kInf, kAll, Q::UseGlobal, "Sensor", 5.9f, kBack},
    {"ignores the trigger", {0, 1, 0}, kForward, kInf, kAll, Q::Ignore, "Crate", 9.5f, kBack},
    {"too short", {0, 1, 0}, kForward, 5.0f, kAll, Q::UseGlobal, nullptr, 0, {}},
    {"starts inside the crate", {0, 1, 10}, kForward, kInf, kAll, Q::UseGlobal, "Ball", 3.5f, kBack},
    {"pole front", {0, 1, 16}, kForward, kInf, kAll, Q::UseGlobal, "Pole", 1.5f, kBack},
    {"pole side", {3, 1.5f, 18}, {-1, 0, 0}, kInf, kAll, Q::UseGlobal, "Pole", 2.5f, {1, 0, 0}},
    {"pole cap", {0, 4, 18}, kDown, kInf, kAll, Q::UseGlobal, "Pole", 2.0f, kUp},
    {"turned box face",
     {10.2f, 1, -5},
     kForward,
     kInf,
     kAll,
     Q::UseGlobal,
     "Turned",
     5.0f - std::sqrt(2.0f) + 0.2f,
     {std::sqrt(0.5f), 0, -std::sqrt(0.5f)}},
    {"scaled box", {-10, 5, 0}, kDown, kInf, kAll, Q::UseGlobal, "Big", 3.0f, kUp},
    {"no direction", {0, 5, 3}, {0, 0, 0}, kInf, kAll, Q::UseGlobal, nullptr, 0, {}},
    {"negative range", {0, 5, 3}, kDown, -1.0f, kAll, Q::UseGlobal, nullptr, 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Scene, Rays, ::testing::ValuesIn(kRays),
                         [](const ::testing::TestParamInfo<RayCase>& p) {
                             std::string n = p.param.name;
                             // Test names may hold only letters, digits and underscores, and must
                             // stay unique after this replacement. The cast keeps negative char
                             // values out of isalnum.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(RaycastWorld, AllHitsNearestFirstWithTheirBodies) {
    const auto hits = Physics::RaycastAll({0.0f, 1.0f, -10.0f}, {0.0f, 0.0f, 1.0f});
    std::vector<std::string> names;
    for (const auto& h : hits)
        names.push_back(h.gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Sensor", "Crate", "Ball", "Pole"}));
    for (size_t i = 1; i < hits.size(); ++i)
        EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    // Guards the indexing below.
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[2].rigidbody, GameObject::Find("Ball")->GetComponent<Rigidbody>());
    // The crate has a collider but no Rigidbody.
    EXPECT_EQ(hits[1].rigidbody, nullptr);

    // Drops Sensor, leaving three; disabling the crate's collider then leaves Ball and Pole.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(Physics::RaycastAll({0.0f, 1.0f, -10.0f}, {0.0f, 0.0f, 1.0f}).size(), 3u);
    GameObject::Find("Crate")->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(Physics::RaycastAll({0.0f, 1.0f, -10.0f}, {0.0f, 0.0f, 1.0f}).size(), 2u)
        << "disabled colliders hide";
}

TEST_F(RaycastWorld, NamedLayersMaskRays) {
    GameObject::Find("Ball")->SetLayer(kBallLayer);
    // Resolves through the layer name registered in the PhysicsWorldTest constructor, not the
    // object's name.
    const uint32_t ballOnly = LayerMask::GetMask({"Ball"});
    EXPECT_EQ(ballOnly, 1u << kBallLayer);
    RaycastHit hit;
    // Sensor and Crate are nearer but outside the mask.
    ASSERT_TRUE(Physics::Raycast({0.0f, 1.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, hit, Mathf::Infinity, ballOnly));
    EXPECT_EQ(hit.gameObject()->name(), "Ball");
    // An empty mask hits nothing.
    EXPECT_FALSE(Physics::Raycast({0.0f, 1.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, Mathf::Infinity, 0u));
}

} // namespace
