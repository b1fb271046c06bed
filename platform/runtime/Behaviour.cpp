/*
 * Forwards a behaviour's enabling, routines and teardown to the current runtime, with a fallback
 * for when there is none.
 */
#include "platform/runtime/Behaviour.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"

namespace Engine {

Behaviour::~Behaviour() {
    if (Runtime* rt = Runtime::Current()) {
        rt->ForgetBehaviour(this);
    }
}

void Behaviour::SetEnabled(bool enabled) {
    // Without a runtime only the flag changes, and no callback runs from here.
    if (Runtime* rt = Runtime::Current())
        rt->SetBehaviourEnabled(this, enabled);
    else
        m_enabled = enabled;
}

// The enabled flag alone is not enough: this stays false until OnEnable has been called.
bool Behaviour::isActiveAndEnabled() const { return m_onEnableCalled && !IsMarkedForDestroy(); }

Coroutine Behaviour::StartCoroutine(Routine routine) {
    Runtime* rt = Runtime::Current();
    if (!rt) return {};
    return rt->StartRoutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(Coroutine routine) {
    if (Runtime* rt = Runtime::Current()) rt->StopRoutine(this, routine);
}

void Behaviour::StopAllCoroutines() {
    if (Runtime* rt = Runtime::Current()) rt->StopRoutines(this);
}

namespace {
// The parameters are taken by value because the coroutine outlives the Invoke call that made it.
Routine InvokeAfter(std::function<void()> action, float delay) {
    co_await WaitForSeconds{delay};
    action();
}
} // namespace

Coroutine Behaviour::Invoke(std::function<void()> action, float delay) {
    return StartCoroutine(InvokeAfter(std::move(action), delay));
}

} // namespace Engine
