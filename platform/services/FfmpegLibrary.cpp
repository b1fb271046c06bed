/*
 * Fills a table of FFmpeg functions from four shared libraries opened at run time. Load opens the
 * four, then resolves the listed names against them, and LoadOnce keeps the result, good or bad,
 * for the rest of the process.
 */
#include "platform/services/FfmpegLibrary.h"

#ifndef __EMSCRIPTEN__
#include "platform/services/LibraryLoader.h"

#include <dlfcn.h>

namespace Engine {
namespace {

LoadedLibrary<FfmpegLibrary> Load() {
    LoadedLibrary<FfmpegLibrary> l;
    // The versions the game was built against (their sonames come from the build).
    void* libs[4] = {};
    const char* names[4] = {QZ_LIBAVFORMAT_SONAME, QZ_LIBAVCODEC_SONAME, QZ_LIBSWSCALE_SONAME,
                            QZ_LIBAVUTIL_SONAME};
    // All four must open before a function is looked up; one failure ends the load with
    // OpenLibrary's reason.
    for (int i = 0; i < 4; ++i)
        if (!(libs[i] = OpenLibrary(names[i], "FFmpeg's libraries", l.error))) return l;
    // The function list does not say which library holds a name, so the handles are tried in the
    // order above and the first hit wins.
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
    return l;
}

} // namespace

const FfmpegLibrary* FfmpegLibrary::Get(std::string* error) { return LoadOnce(Load, error); }

} // namespace Engine
#endif
