#include "platform/runtime/RuntimeLocal.h"

namespace Engine {

void* RuntimeSlots::Put(size_t slot, void* value, Deleter deleter) {
    if (slot >= m_values.size()) {
        m_values.reserve(slot + 1);
        while (m_values.size() <= slot)
            m_values.emplace_back(nullptr, deleter);
    }
    m_values[slot] = std::unique_ptr<void, Deleter>(value, deleter);
    m_order.push_back(slot);
    return value;
}

void RuntimeSlots::Clear() {
    while (!m_order.empty()) {
        const size_t slot = m_order.back();
        m_order.pop_back();
        // Out of the table before it goes, and every cache told: a destructor that reaches
        // for a value meets a live one or makes a new one, never the one being destroyed.
        std::unique_ptr<void, Deleter> doomed = std::move(m_values[slot]);
        m_values[slot] = std::unique_ptr<void, Deleter>(nullptr, doomed.get_deleter());
        ++s_epoch;
        doomed.reset();
    }
}

RuntimeSlots& RuntimeSlots::Detached() {
    // The values go at exit (a tool's settings store is closed), but the table itself is
    // never destroyed: a static destroyed later may still ask for a value.
    union Table {
        RuntimeSlots slots;
        Table() : slots() {}
        ~Table() {}
    };
    static Table table;
    static const struct Closer {
        ~Closer() { table.slots.Clear(); }
    } closer;
    return table.slots;
}

} // namespace Engine
