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

private:
    friend class Runtime;
    friend class GameObject;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_onEnableCalled = false; // between OnEnable and OnDisable
    bool m_startQueued = false;
    int m_routineCount = 0;
    int m_scheduleIndex = -1; // position in the runtime's behaviour list
};

} // namespace Engine
