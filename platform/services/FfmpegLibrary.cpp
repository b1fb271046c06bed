#include "platform/services/FfmpegLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>

#include <mutex>

namespace Engine {
namespace {

struct Loaded {
    FfmpegLibrary api;
    bool ok = false;
    std::string error;
};

Loaded Load() {
    Loaded l;
    // The versions the game was built against (their sonames come from the build).
    void* libs[4] = {};
    const char* names[4] = {QZ_LIBAVFORMAT_SONAME, QZ_LIBAVCODEC_SONAME, QZ_LIBSWSCALE_SONAME,
                            QZ_LIBAVUTIL_SONAME};
    for (int i = 0; i < 4; ++i) {
        libs[i] = dlopen(names[i], RTLD_NOW | RTLD_LOCAL);
        if (!libs[i]) {
            const char* why = dlerror();
            l.error = std::string("FFmpeg's libraries cannot be loaded: ") + (why ? why : names[i]);
            return l;
        }
    }
    const auto find = [&libs](const char* name) -> void* {
        for (void* lib : libs)
            if (void* f = dlsym(lib, name)) return f;
        return nullptr;
    };
#define QZ_FFMPEG_RESOLVE(name)                                                                              \
    l.api.name = reinterpret_cast<decltype(l.api.name)>(find(#name));                                        \
    if (!l.api.name) {                                                                                       \
        l.error = "FFmpeg's libraries lack " #name;                                                          \
        return l;                                                                                            \
    }
    QZ_FFMPEG_FUNCTIONS(QZ_FFMPEG_RESOLVE)
#undef QZ_FFMPEG_RESOLVE
    l.ok = true;
    return l; // the libraries stay loaded for the rest of the run
}

} // namespace

const FfmpegLibrary* FfmpegLibrary::Get(std::string* error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = Load(); });
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.api : nullptr;
}

} // namespace Engine
#endif
