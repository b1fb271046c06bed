#pragma once
// C++20 coroutines where the standard header exists; the older experimental header
// where only that is shipped (the WebAssembly toolchain's libc++).
#if __has_include(<coroutine>) && !defined(QZ_FORCE_EXPERIMENTAL_COROUTINE)
#include <coroutine>
namespace Engine::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
} // namespace Engine::co
#else
#include <experimental/coroutine>
namespace Engine::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace Engine::co
#endif
