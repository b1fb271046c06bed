#pragma once
// Resumable routines: coroutines owned by the behaviour that started them.
//
//   Routine Blink() {
//       for (;;) { Toggle(); co_await WaitForSeconds{0.5f}; }
//   }
//   StartCoroutine(Blink());
//
// A routine can wait for scaled or real seconds, the next frame, the end of the frame,
// the next physics tick, a condition, or another routine (co_await Child()). Stopping
// the routine, disabling its behaviour or destroying its object ends it.
#include "platform/runtime/CoroutineCompat.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine {

class Behaviour;

enum class WaitKind : uint8_t {
    None,
    NextFrame,
    Seconds,
    SecondsRealtime,
    EndOfFrame,
    FixedUpdate,
    Until,
    While
};

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForNextFrame {};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
// A condition checked once per frame. GCC 12 destroys temporaries of a co_await operand
// twice, so the condition is kept trivially copyable: capture `this`, references or plain
// pointers, never objects that own something (a shared_ptr, a string).
class RoutineCondition {
public:
    template <class F> explicit RoutineCondition(F f) {
        static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                      "routine conditions capture `this`, references or plain pointers only");
        static_assert(sizeof(F) <= sizeof(m_storage) && alignof(F) <= alignof(std::max_align_t),
                      "routine condition captures too much");
        ::new (static_cast<void*>(m_storage)) F(f);
        m_call = [](const void* p) { return static_cast<bool>((*static_cast<const F*>(p))()); };
    }
    bool operator()() const { return m_call(m_storage); }

private:
    alignas(std::max_align_t) unsigned char m_storage[48];
    bool (*m_call)(const void*) = nullptr;
};

struct WaitUntil {
    template <class F> explicit WaitUntil(F f) : predicate(f) {}
    RoutineCondition predicate;
};
struct WaitWhile {
    template <class F> explicit WaitWhile(F f) : predicate(f) {}
    RoutineCondition predicate;
};

// Scheduler record of one running routine (lives in the runtime).
struct RoutineState {
    uint32_t id = 0;
    Behaviour* owner = nullptr;
    co::coroutine_handle<> root;
    co::coroutine_handle<> leaf; // innermost routine: the one to resume
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    uint64_t frameQueued = 0; // a wait queued in frame N resumes in frame N + 1 at the earliest
    std::function<bool()> predicate;
    bool running = false;
    bool done = false;
    bool stopRequested = false;
};

struct RoutineChildAwaiter;

class Routine {
public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineState* state = nullptr;
        co::coroutine_handle<> parent;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            co::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct WaitAwaiter {
            RoutineState* state;
            bool await_ready() const noexcept { return state == nullptr; }
            void await_suspend(co::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        WaitAwaiter await_transform(WaitForSeconds w);
        WaitAwaiter await_transform(WaitForSecondsRealtime w);
        WaitAwaiter await_transform(WaitForNextFrame);
        WaitAwaiter await_transform(WaitForEndOfFrame);
        WaitAwaiter await_transform(WaitForFixedUpdate);
        WaitAwaiter await_transform(WaitUntil w);
        WaitAwaiter await_transform(WaitWhile w);

        // co_await Child(): the child runs at once and the parent goes on when it ends.
        RoutineChildAwaiter await_transform(Routine&& child);

    private:
        WaitAwaiter Queue(WaitKind kind, double until, std::function<bool()> predicate = {});
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (m_handle) m_handle.destroy();
    }

    bool Valid() const { return static_cast<bool>(m_handle); }
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    friend struct RoutineChildAwaiter;
    explicit Routine(Handle h) : m_handle(h) {}
    Handle m_handle;
};

struct RoutineChildAwaiter {
    Routine child;
    RoutineState* state;
    bool await_ready() const noexcept { return !child.m_handle || child.m_handle.done(); }
    co::coroutine_handle<> await_suspend(Routine::Handle parentHandle) noexcept;
    void await_resume() const noexcept {}
};

inline RoutineChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
    return RoutineChildAwaiter{std::move(child), state};
}

// What StartCoroutine hands back, for StopCoroutine. Empty when nothing started.
struct Coroutine {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
};

} // namespace Engine
