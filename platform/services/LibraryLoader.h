#pragma once
// Loading a shared library's functions at first use, for libraries that bring many others
// with them and are seldom needed (downloads, video clips): the functions come from one
// loader, run once per process, and stay loaded for the rest of the run.
#ifndef __EMSCRIPTEN__
#include <mutex>
#include <string>

namespace Engine {

template <class Api> struct LoadedLibrary {
    Api api;
    bool ok = false;
    std::string error; // why not, when not ok
};

// The functions `load` found, loading them on the first call; null, with the reason, when the
// library or one of its functions is missing.
template <class Api> const Api* LoadOnce(LoadedLibrary<Api> (*load)(), std::string* error) {
    static std::once_flag once;
    static LoadedLibrary<Api> loaded;
    std::call_once(once, [load] { loaded = load(); });
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.api : nullptr;
}

// dlopen of a library by soname; null, with `what` and the loader's reason in `error`.
void* OpenLibrary(const char* soname, const char* what, std::string& error);

} // namespace Engine
#endif
