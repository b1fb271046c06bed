/*
 * Gives each object a registry slot and generation for as long as it lives, which is what weak
 * handles are checked against. Destruction and persistence are passed on to the current runtime,
 * and do nothing when there is none.
 */
#include "platform/runtime/Object.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"

namespace Engine {

// A name is what objects are found by, so lists kept by name go stale with it.
void Object::SetName(std::string name) {
    if (name == m_name) return;
    m_name = std::move(name);
    if (auto* go = dynamic_cast<GameObject*>(this)) GameObject::StructureChanged(go);
}

Object::Object() {
    if (s_generations.empty()) s_generations.push_back(UINT32_MAX); // slot 0: matches no handle
    if (!s_freeSlots.empty()) {
        m_slot = s_freeSlots.back();
        s_freeSlots.pop_back();
    } else {
        m_slot = static_cast<uint32_t>(s_generations.size());
        s_generations.push_back(1);
    }
    m_generation = s_generations[m_slot];
}

Object::Object(std::string name) : Object() { m_name = std::move(name); }

Object::~Object() {
    // The generation must change before the slot is reused: a handle holding generation 1 fails
    // against 2, even once a new object lives there.
    ++s_generations[m_slot];
    s_freeSlots.push_back(m_slot);
}

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (Runtime* rt = Runtime::Current()) rt->MarkDestroy(obj, delay);
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go) {
        // A component is kept by keeping its GameObject.
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    }
    if (!go) return;
    if (Runtime* rt = Runtime::Current()) rt->MarkDontDestroyOnLoad(go);
}

} // namespace Engine
