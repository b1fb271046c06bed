#include "platform/runtime/Object.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"

namespace Engine {
namespace {
struct Slot {
    uint32_t generation = 1;
    bool alive = false;
};
// One registry for the process: handles stay checkable whichever runtime made them.
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1); // slot 0 is never used
    return slots;
}
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
} // namespace

Object::Object() {
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (!free.empty()) {
        m_slot = free.back();
        free.pop_back();
    } else {
        m_slot = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[m_slot].alive = true;
    m_generation = slots[m_slot].generation;
}

Object::Object(std::string name) : Object() { m_name = std::move(name); }

Object::~Object() {
    auto& slot = Slots()[m_slot];
    slot.alive = false;
    ++slot.generation;
    FreeSlots().push_back(m_slot);
}

bool Object::IsAlive(uint32_t slot, uint32_t generation) {
    const auto& slots = Slots();
    return slot < slots.size() && slots[slot].alive && slots[slot].generation == generation;
}

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (Runtime* rt = Runtime::Current()) rt->MarkDestroy(obj, delay);
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    }
    if (!go) return;
    if (Runtime* rt = Runtime::Current()) rt->MarkDontDestroyOnLoad(go);
}

} // namespace Engine
