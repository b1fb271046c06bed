#pragma once
// GameObject: a named node of a scene with a Transform, components and children.
// It owns its components and its children; a scene owns its root objects.
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;

class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new active object under `parent`, or at the root of the active scene.
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    Transform* transform() const { return m_transform; }
    Scene* scene() const;

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        if constexpr (std::is_base_of_v<Behaviour, T>) raw->Behaviour::m_phaseMask = PhasesOf<T>();
        AttachComponent(std::move(component), TypeIndex::Of<T>());
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first over this object and its descendants; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : m_children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* go = this; go; go = go->m_parent)
            if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer) {
        if (layer == m_layer) return;
        m_layer = layer;
        ++s_stateVersion;
    }

    GameObject* parentObject() const { return m_parent; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return m_children; }
    bool IsMarkedForDestroy() const { return m_markedForDestroy; }

    // Moves on whenever any object's parent, activity or components change, or a behaviour is
    // enabled, disabled or marked for destruction, so an answer found by walking up the
    // hierarchy (the canvas above, the body above) can be kept until it moves.
    static uint64_t HierarchyVersion() { return s_hierarchyVersion; }
    // Moves on only when objects or components come, go, change parent or are renamed, not
    // when they are switched on or off: enough for an answer that counts inactive objects too.
    static uint64_t StructureVersion() { return s_structureVersion; }
    // The same for this object's subtree alone: it moves when objects or components come,
    // go, move or are renamed in it, so a list of what lies below this object can be kept
    // while the rest of the world changes.
    uint64_t SubtreeStructureVersion() const { return m_subtreeStructure; }
    // Moves on whenever an object's activity or layer changes, a behaviour is enabled or
    // disabled, or anything is marked for destruction, but not when objects or components are
    // merely added, renamed or moved in the hierarchy: enough for a system that keeps which
    // of its components take part, and how, from one step to the next.
    static uint64_t StateVersion() { return s_stateVersion; }

    // Searches over all loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Transform;
    friend class Runtime;
    friend class Scene;
    friend class Object;

    explicit GameObject(std::string name);
    void AttachComponent(std::unique_ptr<Component> component, uint32_t typeIndex);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (const auto& c : m_components)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (const auto& child : m_children)
            child->CollectInChildren<T>(out, includeInactive);
    }
    void UpdateActiveInHierarchy(bool parentActive);
    static void HierarchyChanged() {
        ++s_hierarchyVersion;
        ++s_stateVersion;
    }
    // `at`: the object whose children or components changed (or which was renamed); it and
    // every object above it note the change in their subtree's version.
    static void StructureChanged(GameObject* at = nullptr) {
        ++s_structureVersion;
        ++s_hierarchyVersion;
        for (GameObject* g = at; g; g = g->m_parent)
            g->m_subtreeStructure = s_structureVersion;
    }
    static inline uint64_t s_hierarchyVersion = 1;
    static inline uint64_t s_structureVersion = 1;
    static inline uint64_t s_stateVersion = 1;

    uint64_t m_subtreeStructure = 0;
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
    GameObject* m_parent = nullptr;
    Scene* m_scene = nullptr; // set on roots; children ask their root
    std::vector<std::unique_ptr<GameObject>> m_children;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_markedForDestroy = false;
};

template <class T> T* Component::GetComponent() const {
    return m_gameObject ? m_gameObject->GetComponent<T>() : nullptr;
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject ? m_gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T> T* Component::GetComponentInParent() const {
    return m_gameObject ? m_gameObject->GetComponentInParent<T>() : nullptr;
}

} // namespace Engine
