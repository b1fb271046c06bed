#pragma once
// State that belongs to one runtime. Engine modules and game statics keep what must start
// over with a new runtime (a fresh game, the next test) in a RuntimeLocal instead of a
// file-level variable:
//
//     static inline Engine::RuntimeLocal<bool> _isRestart{false};
//     _isRestart = true;
//     if (_isRestart) ...
//
// The value lives in the current runtime: made from the initial value on first use there
// and destroyed with the runtime, after its objects. With no runtime current, one
// process-wide set of values stands in (tools, unit tests without a runtime).
//
// A read is one comparison while the same runtime stays current: the value's address is
// cached against an epoch that moves whenever another set of values becomes current or a
// set is destroyed, so the cache never outlives what it points at.
//
// Sections: RuntimeSlots | RuntimeLocal
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class Runtime;

// ---- RuntimeSlots ----

// One runtime's values, by slot (one slot per RuntimeLocal).
class RuntimeSlots {
public:
    using Deleter = void (*)(void*);

    RuntimeSlots() = default;
    ~RuntimeSlots() { Clear(); }
    RuntimeSlots(const RuntimeSlots&) = delete;
    RuntimeSlots& operator=(const RuntimeSlots&) = delete;

    void* Get(size_t slot) const { return slot < m_values.size() ? m_values[slot].get() : nullptr; }
    void* Put(size_t slot, void* value, Deleter deleter);
    // Destroys the values, the newest first; one made while that runs goes too.
    void Clear();

    // The current runtime's values (the process-wide ones when none is current).
    static RuntimeSlots& Current() { return s_current ? *s_current : Detached(); }
    static uint64_t Epoch() { return s_epoch; }
    static size_t NewSlot() { return s_nextSlot++; }

private:
    friend class Runtime;
    static RuntimeSlots& Detached();
    static void MakeCurrent(RuntimeSlots* slots) {
        if (slots == s_current) return;
        s_current = slots;
        ++s_epoch;
    }

    std::vector<std::unique_ptr<void, Deleter>> m_values;
    std::vector<size_t> m_order; // slots in the order their values were made

    static inline RuntimeSlots* s_current = nullptr;
    static inline uint64_t s_epoch = 1;
    static inline size_t s_nextSlot = 0;
};

// ---- RuntimeLocal ----

template <class T> class RuntimeLocal {
    struct NoInitial {};
    static constexpr bool kCopies = std::is_copy_constructible_v<T>;

public:
    // Each runtime starts from T{} ...
    constexpr RuntimeLocal() = default;
    // ... or from a copy of `initial`.
    constexpr explicit RuntimeLocal(const T& initial) requires kCopies : m_initial(initial) {}
    RuntimeLocal(const RuntimeLocal&) = delete;
    RuntimeLocal& operator=(const RuntimeLocal&) = delete;

    T& get() {
        if (m_epoch == RuntimeSlots::Epoch()) return *m_cached;
        return Refresh();
    }
    const T& get() const {
        if (m_epoch == RuntimeSlots::Epoch()) return *m_cached;
        return Refresh();
    }
    operator T&() { return get(); }
    operator const T&() const { return get(); }
    T* operator->() { return &get(); }
    const T* operator->() const { return &get(); }
    RuntimeLocal& operator=(const T& value) {
        get() = value;
        return *this;
    }
    RuntimeLocal& operator=(T&& value) {
        get() = std::move(value);
        return *this;
    }

private:
    static void Delete(void* p) { delete static_cast<T*>(p); }

    // Const for readers too: the slot and the cache are bookkeeping, not the value.
    T& Refresh() const {
        if (m_slot == kNoSlot) m_slot = RuntimeSlots::NewSlot();
        const uint64_t epoch = RuntimeSlots::Epoch();
        RuntimeSlots& slots = RuntimeSlots::Current();
        void* value = slots.Get(m_slot);
        if (!value) {
            std::unique_ptr<T> made;
            if constexpr (kCopies)
                made = std::make_unique<T>(m_initial);
            else
                made = std::make_unique<T>();
            value = slots.Put(m_slot, made.release(), &Delete);
        }
        // Cached only if making T left the current values as they were.
        m_cached = static_cast<T*>(value);
        m_epoch = epoch == RuntimeSlots::Epoch() ? epoch : 0;
        return *m_cached;
    }

    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    [[no_unique_address]] std::conditional_t<kCopies, T, NoInitial> m_initial{};
    mutable size_t m_slot = kNoSlot;
    mutable uint64_t m_epoch = 0;
    mutable T* m_cached = nullptr;
};

} // namespace Engine
