#pragma once
// The physics as game code sees it: the world of the current runtime (made on first use),
// gravity, the layer collision matrix and ray casts.
#include "platform/physics/Collision.h"
#include "platform/runtime/LayerMask.h"
#include "platform/runtime/Mathf.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace Engine {

class PhysicsWorld;

class Physics {
public:
    // The world on the current runtime, added to it on first use; null without a runtime.
    static PhysicsWorld* World();
    // The world if there is one already (for code that must not create it).
    static PhysicsWorld* FindWorld();

    // (0, -9.81, 0) unless set; per world, so every new runtime starts from the default.
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);

    // Layers that ignore each other neither touch nor trigger. Symmetric.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // Whether ray casts see triggers when asked with UseGlobal (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // Nearest hit along `direction` (need not be unit) within maxDistance, over enabled
    // colliders on the layers of `layerMask`. Colliders the ray starts inside are not hit.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit, nearest first (equal distances in registration order).
    static std::vector<RaycastHit>
    RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Mathf::Infinity,
               uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

} // namespace Engine
