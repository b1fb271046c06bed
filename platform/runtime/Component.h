#pragma once
// A component lives on exactly one GameObject, which owns it.
#include "platform/runtime/Object.h"

#include <string>

namespace Engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject* gameObject() const { return m_gameObject; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    bool IsMarkedForDestroy() const { return m_markedForDestroy; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* m_gameObject = nullptr;
    bool m_markedForDestroy = false;
};

} // namespace Engine
