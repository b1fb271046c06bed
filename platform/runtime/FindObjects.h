/*
 * Walks the current runtime's scenes root by root, leaving out components marked for destruction;
 * with no runtime the result is empty or null.
 */
#pragma once
// Component searches over every loaded scene, in scene and hierarchy order.
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"

#include <vector>

namespace Engine {

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Runtime* rt = Runtime::Current();
    if (!rt) return out;
    for (const auto& scene : rt->scenes())
        for (GameObject* root : scene->GetRootGameObjects())
            for (T* t : root->GetComponentsInChildren<T>(includeInactive))
                if (!t->IsMarkedForDestroy()) out.push_back(t);
    return out;
}

template <class T> T* FindObjectOfType(bool includeInactive = false) {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    // A root's full list is built before its first entry is tested, so an early hit saves only the
    // roots and scenes after it.
    for (const auto& scene : rt->scenes())
        for (GameObject* root : scene->GetRootGameObjects())
            for (T* t : root->GetComponentsInChildren<T>(includeInactive))
                if (!t->IsMarkedForDestroy()) return t;
    return nullptr;
}

} // namespace Engine
