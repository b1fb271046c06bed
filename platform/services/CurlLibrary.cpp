#include "platform/services/CurlLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

#include <mutex>

namespace Engine {
namespace {

struct Loaded {
    CurlLibrary api;
    bool ok = false;
    std::string error;
};

Loaded Load() {
    Loaded l;
    // The version the game was built against (its soname comes from the build).
    void* lib = dlopen(QZ_LIBCURL_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        l.error = std::string("libcurl cannot be loaded: ") + (why ? why : QZ_LIBCURL_SONAME);
        return l;
    }
#define QZ_CURL_RESOLVE(name)                                                                                \
    l.api.name = reinterpret_cast<decltype(l.api.name)>(dlsym(lib, #name));                                  \
    if (!l.api.name) {                                                                                       \
        l.error = "libcurl lacks " #name;                                                                    \
        return l;                                                                                            \
    }
    QZ_CURL_FUNCTIONS(QZ_CURL_RESOLVE)
#undef QZ_CURL_RESOLVE
    if (l.api.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.error = "libcurl could not be set up";
        return l;
    }
    l.ok = true;
    return l; // the library stays loaded for the rest of the run
}

} // namespace

const CurlLibrary* CurlLibrary::Get(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.api : nullptr;
}

} // namespace Engine
#endif
