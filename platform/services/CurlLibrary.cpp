/*
 * Opens libcurl at run time, looks up with dlsym the functions QZ_CURL_FUNCTIONS lists, and runs
 * curl's global setup. LoadOnce runs Load a single time per process and keeps its outcome, so a
 * failure is remembered too and not retried.
 */
#include "platform/services/CurlLibrary.h"

#ifndef __EMSCRIPTEN__
#include "platform/services/LibraryLoader.h"

#include <dlfcn.h>

namespace Engine {
namespace {

LoadedLibrary<CurlLibrary> Load() {
    LoadedLibrary<CurlLibrary> l;
    // The version the game was built against (its soname comes from the build).
    void* lib = OpenLibrary(QZ_LIBCURL_SONAME, "libcurl", l.error);
    if (!lib) return l;
#define QZ_CURL_RESOLVE(name)                                                                                \
    l.api.name = reinterpret_cast<decltype(l.api.name)>(dlsym(lib, #name));                                  \
    if (!l.api.name) {                                                                                       \
        l.error = "libcurl lacks " #name;                                                                    \
        return l;                                                                                            \
    }
    // Returns at the first name not found, so curl_global_init below is reached with its pointer
    // filled in.
    QZ_CURL_FUNCTIONS(QZ_CURL_RESOLVE)
#undef QZ_CURL_RESOLVE
    if (l.api.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.error = "libcurl could not be set up";
        return l;
    }
    // Set last, since LoadOnce hands out the table on this flag alone.
    l.ok = true;
    return l;
}

} // namespace

const CurlLibrary* CurlLibrary::Get(std::string* error) { return LoadOnce(Load, error); }

} // namespace Engine
#endif
