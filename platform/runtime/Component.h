#pragma once
// A component lives on exactly one GameObject, which owns it.
#include "platform/runtime/Object.h"
#include "platform/runtime/TypeIndex.h"

#include <string>
#include <type_traits>

namespace Engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject* gameObject() const { return m_gameObject; }
    // The object's transform, kept here so the most common look-up is a load.
    Transform* transform() const { return m_transform; }
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    bool IsMarkedForDestroy() const { return m_markedForDestroy; }
    // The index of this component's own class (0 until it is attached to an object).
    uint32_t typeIndex() const { return m_typeIndex; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* m_gameObject = nullptr;
    Transform* m_transform = nullptr; // the object's, kept by the object
    uint32_t m_typeIndex = 0;
    bool m_markedForDestroy = false;
};

namespace Detail {
template <class T> T* LearnCast(Component* c) {
    T* t = dynamic_cast<T*>(c);
    if (const uint32_t type = c->typeIndex(); type != 0) {
        auto& table = CastTable<std::remove_const_t<T>>::offsets;
        if (table.size() <= type) table.resize(type + 1, kCastUnknown);
        table[type] =
            t ? static_cast<int32_t>(reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c))
              : kCastNone;
    }
    return t;
}
} // namespace Detail

// The component as a T (its class, a base of it or an interface it implements), or null:
// what dynamic_cast<T*> answers, from a table after the first time.
template <class T> T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    const auto& table = Detail::CastTable<std::remove_const_t<T>>::offsets;
    if (const uint32_t type = c->typeIndex(); type < table.size()) {
        const int32_t offset = table[type];
        if (offset == Detail::kCastNone) return nullptr;
        if (offset != Detail::kCastUnknown) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
    return Detail::LearnCast<T>(c);
}
template <class T> const T* ComponentCast(const Component* c) {
    return ComponentCast<const T>(const_cast<Component*>(c));
}

} // namespace Engine
