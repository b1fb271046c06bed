#pragma once
// The fixed-step world: one per runtime, stepped from the engine's physics tick.
//
// A step: bodies integrate (exact for constant gravity, so throws land where ballistics
// says); kinematic bodies move to their targets; dynamic bodies sweep along their motion in
// pieces shorter than half their thinnest collider, so nothing fast skips a thin wall, and
// slide off what they meet; dynamic bodies then push each other apart by mass. Touching pairs
// are compared with the previous step's, and enters and exits go to the behaviours of both
// objects after the step, exits first, each list in collider registration order.
//
// Determinism: no threads, everything iterates in registration order, no container is keyed
// by address.
//
// Kept work: what a step builds from the scenery (its shapes, their sweep order) is kept while
// the counters it depends on stand still (this world's registrations and settings, objects'
// activity, layers and destroy marks, collider fields, the scenery's watched transforms), and a
// step whose every input stands as it did for the previous one, which itself changed nothing
// it read, would only repeat it and is skipped: same positions, velocities and contacts, and
// no calls.
//
// Sections: registration | settings | step | queries
#include "platform/physics/Collision.h"
#include "platform/physics/Shapes.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Subsystem.h"

#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace Engine {

class Behaviour;
class Collider;
class Rigidbody;
class Transform;

class PhysicsWorld final : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void FixedStep(float dt) override { Step(dt); }
    // One step of `dt` seconds, callbacks included. Non-positive or non-finite steps do nothing.
    void Step(float dt);

    // ---- registration (colliders and bodies do this themselves when enabled) ----
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);

    // ---- settings ----
    const glm::vec3& gravity() const { return m_gravity; }
    void SetGravity(const glm::vec3& g);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool LayersCollide(int layerA, int layerB) const;
    bool queriesHitTriggers() const { return m_queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { m_queriesHitTriggers = hit; }
    // Below this closing speed contacts do not bounce, so resting bodies stay put.
    float bounceThreshold = 2.0f;

    // ---- queries ----
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                 uint32_t layerMask, QueryTriggerInteraction triggers) const;
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       uint32_t layerMask, QueryTriggerInteraction triggers) const;

    size_t ColliderCount() const;
    size_t BodyCount() const;
    // Pairs touching or overlapping after the last step.
    size_t ContactCount() const { return m_pairs.size(); }
    uint64_t stepCount() const { return m_stepCount; }

    // Forgets every kept shape, so the next step builds each one afresh as from a new world.
    void DropShapeCaches();

    // The nearest registered body on `go` or above it.
    static Rigidbody* FindBody(const GameObject* go);

