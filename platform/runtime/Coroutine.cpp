/*
 * Ties coroutine frames to the RoutineState they share. Awaiting a wait records its kind, deadline
 * or condition there and suspends; awaiting a child makes the child the leaf, and its end hands
 * control back to the parent. A promise needs its state set before the body runs, because a wait
 * without one does not suspend at all.
 */
#include "platform/runtime/Coroutine.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/Runtime.h"

#include <string>

namespace Engine {

co::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.state) {
        if (p.parent && !p.state->stopRequested) {
            // The parent's awaiter owns this frame and destroys it soon after the parent resumes,
            // so leaf must stop pointing here first.
            p.state->leaf = p.parent;
            return p.parent;
        }
        if (!p.parent) p.state->done = true;
    }
    return co::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Debug::LogError("A routine stopped with an exception: " + what);
    // final_suspend still runs after this; the flag keeps FinalAwaiter from resuming the parent,
    // so a throwing child ends the whole chain.
    if (state) state->stopRequested = true;
}

Routine::promise_type::WaitAwaiter Routine::promise_type::Queue(WaitKind kind, double until,
                                                                std::function<bool()> predicate) {
    if (!state) return WaitAwaiter{nullptr};
    state->wait = kind;
    state->until = until;
    state->predicate = std::move(predicate);
    Runtime* rt = Runtime::Current();
    state->frameQueued = rt ? rt->frame() : 0;
    return WaitAwaiter{state};
}

namespace {
double Now(bool realtime) {
    Runtime* rt = Runtime::Current();
    if (!rt) return 0.0;
    const TimeState& t = rt->time();
    if (realtime) return t.unscaledTime;
    // A 0.5 s wait begun in a fixed step at fixedTime 2.0 gets until = 2.5, whatever t.time holds.
    return t.inFixedStep ? t.fixedTime : t.time;
}
} // namespace

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    return Queue(WaitKind::Seconds, Now(false) + w.seconds);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    return Queue(WaitKind::SecondsRealtime, Now(true) + w.seconds);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForNextFrame) {
    return Queue(WaitKind::NextFrame, 0.0);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
    return Queue(WaitKind::EndOfFrame, 0.0);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForFixedUpdate) {
    return Queue(WaitKind::FixedUpdate, 0.0);
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    const RoutineCondition c = w.predicate;
    return Queue(WaitKind::Until, 0.0, [c] { return c(); });
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitWhile w) {
    const RoutineCondition c = w.predicate;
    return Queue(WaitKind::While, 0.0, [c] { return c(); });
}

co::coroutine_handle<> RoutineChildAwaiter::await_suspend(Routine::Handle parentHandle) noexcept {
    Routine::promise_type& cp = child.m_handle.promise();
    // Sharing the record lets a wait at any depth reach the same scheduler entry. The child was
    // suspended at its start, so returning its handle runs it at once.
    cp.state = state;
    cp.parent = parentHandle;
    if (state) state->leaf = child.m_handle;
    return child.m_handle;
}

} // namespace Engine
