/*
 * Forwards the static physics calls of game code to the PhysicsWorld of the current runtime, and
 * answers the small questions of Collision and RaycastHit from their pointers. World() looks the
 * world up on each call and adds it when the runtime has none, so no world pointer is kept here
 * from one runtime to the next. Without a runtime the setters do nothing beyond the logged error,
 * ray casts find nothing and the getters give defaults.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"

namespace Engine {

PhysicsWorld* Physics::World() {
    Runtime* rt = Runtime::Current();
    if (!rt) {
        Debug::LogError("Physics: no runtime is running");
        return nullptr;
    }
    if (PhysicsWorld* w = rt->GetSubsystem<PhysicsWorld>()) return w;
    return rt->AddSubsystem<PhysicsWorld>();
}

PhysicsWorld* Physics::FindWorld() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSubsystem<PhysicsWorld>() : nullptr;
}

// Even a read adds the world to the runtime if there is none yet.
glm::vec3 Physics::gravity() {
    PhysicsWorld* w = World();
    return w ? w->gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const glm::vec3& g) {
    if (PhysicsWorld* w = World()) w->SetGravity(g);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = World()) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = World();
    return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

// True without a world, matching the default a new world has.
bool Physics::queriesHitTriggers() {
    PhysicsWorld* w = World();
    return !w || w->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* w = World()) w->SetQueriesHitTriggers(hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w && w->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    // The hit is worked out in full and dropped, so this overload costs as much as the other.
    RaycastHit unused;
    return Raycast(origin, direction, unused, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w ? w->RaycastAll(origin, direction, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

// ---------------------------------------------------------------- contact and hit helpers

Transform* Collision::transform() const { return gameObject ? gameObject->transform() : nullptr; }

const std::string& Collision::tag() const {
    // Static because tag() returns a reference, which must outlive the call.
    static const std::string untagged = "Untagged";
    return gameObject ? gameObject->tag() : untagged;
}

bool Collision::CompareTag(std::string_view t) const { return gameObject && gameObject->CompareTag(t); }

int Collision::layer() const { return gameObject ? gameObject->layer() : 0; }

// Read through the raw collider pointer, so a hit must not be asked for its object or transform
// once the collider is destroyed.
GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

} // namespace Engine