private:
    // A static collider's shape, kept while its transform's world pose and its sizes stay as
    // they were.
    struct ShapeCache {
        bool valid = false;
        uint32_t version = 0; // the collider's shape version
        const Transform* transform = nullptr;
        uint64_t worldVersion = 0;
        PhysicsShapes::WorldShape shape;
        PhysicsShapes::Aabb bounds; // of `shape`, kept with it
    };
    struct ColliderSlot {
        Collider* ptr = nullptr; // null: a hole left by Unregister
        Ref<Collider> ref;
        uint32_t id = 0;
        int bodySlot = -1;
        ShapeCache cache;
    };
    struct BodySlot {
        Rigidbody* ptr = nullptr;
        Ref<Rigidbody> ref;
        uint32_t id = 0;
        bool warned = false; // a bad state was logged once
    };
    // Per-step working copies.
    struct ShapeState {
        PhysicsShapes::WorldShape shape;
        Collider* collider = nullptr;
        uint32_t id = 0;
        int body = -1; // index into m_bodyStates, -1 for static
        int layer = 0;
        bool trigger = false;
        PhysicMaterial material;
    };
    // What the broad phase scans, kept apart from the shapes so the scan stays in cache.
    struct Broad {
        PhysicsShapes::Aabb aabb;
        int body = -1;
        bool trigger = false;
    };
    // What a static shape takes afresh from its collider every step.
    struct Look {
        PhysicMaterial material;
        int layer = 0;
        bool trigger = false;
    };
    // A static shape's bounds in sweep order, so the scan reads them in a row.
    struct SweepBox {
        PhysicsShapes::Aabb aabb;
        int shape = 0;
    };
    struct BodyState {
        Rigidbody* rb = nullptr;
        int slot = 0;
        glm::vec3 start{0.0f};
        glm::vec3 offset{0.0f}; // moved so far this step
        glm::vec3 disp{0.0f};   // planned move
        glm::vec3 velocity{0.0f};
        glm::vec3 pushVelocity{0.0f}; // what a kinematic body carries others with
        glm::vec3 posMask{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; // set when the body turns this step
        bool rotated = false;
        bool dynamic = false;
        bool pushed = false;
        float invMass = 0.0f;
        float mass = 0.0f;
        float feature = 0.0f;
        int firstShape = 0, shapeCount = 0; // range in m_bodyShapes
        PhysicsShapes::Aabb aabb;
    };
    struct PairRecord {
        uint64_t key = 0;
        uint32_t idA = 0, idB = 0; // idA < idB
        bool trigger = false;
        Ref<Collider> a, b;
        Ref<Rigidbody> bodyA, bodyB;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};           // toward a
        glm::vec3 relativeVelocity{0.0f}; // a's velocity minus b's, at first touch
        glm::vec3 impulseA{0.0f};
    };
    struct Event {
        PairRecord pair;
        bool enter = false;
    };
    struct Hit {
        int own, other;
        float depth;
        PhysicsShapes::Contact contact; // as found, before anything moved
    };

    // Counters of what a step reads besides the state it takes from its bodies in Prepare.
    struct Versions {
        uint64_t setup = 0;        // this world's registrations, settings and dropped caches
        uint64_t state = 0;        // objects' activity, layers, enabled flags, destroy marks
        uint64_t colliders = 0;    // collider fields, colliders gone
        uint64_t sceneryMoves = 0; // the scenery's watched transforms
        uint64_t bodies = 0;       // body fields and move requests
        uint64_t bodyMoves = 0;    // the bodies' and their colliders' watched transforms
        bool operator==(const Versions&) const = default;
        bool SameScenery(const Versions& o) const {
            return setup == o.setup && state == o.state && colliders == o.colliders &&
                   sceneryMoves == o.sceneryMoves;
        }
    };
    Versions CurrentVersions() const;

    static bool CacheFits(const ShapeCache& cache, const Collider* c, const Transform* t);
    static bool BuildCachedShape(ShapeCache& cache, const Collider* c, PhysicsShapes::WorldShape& out,
                                 bool& reused, int watchGroup);
    static const ShapeState& FreshShape();
    static void FillShape(ShapeState& s, const ColliderSlot& slot, Collider* c, int body);
    void SortStatics();
    void Compact();
    void ResolveAttachments();
    void Prepare(float dt);
    void PrepareScenery();
    void BuildBodyShapes();
    void MoveBody(BodyState& b, const glm::vec3& delta);
    void March(int bodyIndex);
    void GatherCandidates(int bodyIndex, const PhysicsShapes::Aabb& area);
    void ResolveAgainstCandidates(int bodyIndex, glm::vec3& remaining);
    void TestTriggerCandidates(int bodyIndex);
    void SolveBodyPairs();
    void WriteBack();
    glm::vec3 VelocityOf(const ShapeState& s) const;
    void FindEvents();
    void Dispatch();
    void Deliver(const PairRecord& p, bool sideA, bool enter);
    PairRecord& Record(const ShapeState& a, const ShapeState& b, bool trigger,
                       const PhysicsShapes::Contact& c);
    bool ShapesInteract(const ShapeState& a, const ShapeState& b) const;
    bool StillRegistered(const Ref<Collider>& ref, uint32_t id) const;

    std::vector<ColliderSlot> m_colliders;
    std::vector<BodySlot> m_bodies;
    size_t m_colliderHoles = 0, m_bodyHoles = 0;
    bool m_attachDirty = true;
    uint32_t m_nextId = 1;
    uint64_t m_setupVersion = 1;

    // The scenery pass is skipped while the counters it saw stand still, it left every static
    // shape kept, and the same bodies take part.
    bool m_sceneryClean = false;
    Versions m_sceneryVersions;
    std::vector<int> m_lastSlotToState;
    // The last computed step changed nothing it had read; these are the inputs it read.
    bool m_atRest = false;
    Versions m_restVersions;
    float m_restDt = 0.0f, m_restBounce = 0.0f;

    glm::vec3 m_gravity{0.0f, -9.81f, 0.0f};
    std::array<uint32_t, 32> m_ignoreMask{}; // bit b of row a: layers a and b ignore each other
    bool m_queriesHitTriggers = true;
    uint64_t m_stepCount = 0;
    bool m_dispatching = false;

    // The scenery's shapes first (kept between steps), then the bodies' (built every step).
    std::vector<ShapeState> m_shapes;
    std::vector<Broad> m_broad;                          // parallel to m_shapes
    std::vector<int> m_staticShapes, m_movingShapes;     // shape indices this step
    std::vector<int> m_kinematicWalls;                   // the solid shapes of kinematic bodies
    std::vector<size_t> m_staticSlotsNow, m_movingSlots; // collider slots taking part this step
    // Static shapes sorted along one axis, rebuilt only when the scenery changes: entries
    // are positions in m_staticShapes.
    std::vector<uint32_t> m_staticIds, m_staticIdsNow;
    std::vector<int> m_sweepOrder;
    std::vector<float> m_sweepMin, m_sweepMaxSoFar;
    std::vector<SweepBox> m_sweepBoxes;
    std::vector<Look> m_staticLooks; // parallel to m_staticSlotsNow
    int m_sweepAxis = 2;
    std::vector<BodyState> m_bodyStates;
    std::vector<int> m_bodyShapes;
    std::vector<int> m_slotToState;
    std::vector<int> m_candidates;
    std::vector<Hit> m_hits;
    std::vector<PairRecord> m_pairs, m_newPairs;
    std::vector<uint64_t> m_newPairKeys; // parallel to m_newPairs until they are sorted
    std::vector<Event> m_events, m_enters;
    std::vector<Ref<Behaviour>> m_listeners;
};

} // namespace Engine
