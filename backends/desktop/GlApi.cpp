/*
 * Fills the global table of GL entry points through the caller's loader and keeps the flavour it
 * was given, which later selects the shader version line.
 */
#include "backends/desktop/GlApi.h"

namespace Desktop {

GlFunctions gl;

namespace {
GlFlavour g_flavour = GlFlavour::ES3;
}

bool LoadGl(GlLoader loader, GlFlavour flavour, const char** missing) {
    g_flavour = flavour;
    gl = GlFunctions{};
    bool ok = true;
// A miss doesn't stop the loading, so the remaining pointers are still filled; `ok` makes sure
// only the first missing name is reported. `missing` may be null and is left untouched on success.
#define QZ_GL_LOAD(Name, NAME)                                                                               \
    gl.Name = reinterpret_cast<PFNGL##NAME##PROC>(loader("gl" #Name));                                       \
    if (!gl.Name && ok) {                                                                                    \
        ok = false;                                                                                          \
        if (missing) *missing = "gl" #Name;                                                                  \
    }
    QZ_GL_FUNCTIONS(QZ_GL_LOAD)
#undef QZ_GL_LOAD
    return ok;
}

GlFlavour CurrentGlFlavour() { return g_flavour; }

// GLSL wants #version ahead of all other code, so this text goes first.
const char* ShaderPrelude() {
    // GLSL 3.30 reads the ES 3.00 bodies as they are; precision statements are accepted there.
    return g_flavour == GlFlavour::ES3 ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                       : "#version 330 core\nprecision highp float;\n";
}

} // namespace Desktop
