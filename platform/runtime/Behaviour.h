#pragma once
// Behaviour: a component the engine calls. The order, written once here and kept by the
// runtime's scheduler (Runtime::Tick):
//
//   on creation            Awake, then OnEnable when active and enabled
//   before its first frame Start (once, only while enabled)
//   every frame            [FixedUpdate, physics step, contacts, WaitForFixedUpdate] x N,
//                          input, Update, routines, animation, LateUpdate, draw, WaitForEndOfFrame,
//                          destroyed objects swept
//   deactivation/disable   OnDisable (and its routines end)
//   destruction            OnDisable (if enabled), OnDestroy (if awoken)
//
// Objects built by a template or a scene builder get Awake/OnEnable after the whole tree
// exists, so a component may look up its siblings and children in Awake.
#include "platform/runtime/Component.h"
#include "platform/runtime/Coroutine.h"

#include <cstdint>
#include <type_traits>

namespace Engine {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();
    int RunningCoroutineCount() const { return m_routineCount; }

    // Runs `action` after `delay` scaled seconds unless the behaviour is disabled first.
    Coroutine Invoke(std::function<void()> action, float delay);

    // Lifecycle, called by the runtime.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks, after the physics step (the physics layer defines the types).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}

    bool HasAwoken() const { return m_awoken; }
    bool HasStarted() const { return m_started; }

    // The per-frame methods, as bits of the scheduler's phase lists.
    enum Phase : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllPhases = 7 };

private:
    friend class Runtime;
    friend class GameObject;
    uint8_t m_phaseMask = kAllPhases;   // the phases whose method this class overrides
    int m_phaseIndex[3] = {-1, -1, -1}; // positions in the runtime's phase lists
    bool m_scheduled = false;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_onEnableCalled = false; // between OnEnable and OnDisable
    bool m_startQueued = false;
    int m_routineCount = 0;
};

namespace Detail {
// Whether T (or a class between it and Behaviour) overrides the method; a method name lookup
// cannot see (private, overloaded) counts as overriding.
#define QZ_OVERRIDES(Method)                                                                                 \
    template <class T> constexpr bool Overrides##Method() {                                                  \
        if constexpr (requires { &T::Method; })                                                              \
            return !std::is_same_v<decltype(&T::Method), void (Behaviour::*)()>;                             \
        else                                                                                                 \
            return true;                                                                                     \
    }
QZ_OVERRIDES(FixedUpdate)
QZ_OVERRIDES(Update)
QZ_OVERRIDES(LateUpdate)
#undef QZ_OVERRIDES
} // namespace Detail

// The phases a behaviour of class T takes part in: the scheduler calls only those.
template <class T> constexpr uint8_t PhasesOf() {
    return static_cast<uint8_t>((Detail::OverridesFixedUpdate<T>() ? Behaviour::kFixedUpdate : 0) |
                                (Detail::OverridesUpdate<T>() ? Behaviour::kUpdate : 0) |
                                (Detail::OverridesLateUpdate<T>() ? Behaviour::kLateUpdate : 0));
}

} // namespace Engine
