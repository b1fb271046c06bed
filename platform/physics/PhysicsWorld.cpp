/*
 * Moves bodies through the scenery and each other once per Step and tells behaviours which
 * contacts began or ended. Prepare copies bodies and colliders into flat arrays; March sweeps each
 * body in short pieces, SolveBodyPairs separates bodies from one another, and WriteBack hands the
 * results to the transforms and rigidbodies. Record notes each touching pair on the way,
 * FindEvents compares the pairs with the last step's, and Dispatch makes the calls. The arrays
 * refer to each other by index, so their order must hold from Prepare to the end of the step.
 * Registration, settings and ray casts work between steps on the slots themselves.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

// Sections: registration | settings | step: preparing | step: moving | step: body pairs |
// step: events | queries

namespace Engine {

using namespace PhysicsShapes;

namespace {
constexpr float kSkin = 0.002f;      // a gap this small still counts as touching, so resting contacts hold
constexpr float kMinFeature = 0.01f; // bounds the number of sweep pieces for needle-thin colliders
// With the smallest feature of 0.01 a piece is 0.005 long, so 64 pieces cover 0.32 units; a longer
// move gets longer pieces, not more of them.
constexpr int kMaxPieces = 64;
// A second round settles bodies that the walls pushed back into each other after the first.
constexpr int kPairIterations = 2;
// Transform watch groups: the scenery's transforms, and those of the bodies and their colliders.
constexpr int kSceneryWatch = 0;
constexpr int kBodyWatch = 1;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsZero(const glm::vec3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }
// Compares bytes, not values: 0 and -0 count as different, which costs at most a needless step,
// and a NaN equals itself, so it does not look like a change on every step.
template <class V> bool SameBits(const V& a, const V& b) { return std::memcmp(&a, &b, sizeof(V)) == 0; }
// The lower id must come first, as Record sees to: ids 7 and 3 then give 3 in the high half and 7
// in the low half whichever way the shapes met, and sorting by key sorts by the lower id first.
uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

// Velocity change that stops `relative` (this minus other) going into the surface, with bounce
// above the threshold and Coulomb friction bounded by the normal change.
glm::vec3 ContactVelocityChange(const glm::vec3& relative, const glm::vec3& n, const PhysicMaterial& a,
                                const PhysicMaterial& b, float bounceThreshold) {
    const float vn = glm::dot(relative, n);
    // The normal points from the other toward this one, so a negative vn means closing in. Parting
    // or resting contacts are left alone; a change here would glue them together.
    if (vn >= 0.0f) return glm::vec3(0.0f);
    float e = std::max(a.bounciness, b.bounciness);
    if (-vn < bounceThreshold) e = 0.0f;
    // With vn = -4 and e = 0.5 this adds 6 along the normal, leaving 2 away from the surface.
    glm::vec3 dv = n * (-(1.0f + e) * vn);
    const float mu = 0.5f * (a.friction + b.friction);
    if (mu > 0.0f) {
        const glm::vec3 vt = relative - n * vn;
        const float len = glm::length(vt);
        // Friction takes at most the whole sliding speed, so it can stop a slide but not reverse
        // it. With mu = 0.2, e = 0.5 and vn = -4 the limit is 1.2: a slide of 3 drops to 1.8, a
        // slide of 1 ends.
        if (len > 1e-9f) dv -= vt * (std::min(len, mu * (1.0f + e) * -vn) / len);
    }
    return dv;
}

// Binary search, so the slots must be sorted by id. They are because ids are handed out in rising
// order, new slots go to the end, emptied ones keep their id, and Compact keeps the order.
template <class Slot> typename std::vector<Slot>::iterator FindSlot(std::vector<Slot>& slots, uint32_t id) {
    auto it =
        std::lower_bound(slots.begin(), slots.end(), id, [](const Slot& s, uint32_t v) { return s.id < v; });
    return (it != slots.end() && it->id == id) ? it : slots.end();
}
} // namespace

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive their world (never in normal use) must not think they are in it.
    for (auto& s : m_colliders)
        if (Collider* c = s.ref.Get()) c->m_worldId = 0;
    for (auto& s : m_bodies)
        if (Rigidbody* rb = s.ref.Get()) rb->m_worldId = 0;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Register(Collider* c) {
    if (!c) {
        Debug::LogWarning("Physics: a null collider can't be registered");
        return;
    }
    // A non-zero id means it is already in a world; a second slot would make it collide twice.
    if (c->m_worldId != 0) return;
    c->m_worldId = m_nextId++;
    // The body index stays -1 until ResolveAttachments fills it in at the next step.
    m_colliders.push_back({c, Ref<Collider>(c), c->m_worldId, -1});
    m_attachDirty = true;
    ++m_setupVersion;
}

void PhysicsWorld::Unregister(Collider* c) {
    if (!c || c->m_worldId == 0) return;
    const uint32_t id = c->m_worldId;
    c->m_worldId = 0;
    auto it = FindSlot(m_colliders, id);
    if (it == m_colliders.end() || it->ptr != c) return;
    // The slot is emptied, not erased, so the indices of the other slots still hold; Compact
    // closes the gap at the next step.
    it->ptr = nullptr;
    it->ref.Reset();
    ++m_colliderHoles;
    m_attachDirty = true;
    ++m_setupVersion;
    // A collider that leaves the world takes its contacts along without exit calls.
    m_pairs.erase(std::remove_if(m_pairs.begin(), m_pairs.end(),
                                 [id](const PairRecord& p) { return p.idA == id || p.idB == id; }),
                  m_pairs.end());
}

void PhysicsWorld::Register(Rigidbody* rb) {
    if (!rb) {
        Debug::LogWarning("Physics: a null body can't be registered");
        return;
    }
    // As with colliders, the id marks membership; FindBody also reads it to pass over bodies that
    // are not in a world.
    if (rb->m_worldId != 0) return;
    rb->m_worldId = m_nextId++;
    m_bodies.push_back({rb, Ref<Rigidbody>(rb), rb->m_worldId, false});
    m_attachDirty = true;
    ++m_setupVersion;
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    if (!rb || rb->m_worldId == 0) return;
    const uint32_t id = rb->m_worldId;
    // From here on FindBody no longer returns this body, even though the colliders' stored slot
    // indices are only worked out again at the next step. Contacts stay in m_pairs, because they
    // belong to the colliders, which remain registered.
    rb->m_worldId = 0;
    auto it = FindSlot(m_bodies, id);
    if (it == m_bodies.end() || it->ptr != rb) return;
    it->ptr = nullptr;
    it->ref.Reset();
    ++m_bodyHoles;
    m_attachDirty = true;
    ++m_setupVersion;
}

// Emptied slots still sit in the vectors until Compact, so they are taken off the count.
size_t PhysicsWorld::ColliderCount() const { return m_colliders.size() - m_colliderHoles; }
size_t PhysicsWorld::BodyCount() const { return m_bodies.size() - m_bodyHoles; }

// Has to run before ResolveAttachments and Prepare: removing a slot shifts those behind it, and
// both store slot indices. Marking the attachments dirty makes every collider look up its body's
// index again.
void PhysicsWorld::Compact() {
    if (m_colliderHoles) {
        m_colliders.erase(std::remove_if(m_colliders.begin(), m_colliders.end(),
                                         [](const ColliderSlot& s) { return s.ptr == nullptr; }),
                          m_colliders.end());
        m_colliderHoles = 0;
        m_attachDirty = true;
    }
    if (m_bodyHoles) {
        m_bodies.erase(std::remove_if(m_bodies.begin(), m_bodies.end(),
                                      [](const BodySlot& s) { return s.ptr == nullptr; }),
                       m_bodies.end());
        m_bodyHoles = 0;
        m_attachDirty = true;
    }
}

// Walks from the object itself up to the root, so the nearest registered body wins. One that is
// not registered is passed over, and its colliders then belong to the next body above, or to the
// scenery.
Rigidbody* PhysicsWorld::FindBody(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parentObject())
        for (const auto& comp : g->components())
            if (auto* rb = ComponentCast<Rigidbody>(comp.get()); rb && rb->m_worldId != 0) return rb;
    return nullptr;
}

void PhysicsWorld::ResolveAttachments() {
    // Reparenting a collider under another body is seen once something registers or leaves.
    for (auto& slot : m_colliders) {
        slot.bodySlot = -1;
        Collider* c = slot.ref.Get();
        if (!c) continue;
        if (Rigidbody* rb = FindBody(c->gameObject())) {
            auto it = FindSlot(m_bodies, rb->m_worldId);
            // An index rather than a pointer, since Prepare maps it on to the body's state through
            // m_slotToState. It holds until the next Compact.
            if (it != m_bodies.end()) slot.bodySlot = static_cast<int>(it - m_bodies.begin());
        }
    }
    m_attachDirty = false;
}

// ---------------------------------------------------------------- settings

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    if (!Finite(g)) {
        Debug::LogWarning("Physics: gravity must be finite; kept as it was");
        return;
    }
    // Setting the same gravity again leaves the version alone, so code that does so every frame
    // does not keep a resting world busy.
    if (!SameBits(g, m_gravity)) ++m_setupVersion;
    m_gravity = g;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Debug::LogError("Physics.IgnoreLayerCollision: layers must be between 0 and 31");
        return;
    }
    // Both rows are written to keep the matrix symmetric: for layers 3 and 8, bit 8 changes in row
    // 3 and bit 3 in row 8. That lets the lookups read one row only, in either order.
    const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
    auto& rowA = m_ignoreMask[static_cast<size_t>(layerA)];
    auto& rowB = m_ignoreMask[static_cast<size_t>(layerB)];
    rowA = ignore ? (rowA | bitB) : (rowA & ~bitB);
    rowB = ignore ? (rowB | bitA) : (rowB & ~bitA);
    ++m_setupVersion;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    // A layer outside 0 to 31 is ignored by nothing, so LayersCollide answers true for it.
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (m_ignoreMask[static_cast<size_t>(layerA)] >> layerB) & 1u;
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    return !GetIgnoreLayerCollision(layerA, layerB);
}

bool PhysicsWorld::ShapesInteract(const ShapeState& a, const ShapeState& b) const {
    // No range check here: the layers in a ShapeState were already forced into 0 to 31, and a
    // shift by anything else would be undefined.
    return !((m_ignoreMask[static_cast<size_t>(a.layer)] >> b.layer) & 1u);
}

// ---------------------------------------------------------------- step: preparing

void PhysicsWorld::Step(float dt) {
    // Negated so that a NaN step is turned away along with zero and negative ones.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    // A nested step would run Deliver again and overwrite m_listeners while the outer call is
    // still walking it.
    if (m_dispatching) {
        Debug::LogWarning("Physics: a step asked for from a contact callback is ignored");
        return;
    }
    ++m_stepCount;
    // Nothing moved or changed since the last step read its inputs, and that step changed none
    // of them: this one would find the same moves (none), the same contacts and no calls.
    if (m_atRest && SameBits(dt, m_restDt) && SameBits(bounceThreshold, m_restBounce) &&
        CurrentVersions() == m_restVersions)
        return;
    m_atRest = true; // until something below changes what it read
    Compact();
    if (m_attachDirty) ResolveAttachments();
    Prepare(dt);
    // Read after Prepare has taken its inputs and before anything is written back. Whatever the
    // moves or the callbacks change later raises a counter past this copy, and the next step runs
    // in full.
    m_restVersions = CurrentVersions();
    m_restDt = dt;
    m_restBounce = bounceThreshold;

    // Record fills both lists together while bodies move, and entry i of one belongs to entry i of
    // the other until FindEvents sorts the pairs.
    m_newPairs.clear();
    m_newPairKeys.clear();
    // Kinematic bodies first, so dynamic ones meet them where they end up.
    for (size_t i = 0; i < m_bodyStates.size(); ++i)
        if (!m_bodyStates[i].dynamic) March(static_cast<int>(i));
    for (size_t i = 0; i < m_bodyStates.size(); ++i)
        if (m_bodyStates[i].dynamic) March(static_cast<int>(i));
    // Only now is every body at the end of its own sweep, so the pair pass compares final places
    // rather than half-finished ones.
    SolveBodyPairs();
    // Written before the events go out, so callbacks see the new positions and velocities.
    WriteBack();
    FindEvents();
    Dispatch();
}

// A resting world looks at these counters, the step length and the bounce threshold, and nothing
// else. Any new input to the step must raise one of them when it changes, or a world at rest will
// miss it.
PhysicsWorld::Versions PhysicsWorld::CurrentVersions() const {
    return {m_setupVersion,       GameObject::StateVersion(),
            Collider::s_changes,  Transform::WatchedChanges(kSceneryWatch),
            Rigidbody::s_changes, Transform::WatchedChanges(kBodyWatch)};
}

void PhysicsWorld::Prepare(float dt) {
    m_bodyStates.clear();
    // The last step's table is kept for comparison: if a body joined in or sat out since then, its
    // colliders changed between moving shapes and scenery, and the scenery pass must run again.
    m_lastSlotToState.swap(m_slotToState);
    m_slotToState.assign(m_bodies.size(), -1);
    for (size_t s = 0; s < m_bodies.size(); ++s) {
        BodySlot& slot = m_bodies[s];
        Rigidbody* rb = slot.ref.Get();
        // A body skipped here keeps -1 in m_slotToState, which is how its colliders come to be
        // treated as scenery.
        if (!rb || rb->IsMarkedForDestroy() || !rb->isActiveAndEnabled() || !rb->transform()) continue;
        Transform* t = rb->transform();
        t->Watch(kBodyWatch);
        // Copied from a fresh one: cheaper than value-initialising in place.
        static const BodyState kFresh{};
        BodyState& b = m_bodyStates.emplace_back(kFresh);
        b.rb = rb;
        b.slot = static_cast<int>(s);
        b.start = t->position();
        // The state was added before the check, so it is taken off again below. The flag lives in
        // the slot, which limits the warning to one per registration.
        if (!Finite(b.start)) {
            if (!slot.warned)
                Debug::LogWarning("Physics: '" + rb->gameObject()->name() +
                                  "' has no finite position; skipped");
            slot.warned = true;
            m_bodyStates.pop_back();
            continue;
        }
        const RigidbodyConstraints c = rb->m_constraints;
        // One for a free axis and zero for a frozen one, so multiplying by the mask removes
        // movement along frozen axes wherever it arises.
        b.posMask = glm::vec3(HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                              HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                              HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f);
        b.dynamic = !rb->m_isKinematic;
        if (b.dynamic) {
            glm::vec3 v = rb->m_velocity;
            // A NaN or infinite velocity counts as standing still; otherwise it would spread to
            // the position and to every body touched.
            if (!Finite(v)) v = glm::vec3(0.0f);
            // From rest under -9.81 with dt = 0.02, the move below is 0.5 * -9.81 * 0.0004 =
            // -0.00196 and the new velocity -0.1962.
            const glm::vec3 a = rb->m_acceleration + (rb->m_useGravity ? m_gravity : glm::vec3(0.0f));
            // Exact for constant acceleration: a throw follows its parabola step by step.
            b.disp = (v * dt + a * (0.5f * dt * dt)) * b.posMask;
            v += a * dt;
            // Dividing keeps the factor between 0 and 1 however large the drag: drag 50 at dt 0.1
            // leaves a sixth of the speed, where 1 - drag * dt would give -4 and throw the body
            // backwards. The displacement above was taken from the speed before drag.
            if (rb->m_drag > 0.0f) v *= 1.0f / (1.0f + rb->m_drag * dt);
            b.velocity = v * b.posMask;
            // Joins the swept displacement, so walls still stop a requested move, and it leaves no
            // velocity behind.
            if (rb->m_hasMovePosition) b.disp += rb->m_movePosition - b.start;
            b.pushVelocity = b.velocity;
            b.mass = rb->m_mass;
            b.invMass = 1.0f / rb->m_mass;

            const glm::vec3 rotMask(HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                                    HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                                    HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f);
            glm::vec3 w = Finite(rb->m_angularVelocity) ? rb->m_angularVelocity * rotMask : glm::vec3(0.0f);
            if (rb->m_angularDrag > 0.0f) w *= 1.0f / (1.0f + rb->m_angularDrag * dt);
            // A spin that drag is still slowing changes at each step, so the next one may not be
            // skipped.
            if (!SameBits(w, rb->m_angularVelocity)) m_atRest = false;
            rb->m_angularVelocity = w;
            if (!IsZero(w)) {
                // The angular velocity as a pure quaternion; multiplied from the left it turns
                // about world axes. The sum below is one Euler step, which stretches the
                // quaternion a little, hence the normalize.
                const glm::quat spin(0.0f, w.x, w.y, w.z);
                const glm::quat r = t->rotation();
                b.rotation = glm::normalize(r + (spin * r) * (0.5f * dt));
                b.rotated = true;
            }
        } else {
            // A kinematic body moves by position requests alone; its stored velocity does not
            // carry it.
            if (rb->m_hasMovePosition) b.disp = rb->m_movePosition - b.start;
            b.velocity = rb->m_velocity;
            // What it pushes with is the speed it really moves at this step: 0.1 units in 0.02
            // seconds count as 5 units per second.
            b.pushVelocity = b.disp / dt;
        }
        // Comes after the spin, so an explicit rotation request replaces the integrated one.
        if (rb->m_hasMoveRotation) {
            b.rotation = rb->m_moveRotation;
            b.rotated = true;
        }
        // A position request with NaN or infinity in it ends up here and is dropped; the body
        // stays put.
        if (!Finite(b.disp)) {
            b.disp = glm::vec3(0.0f);
            b.pushVelocity = glm::vec3(0.0f);
        }
        // Requests and acceleration last for one step and are cleared below. The next step reads
        // different inputs for that reason alone, so it may not be skipped.
        if (!SameBits(rb->m_acceleration, glm::vec3(0.0f)) || rb->m_hasMovePosition || rb->m_hasMoveRotation)
            m_atRest = false; // a request taken up
        rb->m_acceleration = glm::vec3(0.0f);
        rb->m_hasMovePosition = false;
        rb->m_hasMoveRotation = false;
        m_slotToState[s] = static_cast<int>(m_bodyStates.size() - 1);
    }

    // The scenery's shapes come first in m_shapes and stay there from step to step: they are
    // built again, and sorted again, only when one of them moved or changed, or came or went.
    // Colliders of bodies that sit this step out count as scenery, built every step. While
    // none of what the last pass read can have changed, the pass itself is skipped.
    const Versions seen = CurrentVersions();
    if (m_sceneryClean && seen.SameScenery(m_sceneryVersions) && m_slotToState == m_lastSlotToState) {
        // Cuts off the body shapes that the last step put behind the scenery; the scenery keeps
        // its indices, on which the sorted sweep relies.
        m_shapes.resize(m_staticShapes.size());
        m_broad.resize(m_staticShapes.size());
    } else {
        PrepareScenery();
        m_sceneryVersions = seen;
    }

    // A body's shapes are kept too: one that did not move since the last step (a parked car,
    // a pickup) is not built again.
    m_movingShapes.clear();
    m_kinematicWalls.clear();
    // May be the list from an earlier step, if the scenery pass was skipped; the slot numbers
    // still hold, since any registration or compaction in between would have forced that pass.
    for (size_t k : m_movingSlots) {
        ColliderSlot& slot = m_colliders[k];
        Collider* c = slot.ref.Get();
        ShapeState& st = m_shapes.emplace_back(FreshShape());
        bool reused = false;
        // On failure the shape just added is taken off again, so that m_shapes and m_broad keep
        // matching indices.
        if (!BuildCachedShape(slot.cache, c, st.shape, reused, kBodyWatch)) {
            m_shapes.pop_back();
            continue;
        }
        FillShape(st, slot, c, m_slotToState[static_cast<size_t>(slot.bodySlot)]);
        m_broad.push_back({slot.cache.bounds, st.body, st.trigger});
        const int index = static_cast<int>(m_shapes.size()) - 1;
        m_movingShapes.push_back(index);
        // Solid shapes of kinematic bodies act as walls to dynamic ones, so GatherCandidates
        // offers them beside the scenery.
        if (!st.trigger && !m_bodyStates[static_cast<size_t>(st.body)].dynamic)
            m_kinematicWalls.push_back(index);
    }
    BuildBodyShapes();
}

void PhysicsWorld::PrepareScenery() {
    // Works in two parts: sort the colliders into moving and static ones while noting how the
    // static ones look, then either refresh the kept scenery in place or build and sort it afresh.
    m_staticSlotsNow.clear();
    m_staticIdsNow.clear();
    m_staticLooks.clear();
    m_movingSlots.clear();
    bool staticsKept = true;
    bool allCached = true; // every static shape comes from a kept one, none from a body sitting out
    for (size_t k = 0; k < m_colliders.size(); ++k) {
        ColliderSlot& slot = m_colliders[k];
        Collider* c = slot.ref.Get();
        if (!c || c->IsMarkedForDestroy() || !c->isActiveAndEnabled()) continue;
        GameObject* go = c->gameObject();
        if (!go || go->IsMarkedForDestroy()) continue;
        const int body = slot.bodySlot >= 0 ? m_slotToState[static_cast<size_t>(slot.bodySlot)] : -1;
        if (body >= 0) {
            m_movingSlots.push_back(k);
            continue;
        }
        // Shapes of a body that sits out are built without a cache, so no counter vouches for them
        // and the pass has to run again at each step.
        allCached = allCached && slot.bodySlot < 0;
        // A shape kept since its collider belonged to a body is watched as scenery from now on.
        if (slot.bodySlot < 0) go->transform()->Watch(kSceneryWatch);
        // One shape out of date is enough to rebuild the list, though colliders whose cache still
        // fits are then copied rather than built.
        staticsKept = staticsKept && slot.bodySlot < 0 && CacheFits(slot.cache, c, go->transform());
        m_staticSlotsNow.push_back(k);
        m_staticIdsNow.push_back(slot.id);
        // Layers, trigger flags and materials change without notice: read while at hand.
        const int layer = go->layer();
        m_staticLooks.push_back({c->m_material, ValidLayer(layer) ? layer : 0, c->m_isTrigger});
    }
    // The ids must match in number and order as well: entry i of the looks is written to shape i,
    // and a collider that came or went would shift them all.
    if (staticsKept && m_staticIdsNow == m_staticIds) {
        m_shapes.resize(m_staticShapes.size());
        m_broad.resize(m_staticShapes.size());
        for (size_t i = 0; i < m_staticSlotsNow.size(); ++i) {
            ShapeState& st = m_shapes[i];
            const Look& look = m_staticLooks[i];
            st.layer = look.layer;
            st.trigger = look.trigger;
            st.material = look.material;
            m_broad[i].trigger = st.trigger;
        }
    } else {
        m_shapes.clear();
        m_broad.clear();
        m_staticShapes.clear();
        // Collected again because a collider that yields no shape drops out. Its id is then
        // missing from m_staticIds, the lists differ at the next pass, and it is tried again.
        m_staticIdsNow.clear();
        for (size_t k : m_staticSlotsNow) {
            ColliderSlot& slot = m_colliders[k];
            Collider* c = slot.ref.Get();
            ShapeState& st = m_shapes.emplace_back(FreshShape());
            bool reused = false;
            const bool built = slot.bodySlot < 0
                                   ? BuildCachedShape(slot.cache, c, st.shape, reused, kSceneryWatch)
                                   : c->BuildShape(st.shape);
            if (!built) {
                m_shapes.pop_back();
                allCached = false;
                continue;
            }
            FillShape(st, slot, c, -1);
            m_broad.push_back({reused ? slot.cache.bounds : st.shape.Bounds(), -1, st.trigger});
            m_staticShapes.push_back(static_cast<int>(m_shapes.size()) - 1);
            m_staticIdsNow.push_back(slot.id);
        }
        SortStatics();
    }
    // False sends the next step through here again, even if no counter moved.
    m_sceneryClean = allCached;
}

const PhysicsWorld::ShapeState& PhysicsWorld::FreshShape() {
    // Copied from: cheaper than value-initialising each one in place.
    static const ShapeState fresh{};
    return fresh;
}

void PhysicsWorld::FillShape(ShapeState& s, const ColliderSlot& slot, Collider* c, int body) {
    const int layer = c->gameObject()->layer();
    s.collider = c;
    s.id = slot.id;
    s.body = body;
    // An object's layer outside 0 to 31 counts as layer 0, so that ShapesInteract can shift by it
    // unchecked.
    s.layer = ValidLayer(layer) ? layer : 0;
    s.trigger = c->m_isTrigger;
    s.material = c->m_material;
}

void PhysicsWorld::SortStatics() {
    // Remembered as the ids this order was built for; PrepareScenery compares against them to
    // decide whether it still stands.
    m_staticIds = m_staticIdsNow;
    // Sweep along the axis the scenery spreads over most (a track: its length).
    glm::vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
    for (int i : m_staticShapes) {
        const Aabb& b = m_broad[static_cast<size_t>(i)].aabb;
        lo = glm::min(lo, b.min);
        hi = glm::max(hi, b.max);
    }
    const glm::vec3 spread = hi - lo;
    // A wide spread lets the sweep rule out the most boxes. Ties go to z, then x. Without scenery
    // all three spreads are equal and z is picked over empty arrays.
    m_sweepAxis = spread.z >= spread.x && spread.z >= spread.y ? 2 : (spread.x >= spread.y ? 0 : 1);
    const auto count = m_staticShapes.size();
    m_sweepOrder.resize(count);
    for (size_t k = 0; k < count; ++k)
        m_sweepOrder[k] = static_cast<int>(k);
    auto minOf = [this](int k) {
        return m_broad[static_cast<size_t>(m_staticShapes[static_cast<size_t>(k)])].aabb.min[m_sweepAxis];
    };
    // Stable, so boxes that begin at the same place stay in registration order and the results
    // repeat from run to run.
    std::stable_sort(m_sweepOrder.begin(), m_sweepOrder.end(),
                     [&](int a, int b) { return minOf(a) < minOf(b); });
    m_sweepMin.resize(count);
    m_sweepMaxSoFar.resize(count);
    m_sweepBoxes.resize(count);
    // The largest far end among all boxes up to this one. Far ends alone need not rise in the
    // sorted order, as a long box may come before short ones, but their running maximum does, and
    // GatherCandidates needs that for its binary search.
    float reach = -std::numeric_limits<float>::infinity();
    for (size_t r = 0; r < count; ++r) {
        const int shape = m_staticShapes[static_cast<size_t>(m_sweepOrder[r])];
        const Aabb& b = m_broad[static_cast<size_t>(shape)].aabb;
        // The box is copied beside its shape index, so that a query runs over one block of memory
        // in sweep order.
        m_sweepBoxes[r] = {b, shape};
        m_sweepMin[r] = b.min[m_sweepAxis];
        reach = std::max(reach, b.max[m_sweepAxis]);
        m_sweepMaxSoFar[r] = reach;
    }
}

void PhysicsWorld::DropShapeCaches() {
    for (ColliderSlot& slot : m_colliders)
        slot.cache.valid = false;
    m_staticIds.clear(); // the scenery is built and sorted again
    // Without a new version a world at rest would skip its next step and rebuild nothing.
    ++m_setupVersion;
}

// The kept transform pointer is compared with the collider's present one before it is followed, as
// the old one may be gone by now. Layer, trigger flag and material are not part of the check; they
// are read separately.
bool PhysicsWorld::CacheFits(const ShapeCache& cache, const Collider* c, const Transform* t) {
    // Nothing about the collider's world pose or size changed since the shape was built.
    return cache.valid && cache.version == c->m_shapeVersion && cache.transform == t &&
           cache.worldVersion == cache.transform->worldVersion();
}

bool PhysicsWorld::BuildCachedShape(ShapeCache& cache, const Collider* c, WorldShape& out, bool& reused,
                                    int watchGroup) {
    if (CacheFits(cache, c, c->transform())) {
        // A copy, because MoveBody shifts the step's shape, while the cache must stay at the pose
        // it was built for.
        out = cache.shape;
        reused = true;
        return true;
    }
    // Cleared first, so that a failed build does not leave the old shape marked as good.
    cache.valid = false;
    if (!c->BuildShape(out)) return false;
    cache.transform = c->transform();
    // From now on a move of this transform counts in the group given, which is what wakes a
    // resting world.
    cache.transform->Watch(watchGroup);
    cache.worldVersion = cache.transform->worldVersion();
    cache.version = c->m_shapeVersion;
    cache.shape = out;
    cache.bounds = out.Bounds();
    cache.valid = true;
    return true;
}

void PhysicsWorld::BuildBodyShapes() {
    for (auto& b : m_bodyStates) {
        // Lays the shapes out by body in one array: count each body's shapes, turn the counts into
        // start places, then fill. With 2, 0 and 3 shapes the bodies start at 0, 2 and 2.
        b.shapeCount = 0;
        b.feature = 0.0f;
    }
    // Only the shapes built for bodies this step belong to one, in m_shapes order.
    for (int i : m_movingShapes)
        ++m_bodyStates[static_cast<size_t>(m_shapes[static_cast<size_t>(i)].body)].shapeCount;
    int next = 0;
    for (auto& b : m_bodyStates) {
        b.firstShape = next;
        next += b.shapeCount;
        // Starts again from zero as the fill position; the last loop brings it back to the full
        // count.
        b.shapeCount = 0;
    }
    m_bodyShapes.assign(static_cast<size_t>(next), 0);
    for (int index : m_movingShapes) {
        const auto i = static_cast<size_t>(index);
        const ShapeState& s = m_shapes[i];
        BodyState& b = m_bodyStates[static_cast<size_t>(s.body)];
        m_bodyShapes[static_cast<size_t>(b.firstShape + b.shapeCount)] = static_cast<int>(i);
        if (b.shapeCount == 0) {
            b.aabb = m_broad[i].aabb;
            b.feature = s.shape.Feature();
        } else {
            b.aabb.Merge(m_broad[i].aabb);
            // The thinnest shape decides how short the pieces of the sweep must be.
            b.feature = std::min(b.feature, s.shape.Feature());
        }
        ++b.shapeCount;
    }
    // Also gives bodies without shapes, or with ones of no size, a value March could divide by.
    for (auto& b : m_bodyStates)
        b.feature = std::max(b.feature, kMinFeature);
}

// ---------------------------------------------------------------- step: moving

void PhysicsWorld::MoveBody(BodyState& b, const glm::vec3& delta) {
    // Body box, shapes and their boxes all move together, so later tests in the same step see the
    // body where it now is. The transform waits for WriteBack, which adds the gathered offset to
    // the start.
    if (IsZero(delta)) return;
    b.offset += delta;
    b.aabb.Translate(delta);
    for (int k = 0; k < b.shapeCount; ++k) {
        const auto i = static_cast<size_t>(m_bodyShapes[static_cast<size_t>(b.firstShape + k)]);
        m_shapes[i].shape.Translate(delta);
        m_broad[i].aabb.Translate(delta);
    }
}

glm::vec3 PhysicsWorld::VelocityOf(const ShapeState& s) const {
    if (s.body < 0) return glm::vec3(0.0f);
    const BodyState& b = m_bodyStates[static_cast<size_t>(s.body)];
    // A kinematic body's own velocity may say nothing about how it moves, so the speed of its
    // actual move is used.
    return b.dynamic ? b.velocity : b.pushVelocity;
}

void PhysicsWorld::GatherCandidates(int bodyIndex, const Aabb& area) {
    const BodyState& b = m_bodyStates[static_cast<size_t>(bodyIndex)];
    // The list is shared between all bodies and holds for the latest call only.
    m_candidates.clear();
    // Scenery: only the run of the sorted sweep that can reach the area.
    const float lo = area.min[m_sweepAxis] - kSkin, hi = area.max[m_sweepAxis] + kSkin;
    // Boxes from `end` on begin past the area, and those before `begin` all finish short of it.
    // With boxes 0-1, 2-3 and 4-5 and an area of 2.5-3.5, the near ends rule out the third and the
    // running maxima 1, 3, 5 rule out the first, leaving one to test.
    const auto end = std::upper_bound(m_sweepMin.begin(), m_sweepMin.end(), hi) - m_sweepMin.begin();
    const auto begin = std::lower_bound(m_sweepMaxSoFar.begin(), m_sweepMaxSoFar.begin() + end, lo) -
                       m_sweepMaxSoFar.begin();
    for (auto r = begin; r < end; ++r) {
        const SweepBox& box = m_sweepBoxes[static_cast<size_t>(r)];
        if (box.aabb.Overlaps(area, kSkin)) m_candidates.push_back(box.shape);
    }
    // Moving bodies meet in the pair pass, except kinematic walls a dynamic body sweeps into.
    if (!b.dynamic) return;
    for (int i : m_kinematicWalls) {
        const Broad& o = m_broad[static_cast<size_t>(i)];
        if (o.body == bodyIndex) continue;
        if (o.aabb.Overlaps(area, kSkin)) m_candidates.push_back(i);
    }
}

void PhysicsWorld::March(int bodyIndex) {
    BodyState& b = m_bodyStates[static_cast<size_t>(bodyIndex)];
    if (b.shapeCount == 0) {
        // With no shapes there is nothing to hit, so the whole displacement is taken at once.
        b.offset += b.disp;
        return;
    }
    // The box around start and end covers the whole straight path, so one gathering serves every
    // piece of it.
    Aabb area = b.aabb;
    Aabb end = area;
    end.Translate(b.disp);
    area.Merge(end);
    GatherCandidates(bodyIndex, area);
    if (m_candidates.empty()) {
        MoveBody(b, b.disp);
        return;
    }
    const float length = glm::length(b.disp);
    // Each piece is at most half the thinnest feature, so a body does not jump over a wall between
    // two tests: a move of 2 with a feature of 0.5 gives 8 pieces of 0.25. No movement gives 0
    // pieces, raised to 1 so that a resting body still finds its contacts.
    const int pieces = std::clamp(static_cast<int>(std::ceil(length / (0.5f * b.feature))), 1, kMaxPieces);
    // Trigger overlaps need a trigger on one side and scenery on the other; without one the
    // test would find nothing on any piece.
    bool triggers = false;
    for (int k = 0; k < b.shapeCount && !triggers; ++k)
        triggers = m_shapes[static_cast<size_t>(m_bodyShapes[static_cast<size_t>(b.firstShape + k)])].trigger;
    for (size_t k = 0; k < m_candidates.size() && !triggers; ++k) {
        const ShapeState& so = m_shapes[static_cast<size_t>(m_candidates[k])];
        triggers = so.trigger && so.body < 0;
    }
    glm::vec3 remaining = b.disp;
    for (int k = pieces; k > 0; --k) {
        // Divided anew for each piece, because a contact may have taken away part of what
        // remained. The last piece, k = 1, takes all that is left.
        const glm::vec3 delta = remaining / static_cast<float>(k);
        remaining -= delta;
        MoveBody(b, delta);
        // Kinematic bodies are not pushed back, so for them the pieces serve triggers alone.
        if (b.dynamic) ResolveAgainstCandidates(bodyIndex, remaining);
        if (triggers) TestTriggerCandidates(bodyIndex);
    }
}

void PhysicsWorld::ResolveAgainstCandidates(int bodyIndex, glm::vec3& remaining) {
    BodyState& b = m_bodyStates[static_cast<size_t>(bodyIndex)];
    m_hits.clear();
    for (int k = 0; k < b.shapeCount; ++k) {
        const int own = m_bodyShapes[static_cast<size_t>(b.firstShape + k)];
        const ShapeState& sa = m_shapes[static_cast<size_t>(own)];
        // Triggers stop nothing; their overlaps are found by TestTriggerCandidates.
        if (sa.trigger) continue;
        for (int other : m_candidates) {
            const ShapeState& so = m_shapes[static_cast<size_t>(other)];
            if (so.trigger || !ShapesInteract(sa, so) ||
                !m_broad[static_cast<size_t>(own)].aabb.Overlaps(m_broad[static_cast<size_t>(other)].aabb,
                                                                 kSkin))
                continue;
            const Contact c = Collide(sa.shape, so.shape);
            // Depth is negative across a gap, so a gap below the skin is still a hit. A body at
            // rest on the floor would otherwise lose its contact and regain it from step to step.
            if (c.depth > -kSkin) m_hits.push_back({own, other, c.depth, c});
        }
    }
    if (m_hits.empty()) return;
    // Deepest first: on a floor of several boxes the one underneath settles the body, and the
    // seam's edge then no longer reaches it. Equal depths keep their order. There are seldom
    // more than a few hits, and an insertion sort needs no buffer.
    for (size_t i = 1; i < m_hits.size(); ++i) {
        const Hit h = m_hits[i];
        size_t j = i;
        for (; j > 0 && h.depth > m_hits[j - 1].depth; --j)
            m_hits[j] = m_hits[j - 1];
        m_hits[j] = h;
    }
    // Until the body first moves, the contacts found above still hold as they are.
    bool moved = false;
    for (const Hit& h : m_hits) {
        const ShapeState& sa = m_shapes[static_cast<size_t>(h.own)];
        const ShapeState& so = m_shapes[static_cast<size_t>(h.other)];
        // After a push the first depths are out of date: a neighbouring floor box may no longer
        // reach the body, and using its old contact would push the body twice.
        const Contact c = moved ? Collide(sa.shape, so.shape) : h.contact;
        if (c.depth <= -kSkin) continue;
        // The reference points into m_newPairs and holds only until the next call of Record, which
        // may move the vector.
        PairRecord& rec = Record(sa, so, false, c);
        // Touching without overlap is recorded but neither pushes nor changes the velocity.
        if (c.depth <= 0.0f) continue;
        // The body takes the whole push: its opponent is scenery or kinematic and does not give
        // way. Along frozen axes it stays put.
        MoveBody(b, c.normal * c.depth * b.posMask);
        moved = true;
        const glm::vec3 dv = ContactVelocityChange(b.velocity - VelocityOf(so), c.normal, sa.material,
                                                   so.material, bounceThreshold) *
                             b.posMask;
        b.velocity += dv;
        // The record keeps the impulse as side A, the lower id, feels it, so it is negated when
        // this body is side B. Contacts on several pieces add up.
        rec.impulseA += (rec.idA == sa.id ? dv : -dv) * b.mass;
        const float into = glm::dot(remaining, c.normal);
        // Takes out the part of the path that still leads into the surface and keeps the rest as a
        // slide: remaining (1, -1, 0) on a floor with normal (0, 1, 0) becomes (1, 0, 0).
        if (into < 0.0f) remaining -= c.normal * into;
    }
}

void PhysicsWorld::TestTriggerCandidates(int bodyIndex) {
    const BodyState& b = m_bodyStates[static_cast<size_t>(bodyIndex)];
    for (int k = 0; k < b.shapeCount; ++k) {
        const auto own = static_cast<size_t>(m_bodyShapes[static_cast<size_t>(b.firstShape + k)]);
        const ShapeState& sa = m_shapes[own];
        for (int other : m_candidates) {
            const ShapeState& so = m_shapes[static_cast<size_t>(other)];
            // Only pairs with the scenery are handled here; a trigger on another body is left to
            // SolveBodyPairs, which sees both bodies after their moves.
            if (so.body >= 0 || !(sa.trigger || so.trigger) || !ShapesInteract(sa, so)) continue;
            if (!m_broad[own].aabb.Overlaps(m_broad[static_cast<size_t>(other)].aabb, 0.0f)) continue;
            const Contact c = Collide(sa.shape, so.shape);
            // Triggers need a real overlap, with no skin allowed. As the test runs after each
            // piece, a fast body that passes right through a thin trigger is noted as well.
            if (c.depth > 0.0f) Record(sa, so, true, c);
        }
    }
}

// ---------------------------------------------------------------- step: body pairs

void PhysicsWorld::SolveBodyPairs() {
    const size_t n = m_bodyStates.size();
    // Goes over each pair of bodies once per round and stops early when a round pushed nothing.
    for (int iter = 0; iter < kPairIterations; ++iter) {
        bool pushedAny = false;
        for (size_t i = 0; i < n; ++i) {
            BodyState& A = m_bodyStates[i];
            if (A.shapeCount == 0) continue;
            for (size_t j = i + 1; j < n; ++j) {
                BodyState& B = m_bodyStates[j];
                if (B.shapeCount == 0) continue;
                const bool solid = A.dynamic || B.dynamic;
                // Two kinematic bodies do not push each other; they are looked at in the first
                // round for their triggers and then left.
                if (iter > 0 && !solid) continue;
                if (!A.aabb.Overlaps(B.aabb, kSkin)) continue;
                for (int ka = 0; ka < A.shapeCount; ++ka) {
                    for (int kb = 0; kb < B.shapeCount; ++kb) {
                        const auto ia =
                            static_cast<size_t>(m_bodyShapes[static_cast<size_t>(A.firstShape + ka)]);
                        const auto ib =
                            static_cast<size_t>(m_bodyShapes[static_cast<size_t>(B.firstShape + kb)]);
                        const ShapeState& sa = m_shapes[ia];
                        const ShapeState& sb = m_shapes[ib];
                        if (!ShapesInteract(sa, sb) || !m_broad[ia].aabb.Overlaps(m_broad[ib].aabb, kSkin))
                            continue;
                        if (sa.trigger || sb.trigger) {
                            // Trigger overlaps are noted in the first round, before any later push
                            // can part the two.
                            if (iter > 0) continue;
                            const Contact c = Collide(sa.shape, sb.shape);
                            if (c.depth > 0.0f) Record(sa, sb, true, c);
                            continue;
                        }
                        if (!solid) continue;
                        const Contact c = Collide(sa.shape, sb.shape);
                        if (c.depth <= -kSkin) continue;
                        PairRecord& rec = Record(sa, sb, false, c);
                        if (c.depth <= 0.0f) continue;
                        const float wA = A.dynamic ? A.invMass : 0.0f;
                        const float wB = B.dynamic ? B.invMass : 0.0f;
                        // Above zero, because two solid shapes get this far only if at least one
                        // body is dynamic, so the divisions below hold.
                        const float w = wA + wB;
                        // Each body gives way in proportion to its inverse mass: with masses 1 and
                        // 3 the light one takes three quarters of the depth and the heavy one a
                        // quarter. A kinematic body has weight 0 here and stays.
                        MoveBody(A, c.normal * (c.depth * wA / w) * A.posMask);
                        MoveBody(B, -c.normal * (c.depth * wB / w) * B.posMask);
                        const glm::vec3 vA = A.dynamic ? A.velocity : A.pushVelocity;
                        const glm::vec3 vB = B.dynamic ? B.velocity : B.pushVelocity;
                        const float vn = glm::dot(vA - vB, c.normal);
                        if (vn < 0.0f) {
                            float e = std::max(sa.material.bounciness, sb.material.bounciness);
                            if (-vn < bounceThreshold) e = 0.0f;
                            // The impulse along the normal, shared by inverse mass: two bodies of
                            // mass 1 closing at 4 without bounce give w = 2 and jn = 2, so each
                            // changes by 2 and the closing speed is gone. Friction plays no part
                            // between bodies here.
                            const float jn = -(1.0f + e) * vn / w;
                            const glm::vec3 dvA = c.normal * (jn * wA) * A.posMask;
                            const glm::vec3 dvB = -c.normal * (jn * wB) * B.posMask;
                            if (A.dynamic) A.velocity += dvA;
                            if (B.dynamic) B.velocity += dvB;
                            rec.impulseA += rec.idA == sa.id ? dvA * A.mass : dvB * B.mass;
                        }
                        // Marks the dynamic bodies for the wall check below.
                        A.pushed = A.pushed || A.dynamic;
                        B.pushed = B.pushed || B.dynamic;
                        pushedAny = true;
                    }
                }
            }
        }
        if (!pushedAny) break;
        // Bodies pushed out of each other may now stand in a wall.
        for (size_t i = 0; i < n; ++i) {
            if (!m_bodyStates[i].pushed) continue;
            m_bodyStates[i].pushed = false;
            // Gathered afresh, since the list still belongs to another body and the push may have
            // carried this one out of the area March looked at.
            GatherCandidates(static_cast<int>(i), m_bodyStates[i].aabb);
            // March has already used up the displacement, so there is no remaining path to trim.
            glm::vec3 none(0.0f);
            ResolveAgainstCandidates(static_cast<int>(i), none);
        }
    }
}

void PhysicsWorld::WriteBack() {
    for (const BodyState& b : m_bodyStates) {
        Rigidbody* rb = b.rb;
        if (b.dynamic) {
            // A changed velocity means the next step would move the body differently, so the world
            // is not at rest. Kinematic bodies keep the velocity they were given.
            if (!SameBits(b.velocity, rb->m_velocity)) m_atRest = false;
            rb->m_velocity = b.velocity;
        }
        // Untouched bodies are not written, so one carried by a moving parent stays with it.
        if (!IsZero(b.offset)) rb->transform()->SetPosition(b.start + b.offset);
        // Shapes were tested with the rotation from the start of the step; the new one takes part
        // in collisions from the next step on.
        if (b.rotated) rb->transform()->SetRotation(b.rotation);
    }
}

// ---------------------------------------------------------------- step: events

PhysicsWorld::PairRecord& PhysicsWorld::Record(const ShapeState& sa, const ShapeState& sb, bool trigger,
                                               const Contact& c) {
    // The lower id is always side A, so a pair has one key and one record whichever shape was
    // tested first.
    const bool swap = sa.id > sb.id;
    const ShapeState& a = swap ? sb : sa;
    const ShapeState& b = swap ? sa : sb;
    const uint64_t key = PairKey(a.id, b.id);
    // The first touch of the step describes the contact.
    for (size_t i = 0; i < m_newPairKeys.size(); ++i)
        if (m_newPairKeys[i] == key) return m_newPairs[i];
    m_newPairKeys.push_back(key);
    PairRecord& p = m_newPairs.emplace_back();
    p.key = key;
    p.idA = a.id;
    p.idB = b.id;
    p.trigger = trigger;
    p.a = Ref<Collider>(a.collider);
    p.b = Ref<Collider>(b.collider);
    // A body index of -1 is scenery; the body reference then stays empty and callbacks get a null
    // rigidbody.
    if (a.body >= 0) p.bodyA = Ref<Rigidbody>(m_bodyStates[static_cast<size_t>(a.body)].rb);
    if (b.body >= 0) p.bodyB = Ref<Rigidbody>(m_bodyStates[static_cast<size_t>(b.body)].rb);
    p.point = c.point;
    // Kept pointing from side B toward side A; the swap turns it round.
    p.normal = swap ? -c.normal : c.normal;
    // Callers record before they change any velocity, so this is the speed at which the two met.
    p.relativeVelocity = VelocityOf(a) - VelocityOf(b);
    return p;
}

bool PhysicsWorld::StillRegistered(const Ref<Collider>& ref, uint32_t id) const {
    const Collider* c = ref.Get();
    // Comparing ids catches a collider that left the world and came back in between: it has a new
    // id, and the old contact is not its own.
    return c && c->m_worldId == id && c->isActiveAndEnabled();
}

void PhysicsWorld::FindEvents() {
    // Record keeps one entry per key, so any sort gives the same order.
    std::sort(m_newPairs.begin(), m_newPairs.end(),
              [](const PairRecord& x, const PairRecord& y) { return x.key < y.key; });
    // Walks two lists sorted by key, last step's and this step's. Old keys 1 and 2 against new
    // keys 2 and 3 give an exit for 1, nothing for 2, which goes on touching, and an enter for 3.
    m_events.clear();
    m_enters.clear();
    auto exitIfAlive = [this](const PairRecord& p) {
        if (StillRegistered(p.a, p.idA) && StillRegistered(p.b, p.idB)) m_events.push_back({p, false});
    };
    size_t i = 0, j = 0;
    while (i < m_pairs.size() || j < m_newPairs.size()) {
        if (j == m_newPairs.size() || (i < m_pairs.size() && m_pairs[i].key < m_newPairs[j].key)) {
            exitIfAlive(m_pairs[i++]);
        } else if (i == m_pairs.size() || m_newPairs[j].key < m_pairs[i].key) {
            m_enters.push_back({m_newPairs[j++], true});
        } else {
            if (m_pairs[i].trigger != m_newPairs[j].trigger) {
                // A collider switched between solid and trigger while touching.
                exitIfAlive(m_pairs[i]);
                m_enters.push_back({m_newPairs[j], true});
            }
            ++i;
            ++j;
        }
    }
    // Enters were held back so that all exits go out first: a body crossing from one floor box to
    // the next leaves the old one before it enters the new.
    m_events.insert(m_events.end(), m_enters.begin(), m_enters.end());
    // Done before any callback runs, so a collider unregistered in one is removed from the list
    // the next step compares with. It also leaves m_pairs sorted, as the next merge needs.
    m_pairs.swap(m_newPairs);
}

void PhysicsWorld::Dispatch() {
    if (m_events.empty()) return;
    // Moved out of the member while callbacks run and handed back empty afterwards, which keeps
    // its memory for the next step.
    std::vector<Event> events;
    events.swap(m_events);
    m_dispatching = true;
    for (const Event& e : events) {
        // Both sides hear of it, side A first. Deliver checks again each time, as the first call
        // may have destroyed something the second needs.
        Deliver(e.pair, true, e.enter);
        Deliver(e.pair, false, e.enter);
    }
    m_dispatching = false;
    events.clear();
    m_events.swap(events);
}

void PhysicsWorld::Deliver(const PairRecord& p, bool sideA, bool enter) {
    const Ref<Collider>& selfRef = sideA ? p.a : p.b;
    const Ref<Collider>& otherRef = sideA ? p.b : p.a;
    Collider* self = selfRef.Get();
    Collider* other = otherRef.Get();
    if (!self || !other) return;
    GameObject* go = self->gameObject();
    if (!go || go->IsMarkedForDestroy()) return; // destroyed by an earlier callback: hears nothing more
    Rigidbody* selfBody = (sideA ? p.bodyA : p.bodyB).Get();
    Rigidbody* otherBody = (sideA ? p.bodyB : p.bodyA).Get();

    Collision col;
    // A trigger callback receives the collider alone, so the contact details are left out.
    if (!p.trigger) {
        col.collider = other;
        col.thisCollider = self;
        col.gameObject = other->gameObject();
        col.rigidbody = otherBody;
        if (enter) {
            col.point = p.point;
            // The stored values are as side A sees them, so normal and impulse are turned round
            // for side B. The relative velocity was stored as A minus B and the receiver wants
            // other minus own, so there it is side A that gets the sign change.
            col.normal = sideA ? p.normal : -p.normal;
            col.relativeVelocity = sideA ? -p.relativeVelocity : p.relativeVelocity;
            col.impulse = sideA ? p.impulseA : -p.impulseA;
        } else {
            // At the end of a contact the speed of the first touch no longer means much, so the
            // present velocities are used; a static side counts as still.
            const glm::vec3 vs = selfBody ? selfBody->velocity() : glm::vec3(0.0f);
            const glm::vec3 vo = otherBody ? otherBody->velocity() : glm::vec3(0.0f);
            col.relativeVelocity = vo - vs;
        }
    }

    // The collider's object hears it, and the body's object when the collider sits on a child.
    GameObject* bodyObject = selfBody ? selfBody->gameObject() : nullptr;
    // The second entry is empty when the body sits on the collider's own object, which would
    // otherwise hear each event twice.
    const Ref<GameObject> receivers[2] = {Ref<GameObject>(go),
                                          Ref<GameObject>(bodyObject != go ? bodyObject : nullptr)};
    std::vector<Ref<Behaviour>>& listeners = m_listeners; // Deliver never runs inside itself
    for (const Ref<GameObject>& receiver : receivers) {
        GameObject* r = receiver.Get();
        if (!r || r->IsMarkedForDestroy()) continue;
        // Listeners are listed before any is called, because a callback may add or remove
        // components and upset a walk over the live list. References that have gone empty since
        // are passed over.
        listeners.clear();
        for (const auto& comp : r->components())
            if (auto* b = ComponentCast<Behaviour>(comp.get())) listeners.emplace_back(b);
        for (const Ref<Behaviour>& ref : listeners) {
            Behaviour* b = ref.Get();
            if (!b || b->IsMarkedForDestroy() || !b->isActiveAndEnabled()) continue;
            // An earlier listener may have destroyed the receiver or the other collider. Going on
            // would hand out dangling pointers in the collision, so the remaining listeners are
            // dropped.
            if (!receiver || receiver->IsMarkedForDestroy() || !otherRef) break;
            if (p.trigger) {
                if (enter)
                    b->OnTriggerEnter(other);
                else
                    b->OnTriggerExit(other);
            } else if (enter) {
                b->OnCollisionEnter(col);
            } else {
                b->OnCollisionExit(col);
            }
        }
    }
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) const {
    // Works out every hit and takes the first, so it costs as much as RaycastAll and agrees with
    // it on ties.
    std::vector<RaycastHit> all = RaycastAll(origin, direction, maxDistance, layerMask, triggers);
    if (all.empty()) return false;
    hit = all.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) const {
    std::vector<RaycastHit> hits;
    const float len = glm::length(direction);
    // An unusable ray gives no hits rather than an error. The negated comparisons catch NaN as
    // well, and an infinite distance is allowed.
    if (!Finite(origin) || !(len > 1e-12f) || !std::isfinite(len) || !(maxDistance >= 0.0f)) return hits;
    // Unit length, so that h.distance is in world units whatever the length of the caller's
    // direction.
    const glm::vec3 dir = direction / len;
    const bool seeTriggers = triggers == QueryTriggerInteraction::Collide ||
                             (triggers == QueryTriggerInteraction::UseGlobal && m_queriesHitTriggers);
    for (const ColliderSlot& slot : m_colliders) {
        Collider* c = slot.ref.Get();
        if (!c || c->IsMarkedForDestroy() || !c->isActiveAndEnabled()) continue;
        GameObject* go = c->gameObject();
        // The layer is checked before it is used as a shift; an object on a layer outside 0 to 31
        // is not seen by rays at all.
        if (!go || go->IsMarkedForDestroy() || !ValidLayer(go->layer())) continue;
        if (!((layerMask >> go->layer()) & 1u) || (c->m_isTrigger && !seeTriggers)) continue;
        WorldShape shape;
        // Built from the transform as it stands, not taken from the step's shapes, so a ray sees
        // objects moved since the last step.
        if (!c->BuildShape(shape)) continue;
        RaycastHit h;
        if (!PhysicsShapes::Raycast(shape, origin, dir, maxDistance, h.distance, h.normal)) continue;
        h.collider = c;
        h.point = origin + dir * h.distance;
        // Looked up afresh, because the slot's body index may be out of date between steps.
        h.rigidbody = FindBody(go);
        hits.push_back(h);
    }
    // Stable, because hits were gathered in slot order: equal distances then stay in the order of
    // registration.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
    return hits;
}

} // namespace Engine
