/*
 * One macro list drives both the table and its loading: GlFunctions expands it into typed
 * pointers, and LoadGl expands it again to fill them, so the two can't drift apart. The pointers
 * start out null, so LoadGl has to run, with the context current, before anything is called
 * through `gl`. LoadGl also stores the flavour it is given, and ShaderPrelude answers from that,
 * so shader text is put together after loading. With GL_GLES_PROTOTYPES at 0 the header supplies
 * types, constants and the PFNGL pointer types but declares no functions, which leaves no direct
 * GL call to resolve at link time.
 */
#pragma once
// The one place where OpenGL ES 3.0 and desktop OpenGL 3.3 core differ for this renderer.
// Everything is called through `gl`, a table of entry points loaded from the current
// context, so the same code runs on an ES context (Mesa's EGL, later WebGL 2) and on a
// desktop core context. Shaders are written in GLSL ES 3.00; ShaderPrelude() gives the
// version line the context needs. Types and constants come from the ES 3 header, which
// match desktop GL for everything used here.
//
// Only backend sources include this; engine and game headers never see GL.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

namespace Desktop {

// The caller of LoadGl states the flavour; it is not detected from the context. It doesn't change
// which functions are loaded, only the text ShaderPrelude returns: `#version 300 es` for ES3,
// `#version 330 core` for Desktop33. It has to match the real context, which may otherwise refuse
// to compile the shaders.
enum class GlFlavour { ES3, Desktop33 };

// X(Name, NAME): the function glName of type PFNGLNAMEPROC.
#define QZ_GL_FUNCTIONS(X)                                                                                   \
    X(ActiveTexture, ACTIVETEXTURE)                                                                          \
    X(AttachShader, ATTACHSHADER)                                                                            \
    X(BindBuffer, BINDBUFFER)                                                                                \
    X(BindTexture, BINDTEXTURE)                                                                              \
    X(BindVertexArray, BINDVERTEXARRAY)                                                                      \
    X(BlendFuncSeparate, BLENDFUNCSEPARATE)                                                                  \
    X(BufferData, BUFFERDATA)                                                                                \
    X(BufferSubData, BUFFERSUBDATA)                                                                          \
    X(Clear, CLEAR)                                                                                          \
    X(ClearColor, CLEARCOLOR)                                                                                \
    X(ColorMask, COLORMASK)                                                                                  \
    X(CompileShader, COMPILESHADER)                                                                          \
    X(CreateProgram, CREATEPROGRAM)                                                                          \
    X(CreateShader, CREATESHADER)                                                                            \
    X(CullFace, CULLFACE)                                                                                    \
    X(DeleteBuffers, DELETEBUFFERS)                                                                          \
    X(DeleteProgram, DELETEPROGRAM)                                                                          \
    X(DeleteShader, DELETESHADER)                                                                            \
    X(DeleteTextures, DELETETEXTURES)                                                                        \
    X(DeleteVertexArrays, DELETEVERTEXARRAYS)                                                                \
    X(DepthFunc, DEPTHFUNC)                                                                                  \
    X(DepthMask, DEPTHMASK)                                                                                  \
    X(Disable, DISABLE)                                                                                      \
    X(DrawArrays, DRAWARRAYS)                                                                                \
    X(DrawElementsInstanced, DRAWELEMENTSINSTANCED)                                                          \
    X(Enable, ENABLE)                                                                                        \
    X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY)                                                      \
    X(Finish, FINISH)                                                                                        \
    X(FrontFace, FRONTFACE)                                                                                  \
    X(GenBuffers, GENBUFFERS)                                                                                \
    X(GenTextures, GENTEXTURES)                                                                              \
    X(GenVertexArrays, GENVERTEXARRAYS)                                                                      \
    X(GetError, GETERROR)                                                                                    \
    X(GetIntegerv, GETINTEGERV)                                                                              \
    X(GetProgramInfoLog, GETPROGRAMINFOLOG)                                                                  \
    X(GetProgramiv, GETPROGRAMIV)                                                                            \
    X(GetShaderInfoLog, GETSHADERINFOLOG)                                                                    \
    X(GetShaderiv, GETSHADERIV)                                                                              \
    X(GetString, GETSTRING)                                                                                  \
    X(GetUniformLocation, GETUNIFORMLOCATION)                                                                \
    X(LinkProgram, LINKPROGRAM)                                                                              \
    X(PixelStorei, PIXELSTOREI)                                                                              \
    X(ReadPixels, READPIXELS)                                                                                \
    X(Scissor, SCISSOR)                                                                                      \
    X(ShaderSource, SHADERSOURCE)                                                                            \
    X(TexImage2D, TEXIMAGE2D)                                                                                \
    X(TexParameteri, TEXPARAMETERI)                                                                          \
    X(TexSubImage2D, TEXSUBIMAGE2D)                                                                          \
    X(Uniform1i, UNIFORM1I)                                                                                  \
    X(Uniform3fv, UNIFORM3FV)                                                                                \
    X(Uniform4fv, UNIFORM4FV)                                                                                \
    X(UniformMatrix4fv, UNIFORMMATRIX4FV)                                                                    \
    X(UseProgram, USEPROGRAM)                                                                                \
    X(VertexAttribDivisor, VERTEXATTRIBDIVISOR)                                                              \
    X(VertexAttribPointer, VERTEXATTRIBPOINTER)                                                              \
    X(Viewport, VIEWPORT)

// Members carry the GL name without its prefix, so glDrawArrays is called as gl.DrawArrays(...). A
// new function takes one more X line in the list above and nothing else. Its pointer type must
// exist in the ES 3 header or this struct won't compile, and both kinds of context must offer it
// under the same name, since a single missing entry makes LoadGl return false.
struct GlFunctions {
// The list gives each name twice because the preprocessor can't change case: the mixed-case form
// becomes the member here and the looked-up string in LoadGl, the upper-case form completes the
// pointer type. X(BindBuffer, BINDBUFFER) turns into `PFNGLBINDBUFFERPROC BindBuffer = nullptr;`.
// The null default is also what lets LoadGl reset the whole table by assigning a fresh
// GlFunctions.
#define QZ_GL_MEMBER(Name, NAME) PFNGL##NAME##PROC Name = nullptr;
    // No semicolon follows, as each expansion ends with its own. The helper macro is undefined
    // straight afterwards so that it doesn't leak into the sources including this header.
    QZ_GL_FUNCTIONS(QZ_GL_MEMBER)
#undef QZ_GL_MEMBER
};

// Declared here and defined once in GlApi.cpp, so all users share one table. It holds the pointers
// of the latest LoadGl call, which replaces every entry; on some platforms entry points are valid
// only for the context they were fetched from, so a new context calls for another load. After a
// failed load some entries are null, and calling through one is undefined behaviour.
extern GlFunctions gl;

using GlProc = void (*)();
using GlLoader = GlProc (*)(const char* name);

// Loads every entry point for the current context; on failure names the first one missing.
bool LoadGl(GlLoader loader, GlFlavour flavour, const char** missing);
// The flavour passed to the latest LoadGl call, even if that call failed, because it is stored
// before any function is looked up. Until the first call it is ES3.
GlFlavour CurrentGlFlavour();
// The version line (and default precision) to put before a GLSL ES 3.00 shader body.
const char* ShaderPrelude();

} // namespace Desktop
