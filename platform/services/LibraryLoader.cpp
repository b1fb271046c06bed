/*
 * Opens a library by soname; RTLD_NOW makes an unresolved symbol fail here, with a reason, rather
 * than at a later call.
 */
#include "platform/services/LibraryLoader.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

namespace Engine {

void* OpenLibrary(const char* soname, const char* what, std::string& error) {
    void* lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        error = std::string(what) + " cannot be loaded: " + (why ? why : soname);
    }
    return lib;
}

} // namespace Engine
#endif
