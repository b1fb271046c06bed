/*
 * Builds the object tree, attaches components, passes activity down and searches by name or tag.
 * Ownership runs downwards through unique_ptr, from scene to roots to children and components,
 * while parent and scene pointers only look back. Create puts the transform in the first component
 * slot, which AttachComponent and the destructor rely on. Changes move the version counters, and
 * the current runtime is told of attached components and activity switches.
 */
#include "platform/runtime/GameObject.h"

#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"

namespace Engine {
namespace {
Runtime* RequireRuntime() {
    Runtime* rt = Runtime::Current();
    if (!rt) Debug::LogError("GameObject: no runtime is running");
    return rt;
}

// Preorder search: an inactive or marked object hides its whole subtree, so pred is not asked
// about anything below it.
template <class Pred> GameObject* FindDepthFirst(GameObject* go, const Pred& pred) {
    if (!go->activeInHierarchy() || go->IsMarkedForDestroy()) return nullptr;
    if (pred(go)) return go;
    for (const auto& child : go->children())
        if (GameObject* hit = FindDepthFirst(child.get(), pred)) return hit;
    return nullptr;
}

// Prunes like FindDepthFirst, but walks the live children vectors, so fn must not add, remove or
// move objects.
template <class Fn> void ForEachActive(GameObject* go, const Fn& fn) {
    if (!go->activeInHierarchy() || go->IsMarkedForDestroy()) return;
    fn(go);
    for (const auto& child : go->children())
        ForEachActive(child.get(), fn);
}
} // namespace

GameObject::GameObject(std::string name) : Object(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then components in reverse order of addition (the transform last).
    m_children.clear();
    // Popping one by one fixes the order; a vector's own clear does not promise one.
    while (!m_components.empty())
        m_components.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Runtime* rt = RequireRuntime();
    if (!rt) return nullptr;
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    auto t = std::make_unique<Transform>();
    // Wired by hand because AttachComponent treats a Transform as a replacement and would read the
    // old one through m_transform, still null here.
    t->m_gameObject = raw;
    t->m_transform = t.get();
    t->m_typeIndex = TypeIndex::Of<Transform>();
    raw->m_transform = t.get();
    raw->m_components.push_back(std::move(t));
    if (parent && parent->gameObject()) {
        GameObject* p = parent->gameObject();
        raw->m_parent = p;
        // Under an inactive parent the new object starts inactive in the hierarchy although its
        // m_activeSelf is true.
        raw->m_activeInHierarchy = p->m_activeInHierarchy;
        p->m_children.push_back(std::move(go));
    } else {
        Scene* scene = rt->SceneForNewRoot();
        raw->m_scene = scene;
        scene->m_roots.push_back(std::move(go));
    }
    // Needs m_parent set already, so that the walk upwards marks the subtree version of each
    // ancestor.
    StructureChanged(raw);
    return raw;
}

Scene* GameObject::scene() const {
    const GameObject* go = this;
    while (go->m_parent)
        go = go->m_parent;
    return go->m_scene;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, uint32_t typeIndex) {
    Component* raw = component.get();
    raw->m_gameObject = this;
    raw->m_transform = m_transform;
    // Must precede the cast below: ComponentCast looks its answer up by this index and cannot
    // store one for index 0.
    raw->m_typeIndex = typeIndex;
    StructureChanged(this);
    if (auto* newTransform = ComponentCast<Transform>(raw)) {
        // A specialised transform (a UI rect) takes the place of the plain one.
        newTransform->SetLocalPosition(m_transform->localPosition());
        newTransform->SetLocalRotation(m_transform->localRotation());
        newTransform->SetLocalScale(m_transform->localScale());
        // This assignment destroys the old transform, so its local values are copied out
        // beforehand, and the cached pointers in this object's components are redirected right
        // after.
        m_components.front() = std::move(component);
        m_transform = newTransform;
        for (const auto& c : m_components)
            c->m_transform = newTransform;
        // What the children kept came from the transform just replaced.
        newTransform->InvalidateSubtree();
        return;
    }
    m_components.push_back(std::move(component));
    // Reported last, when the component is owned by the list and its back pointers are set.
    if (Runtime* rt = Runtime::Current()) rt->OnComponentAttached(raw);
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    // A root counts as having an active parent. Below an inactive parent, SetActive(true) changes
    // only m_activeSelf; the object comes alive when the parent does.
    UpdateActiveInHierarchy(m_parent ? m_parent->m_activeInHierarchy : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && m_activeSelf;
    // Stops the recursion early: if this object was already switched off itself, turning its
    // parent off changes nothing here or further down.
    if (now == m_activeInHierarchy) return;
    // Flag and versions change before the runtime is told, so callbacks see the new state and
    // cached answers are already out of date.
    m_activeInHierarchy = now;
    HierarchyChanged();
    Runtime* rt = Runtime::Current();
    if (rt && !m_markedForDestroy) {
        if (now)
            rt->OnActivated(this);
        else
            rt->OnDeactivated(this);
    }
    // Callbacks may move children around; walk a snapshot (objects die only at the sweep).
    std::vector<GameObject*> kids;
    kids.reserve(m_children.size());
    for (const auto& c : m_children)
        kids.push_back(c.get());
    // The parent check skips children that a callback moved elsewhere. The flag is read afresh for
    // each child, so a callback that switches this object back is respected.
    for (GameObject* c : kids)
        if (c->m_parent == this) c->UpdateActiveInHierarchy(m_activeInHierarchy);
}

GameObject* GameObject::Find(std::string_view name) {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    // A path ("Canvas/Panel") is looked up from a root object.
    if (auto slash = name.find('/'); slash != std::string_view::npos) {
        // "Canvas/Panel/Title" splits into the root name "Canvas" and the rest "Panel/Title". If
        // several active roots share the name, each is tried until one holds an active match.
        const std::string_view first = name.substr(0, slash);
        for (const auto& scene : rt->scenes())
            for (const auto& root : scene->m_roots)
                if (root->activeInHierarchy() && root->name() == first)
                    if (Transform* t = root->transform()->Find(name.substr(slash + 1)))
                        if (t->gameObject()->activeInHierarchy()) return t->gameObject();
        return nullptr;
    }
    // With duplicate names the first in scene, root and depth-first order wins.
    for (const auto& scene : rt->scenes())
        for (const auto& root : scene->m_roots)
            if (GameObject* hit =
                    FindDepthFirst(root.get(), [&](GameObject* g) { return g->name() == name; }))
                return hit;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    for (const auto& scene : rt->scenes())
        for (const auto& root : scene->m_roots)
            if (GameObject* hit =
                    FindDepthFirst(root.get(), [&](GameObject* g) { return g->CompareTag(tag); }))
                return hit;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Runtime* rt = Runtime::Current();
    if (!rt) return out;
    for (const auto& scene : rt->scenes())
        for (const auto& root : scene->m_roots)
            ForEachActive(root.get(), [&](GameObject* g) {
                if (g->CompareTag(tag)) out.push_back(g);
            });
    return out;
}

} // namespace Engine
