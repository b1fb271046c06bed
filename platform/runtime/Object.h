#pragma once
// Base of everything that lives in a scene, and Ref<T>, the weak handle that reads
// null once its target is gone. Each object takes a slot in one registry; a slot's
// generation moves on when its object dies, so a stale handle is a null check.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine {

class GameObject;

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return m_name; }
    void SetName(std::string name);
    int GetInstanceID() const { return static_cast<int>(m_slot); }

    // Deferred: the object goes at the end of the frame (or after `delay` seconds).
    // Accepts a GameObject or a component; null and repeated calls are harmless.
    static void Destroy(Object* obj, float delay = 0.0f);
    // Keeps a root object (and its tree) alive across single scene loads.
    static void DontDestroyOnLoad(Object* obj);

    uint32_t RegistrySlot() const { return m_slot; }
    uint32_t RegistryGeneration() const { return m_generation; }
    // Whether an object with this slot and generation is still alive.
    static bool IsAlive(uint32_t slot, uint32_t generation) {
        return slot < s_generations.size() && s_generations[slot] == generation;
    }
    // The same for a slot an object was given: the registry never shrinks, so it is in range.
    static bool IsAliveAt(uint32_t givenSlot, uint32_t generation) {
        return s_generations[givenSlot] == generation;
    }

protected:
    Object();
    explicit Object(std::string name);

private:
    // One registry for the process, so handles stay checkable whichever runtime made them: per
    // slot the generation of the object living there, moved on when it dies so that handles
    // to it stop matching. Slot 0 is never used.
    static inline std::vector<uint32_t> s_generations;
    static inline std::vector<uint32_t> s_freeSlots;

    std::string m_name;
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
};

// Weak, version-checked handle. Converts from T* and to base-class handles.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr) { Reset(ptr); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return (m_ptr && Object::IsAliveAt(m_slot, m_generation)) ? m_ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    void Reset(T* ptr = nullptr) {
        m_ptr = ptr;
        if (ptr) {
            const Object* o = ptr;
            m_slot = o->RegistrySlot();
            m_generation = o->RegistryGeneration();
        }
    }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* m_ptr = nullptr;
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
};

} // namespace Engine
