/*
 * Draws each frame on the desktop through OpenGL, with one shader program for instanced meshes and
 * one for quads that carry sprites, text or video. Render has the FrameBuilder turn the current
 * state into a FrameData, then Submit brings the GPU copies of meshes, glyphs and video up to
 * date, streams quads and instances into the next buffers of a ring, and draws camera pass by
 * camera pass with the UI overlay last. All GL names live in Impl, so Initialise has to succeed
 * with a context current before anything is drawn, and Free returns to the empty state from any
 * point. The read-back methods return what has been drawn as pixels.
 */
#include "backends/desktop/GlRenderer.h"

#include "backends/desktop/GlApi.h"
#include "backends/desktop/RenderMath.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/services/VideoDecoder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

namespace Desktop {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// ---- shaders (GLSL ES 3.00 bodies; the prelude adds the version line) ----

const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iNormal0;
layout(location = 7) in vec4 iNormal1;
layout(location = 8) in vec4 iNormal2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iBand;
layout(location = 11) in vec4 iMainTexture;
layout(location = 12) in vec4 iBandTexture;
uniform mat4 uView;
uniform mat4 uProj;
uniform vec4 uBend; // xyz offset in view space, w = 1 / distance
out vec3 vNormal;
out vec4 vColor;
out vec4 vBand;
out float vLocalY;
out float vDepth;
out float vLit;
out vec2 vUv;
out vec4 vMainTexture;
out vec4 vBandTexture;
out vec3 vWorld;
void main() {
    vec4 p = vec4(aPos, 1.0);
    vWorld = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vec4 view = uView * vec4(vWorld, 1.0);
    vDepth = -view.z;
    float d = vDepth * uBend.w;
    view.xyz += uBend.xyz * (d * d);
    gl_Position = uProj * view;
    vNormal = vec3(dot(iNormal0.xyz, aNormal), dot(iNormal1.xyz, aNormal), dot(iNormal2.xyz, aNormal));
    vColor = iColor;
    vBand = iBand;
    vLocalY = aPos.y;
    vLit = iNormal0.w;
    vUv = aUv;
    vMainTexture = iMainTexture;
    vBandTexture = iBandTexture;
}
)";

// The steps run in a fixed order: fade-out discard, sprite colour, band, light, water, fog. vLit
// is a level rather than a flag: above 0.5 the face is lit, and above 1.5 it is lit and gets the
// water swell as well. A texture rectangle counts as present when its z exceeds its x, so an
// all-zero one keeps the plain colour. At a depth of 0.925 keep is (0.925 - 0.45) / 0.95 = 0.5,
// which drops about half the pixels. A light of 1.25 rolls off to 1 + 0.25 / 2 = 1.125.
const char* kMeshFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in vec4 vBand;
in float vLocalY;
in float vDepth;
in float vLit;
in vec2 vUv;
in vec4 vMainTexture;
in vec4 vBandTexture;
in vec3 vWorld;
uniform sampler2D uSprites;
uniform vec4 uClock; // x: the game clock in seconds
uniform vec4 uEye;   // the camera's position; w: its near fade distance, 0 for none
uniform vec3 uSunDir;
uniform vec4 uSunColor;
uniform vec4 uAmbient;
uniform vec4 uLightScale; // rgb: 1 / the light on a face turned to the sky; w: the wrap
uniform vec4 uFog; // start, end, on
uniform vec4 uFogColor;
uniform vec4 uBandRange;
out vec4 outColor;
// What comes nearer the camera than this (a gate banner or a pole it passes) thins out in a
// fine screen-door pattern instead of being sliced open by the near plane; the camera may ask
// for a wider margin, measured from its position (uEye.w).
const float kFadeNear = 0.45;
const float kFadeFar = 1.4;
void main() {
    float keep = clamp((vDepth - kFadeNear) / (kFadeFar - kFadeNear), 0.0, 1.0);
    if (uEye.w > 0.0) keep = min(keep, clamp((distance(vWorld, uEye.xyz) / uEye.w - 0.4) / 0.6, 0.0, 1.0));
    if (keep < 1.0) {
        float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
        if (keep <= noise) discard;
    }
    vec4 c = vColor;
    if (vMainTexture.z > vMainTexture.x) {
        vec4 t = texture(uSprites, mix(vMainTexture.xy, vMainTexture.zw, vUv));
        c = vec4(t.rgb, c.a * t.a);
    }
    if (vBand.a > 0.0 && vLocalY >= uBandRange.x && vLocalY <= uBandRange.y) {
        vec3 band = vBand.rgb;
        if (vBandTexture.z > vBandTexture.x) {
            float across = (vLocalY - uBandRange.x) / (uBandRange.y - uBandRange.x);
            band = texture(uSprites, mix(vBandTexture.xy, vBandTexture.zw, vec2(fract(vUv.x), across))).rgb;
        }
        c.rgb = mix(c.rgb, band, vBand.a);
    }
    vec3 rgb = c.rgb;
    if (vLit > 0.5) {
        vec3 n = dot(vNormal, vNormal) > 1e-12 ? normalize(vNormal) : vec3(0.0, 1.0, 0.0);
        // Wrapped a little round the sides, so faces away from the sun sit in a soft shade.
        float diffuse = max(dot(n, -uSunDir) * (1.0 - uLightScale.w) + uLightScale.w, 0.0);
        // Scaled so a face turned up shows its colour as chosen and the others fall into
        // shade; the few faces turned further to the sun roll off softly instead of clipping.
        vec3 light = (uAmbient.rgb + uSunColor.rgb * diffuse) * uLightScale.rgb;
        vec3 over = max(light - 1.0, 0.0);
        light = min(light, 1.0) + over / (1.0 + over * 4.0);
        rgb = c.rgb * light;
    }
    if (vLit > 1.5) {
        // Water: two slow swells crossing, lighter on their crests, with glints where they meet.
        vec2 q = vWorld.xz;
        float swell = sin(q.x * 2.3 + uClock.x * 1.7) * sin(q.y * 1.4 - uClock.x * 2.2);
        swell += 0.6 * sin((q.x - q.y) * 0.9 + uClock.x * 1.3);
        float glint = smoothstep(1.3, 1.55, swell);
        rgb = rgb * (0.93 + 0.07 * swell) + vec3(0.55, 0.65, 0.7) * glint;
    }
    if (uFog.z > 0.5) {
        float f = clamp((uFog.y - vDepth) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
        rgb = mix(uFogColor.rgb, rgb, f);
    }
    outColor = vec4(rgb, c.a);
}
)";

// Applies the same bend as the mesh shader, so world quads stay in line with the meshes around
// them. The shift grows with the square of the depth: with uBend.w = 0.01, a point 50 units away
// has d = 0.5 and moves by a quarter of uBend.xyz. A zero uBend leaves positions alone, which is
// how canvases and the overlay are drawn.
const char* kQuadVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform mat4 uView;
uniform mat4 uProj;
uniform vec4 uBend;
out vec2 vUv;
out vec4 vColor;
out float vMode;
out float vDepth;
void main() {
    vec4 view = uView * vec4(aPos, 1.0);
    vDepth = -view.z;
    float d = vDepth * uBend.w;
    view.xyz += uBend.xyz * (d * d);
    gl_Position = uProj * view;
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
}
)";

// One draw call can mix all three kinds of quad, because the mode travels with the vertices: below
// 0.5 samples the sprites, above 1.5 the video, and anything between reads the glyph distance
// field. Text takes its colour from the vertex and only its coverage from the texture. Nearly
// clear pixels are dropped before fog is mixed in, and fog changes the colour but not the alpha.
const char* kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vMode;
in float vDepth;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
uniform sampler2D uVideo;
uniform vec4 uFog;
uniform vec4 uFogColor;
out vec4 outColor;
void main() {
    vec4 c;
    if (vMode < 0.5) {
        c = texture(uSprites, vUv) * vColor;
    } else if (vMode > 1.5) {
        c = texture(uVideo, vUv) * vColor;
    } else {
        // Distance field: 0.5 is the outline; the edge softens over about a pixel.
        float d = texture(uGlyphs, vUv).r;
        float w = max(fwidth(d) * 0.75, 1e-3);
        c = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, d));
    }
    if (c.a <= 0.002) discard;
    if (uFog.z > 0.5) {
        float f = clamp((uFog.y - vDepth) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
        c.rgb = mix(uFogColor.rgb, c.rgb, f);
    }
    outColor = c;
}
)";

// Returns 0 on failure with the shader already deleted, so the caller has nothing to clean up. The
// error pointer may be null, and the log is cut to fit its buffer.
GLuint Compile(GLenum type, const char* body, std::string* error) {
    const GLuint s = gl.CreateShader(type);
    // The prelude has to be the first string, since GLSL wants the version line ahead of any other
    // code. The null length array tells GL that both strings end in a zero byte.
    const char* parts[2] = {ShaderPrelude(), body};
    gl.ShaderSource(s, 2, parts, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string("shader does not compile: ") + log;
        gl.DeleteShader(s);
        return 0;
    }
    return s;
}

// Builds a whole program from two shader bodies, or returns 0 with every object it made deleted
// again and the reason in error.
GLuint Link(const char* vs, const char* fs, std::string* error) {
    const GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        gl.DeleteShader(v);
        return 0;
    }
    const GLuint p = gl.CreateProgram();
    gl.AttachShader(p, v);
    gl.AttachShader(p, f);
    gl.LinkProgram(p);
    // An attached shader is only marked for deletion here; GL keeps it until the program lets go
    // of it. Deleting now, before the link status is read, means both outcomes are covered and
    // only the program needs tracking.
    gl.DeleteShader(v);
    gl.DeleteShader(f);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("shaders do not link: ") + log;
        gl.DeleteProgram(p);
        return 0;
    }
    return p;
}

// Init fills this by position, so the order of the fields must match the order of the lookups
// there. All of them are GLint, so a swapped pair would compile and send values to the wrong
// uniforms. Note that time holds the location of uClock.
struct MeshUniforms {
    GLint view, proj, bend, sunDir, sunColor, ambient, lightScale, fog, fogColor, bandRange, sprites, time,
        eye;
};
// Filled by position in Init as well, so a field added here needs its lookup at the same place in
// the list.
struct QuadUniforms {
    GLint view, proj, bend, fog, fogColor, sprites, glyphs, video;
};

// Plain names with no destructor, so copies are cheap and dropping one frees nothing on the GPU.
// Impl::Free does the deleting.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

} // namespace

// Holds everything the renderer owns. The builder and the last frame are CPU-side and survive
// Free, while the GL names are reset to zero by it, so a later Init can upload again from what the
// builder still has. The index into meshes is the mesh's number in the builder's MeshLibrary, so
// entries must be appended in order and not removed singly.
struct GlRenderer::Impl {
    FrameBuilder builder;
    FrameData frame;
    bool ready = false;
    GLuint meshProgram = 0, quadProgram = 0;
    MeshUniforms mu{};
    QuadUniforms qu{};
    std::vector<GpuMesh> meshes;
    // Streamed buffers in a ring: writing a buffer the driver may still be drawing from
    // makes it wait for that frame to finish.
    static constexpr int kRing = 3;
    GLuint instanceBuffers[kRing] = {};
    // A vertex array remembers the buffer that was bound when its attributes were set, so each
    // quad buffer has a vertex array of its own and switching ring slots needs no attribute calls.
    GLuint quadVaos[kRing] = {}, quadBuffers[kRing] = {};
    int ring = 0;
    GLuint instanceBuffer = 0; // this frame's
    // For each pass, the index of its first instance within the shared instance buffer, counted in
    // instances and not bytes.
    std::vector<uint32_t> passInstanceBase;
    GLuint spriteTexture = 0, glyphTexture = 0;
    // The playing clip's latest picture, uploaded again only when a new one is published.
    GLuint videoTexture = 0;
    std::string videoName;
    // Meaningful only together with videoName, as the version is compared for the same clip.
    uint64_t videoVersion = 0;
    // Wall-clock time spent on the CPU. Submit does not wait for the GPU, so submitSeconds is not
    // the time the drawing itself takes.
    double buildSeconds = 0, submitSeconds = 0;

    ~Impl() { Free(); }
    void Free();
    bool Init(std::string* error);
    void UploadMeshes();
    void UploadGlyphs();
    void UploadVideo();
    void Submit();
    void DrawMeshes(const CameraPass& pass, uint32_t instanceBase);
    void DrawQuads(const VertexRange& range, const glm::mat4& view, const glm::mat4& proj,
                   const CameraPass* fogAndBend);
};

// Deletes whatever exists, so a half-finished Init is undone too; with nothing created it
// makes no GL call at all (the destructor may run with no context).
void GlRenderer::Impl::Free() {
    ready = false;
    // Zeroing the name after the delete makes a second Free harmless and lets Init tell that
    // nothing is left.
    auto drop = [](auto del, GLuint& name) {
        if (name) del(1, &name);
        name = 0;
    };
    for (GpuMesh& g : meshes) {
        drop(gl.DeleteVertexArrays, g.vao);
        drop(gl.DeleteBuffers, g.vbo);
        drop(gl.DeleteBuffers, g.ibo);
    }
    // With the list empty, UploadMeshes starts again at mesh 0 and sends the whole library after
    // the next Init.
    meshes.clear();
    for (int r = 0; r < kRing; ++r) {
        drop(gl.DeleteBuffers, instanceBuffers[r]);
        drop(gl.DeleteVertexArrays, quadVaos[r]);
        drop(gl.DeleteBuffers, quadBuffers[r]);
    }
    instanceBuffer = 0;
    drop(gl.DeleteTextures, spriteTexture);
    drop(gl.DeleteTextures, glyphTexture);
    drop(gl.DeleteTextures, videoTexture);
    videoName.clear();
    videoVersion = 0;
    // Programs are deleted by value, one at a time, not through a count and a pointer, so they
    // don't fit the helper above.
    if (meshProgram) gl.DeleteProgram(meshProgram);
    if (quadProgram) gl.DeleteProgram(quadProgram);
    meshProgram = quadProgram = 0;
}

// Creates the programs, the ring buffers and the two atlas textures. A failure returns at once and
// leaves what was already made in place; Initialise calls Free for that. Meshes and the video
// texture are not made here but in Submit, when they are first needed.
bool GlRenderer::Impl::Init(std::string* error) {
    meshProgram = Link(kMeshVertex, kMeshFragment, error);
    if (!meshProgram) return false;
    quadProgram = Link(kQuadVertex, kQuadFragment, error);
    if (!quadProgram) return false;
    auto u = [](GLuint p, const char* name) { return gl.GetUniformLocation(p, name); };
    // A uniform that the GLSL compiler finds unused gets location -1, and GL ignores writes to it,
    // so a missing location is not treated as an error.
    mu = {u(meshProgram, "uView"),       u(meshProgram, "uProj"),     u(meshProgram, "uBend"),
          u(meshProgram, "uSunDir"),     u(meshProgram, "uSunColor"), u(meshProgram, "uAmbient"),
          u(meshProgram, "uLightScale"), u(meshProgram, "uFog"),      u(meshProgram, "uFogColor"),
          u(meshProgram, "uBandRange"),  u(meshProgram, "uSprites"),  u(meshProgram, "uClock"),
          u(meshProgram, "uEye")};
    qu = {u(quadProgram, "uView"),   u(quadProgram, "uProj"),     u(quadProgram, "uBend"),
          u(quadProgram, "uFog"),    u(quadProgram, "uFogColor"), u(quadProgram, "uSprites"),
          u(quadProgram, "uGlyphs"), u(quadProgram, "uVideo")};

    gl.GenBuffers(kRing, instanceBuffers);
    gl.GenVertexArrays(kRing, quadVaos);
    gl.GenBuffers(kRing, quadBuffers);
    for (int r = 0; r < kRing; ++r) {
        // The vertex array must be bound first, because the attribute calls below are recorded in
        // it along with the buffer bound at that moment. The buffers have no storage yet; Submit
        // gives them some each frame without upsetting these pointers.
        gl.BindVertexArray(quadVaos[r]);
        gl.BindBuffer(GL_ARRAY_BUFFER, quadBuffers[r]);
        const GLsizei stride = sizeof(QuadVertex);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(QuadVertex, position)));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(QuadVertex, color)));
        gl.EnableVertexAttribArray(3);
        gl.VertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(QuadVertex, mode)));
    }
    // Unbinding keeps later attribute or index buffer calls from altering the last vertex array by
    // accident.
    gl.BindVertexArray(0);

    auto texture = [](GLuint& t, GLint internal, GLenum format, int size, const void* pixels) {
        gl.GenTextures(1, &t);
        gl.BindTexture(GL_TEXTURE_2D, t);
        // GL's default minifying filter expects mipmaps. Only level 0 is supplied, so without this
        // line the texture would be incomplete and could not be sampled properly.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.TexImage2D(GL_TEXTURE_2D, 0, internal, size, size, 0, format, GL_UNSIGNED_BYTE, pixels);
    };
    // GL assumes by default that rows start at multiples of four bytes. The glyph atlas has one
    // byte per pixel and is packed tightly, so any other row length would come out skewed.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    texture(spriteTexture, GL_RGBA8, GL_RGBA, SpriteAtlas::kSize, builder.sprites().pixels().data());
    texture(glyphTexture, GL_R8, GL_RED, GlyphAtlas::kSize, builder.glyphs().pixels().data());
    int first = 0, end = 0;
    builder.glyphs().TakeDirtyRows(first, end); // all of it was just uploaded
    // GL holds an error until it is read, so this one check at the end covers all the set-up calls
    // above.
    if (const GLenum e = gl.GetError(); e != GL_NO_ERROR) {
        if (error) *error = "GL error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
    return true;
}

// Sends the meshes the library has gained since the last call. The number already uploaded is also
// the next mesh to fetch: with 5 uploaded and 7 in the library, meshes 5 and 6 are sent. A mesh
// changed in the library after its upload is not sent again.
void GlRenderer::Impl::UploadMeshes() {
    MeshLibrary& lib = builder.meshes();
    while (static_cast<int>(meshes.size()) < lib.Count()) {
        const MeshData& data = lib.Get(static_cast<int>(meshes.size()));
        GpuMesh g;
        gl.GenVertexArrays(1, &g.vao);
        gl.GenBuffers(1, &g.vbo);
        gl.GenBuffers(1, &g.ibo);
        gl.BindVertexArray(g.vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                      data.vertices.data(), GL_STATIC_DRAW);
        const GLsizei stride = sizeof(MeshVertex);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        gl.EnableVertexAttribArray(1);
        gl.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        // The index buffer binding is part of the vertex array's state, so it must be made while
        // g.vao is bound; DrawMeshes then gets it back by binding the vertex array alone.
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                      static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)), data.indices.data(),
                      GL_STATIC_DRAW);
        gl.EnableVertexAttribArray(2);
        gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        // The per-instance attributes follow the three per-vertex ones. The divisor of 1 steps
        // them once per instance instead of once per vertex. Their pointers are left to
        // DrawMeshes, because the buffer and offset differ from batch to batch.
        for (GLuint a = 3; a < 3 + kInstanceVectors; ++a) {
            gl.EnableVertexAttribArray(a);
            gl.VertexAttribDivisor(a, 1);
        }
        gl.BindVertexArray(0);
        g.indexCount = static_cast<GLsizei>(data.indices.size());
        meshes.push_back(g);
    }
}

// Sends just the band of atlas rows that changed, from first up to but not including end. With
// first = 16 and end = 48, it uploads 32 full rows starting at byte 16 * kSize, as a pixel is one
// byte.
void GlRenderer::Impl::UploadGlyphs() {
    int first = 0, end = 0;
    if (!builder.glyphs().TakeDirtyRows(first, end)) return;
    gl.BindTexture(GL_TEXTURE_2D, glyphTexture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, first, GlyphAtlas::kSize, end - first, GL_RED, GL_UNSIGNED_BYTE,
                     builder.glyphs().pixels().data() + static_cast<size_t>(first) * GlyphAtlas::kSize);
}

// Draws one pass's batches in the order they are listed. instanceBase is where the pass starts in
// the shared instance buffer, which Submit must have filled already. A pass without batches
// returns before touching any GL state, so the caller can't count on the state set here.
void GlRenderer::Impl::DrawMeshes(const CameraPass& pass, uint32_t instanceBase) {
    if (pass.batches.empty()) return;
    gl.UseProgram(meshProgram);
    gl.UniformMatrix4fv(mu.view, 1, GL_FALSE, glm::value_ptr(pass.view));
    gl.UniformMatrix4fv(mu.proj, 1, GL_FALSE, glm::value_ptr(pass.projection));
    gl.Uniform4fv(mu.bend, 1, glm::value_ptr(pass.bend));
    const glm::vec3 sun = Engine::RenderSettings::sunDirection;
    // Normalising a zero vector would give NaN and spoil the light on every lit face, so a missing
    // direction becomes a sun straight overhead.
    const glm::vec3 sunDir = glm::length(sun) > 0.0f ? glm::normalize(sun) : glm::vec3(0.0f, -1.0f, 0.0f);
    gl.Uniform3fv(mu.sunDir, 1, glm::value_ptr(sunDir));
    gl.Uniform4fv(mu.sunColor, 1, glm::value_ptr(Engine::RenderSettings::sunColor));
    const glm::vec4 ambient = Engine::RenderSettings::ambientLight;
    const glm::vec4 sunColor = Engine::RenderSettings::sunColor;
    gl.Uniform4fv(mu.ambient, 1, glm::value_ptr(ambient));
    // Computed from the very ambient, sun colour and direction sent above, so the scale always
    // fits the light the shader works out.
    gl.Uniform4fv(mu.lightScale, 1, glm::value_ptr(LightScale(ambient, sunColor, sunDir)));
    const glm::vec4 fog(pass.fog, 0.0f);
    gl.Uniform4fv(mu.fog, 1, glm::value_ptr(fog));
    gl.Uniform4fv(mu.fogColor, 1, glm::value_ptr(pass.fogColor));
    const glm::vec4 band(kBandLow, kBandHigh, 0.0f, 0.0f);
    gl.Uniform4fv(mu.bandRange, 1, glm::value_ptr(band));
    gl.Uniform1i(mu.sprites, 0);
    const glm::vec4 clock(frame.time, 0.0f, 0.0f, 0.0f);
    gl.Uniform4fv(mu.time, 1, glm::value_ptr(clock));
    const glm::vec4 eye(pass.cameraPosition, pass.nearFade);
    gl.Uniform4fv(mu.eye, 1, glm::value_ptr(eye));

    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    // Mirrors the GL blend state, so the switches below are made only where opaque and transparent
    // batches meet.
    bool blending = false;
    gl.Disable(GL_BLEND);
    gl.DepthMask(GL_TRUE);
    for (const MeshBatch& b : pass.batches) {
        // A batch whose mesh number has no GPU copy is skipped rather than read past the end of
        // the list.
        if (b.mesh < 0 || b.mesh >= static_cast<int>(meshes.size())) continue;
        if (b.transparent != blending) {
            blending = b.transparent;
            if (blending) {
                gl.Enable(GL_BLEND);
                // Alpha has its own factors so that the target's coverage stays right.
                // Half-transparent over opaque gives 0.5 + 1 * 0.5 = 1; with the colour factors it
                // would be 0.5 * 0.5 + 0.5 = 0.75 and leave a hole in the alpha channel.
                gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                // Transparent surfaces are still tested against depth but don't write it, so one
                // of them can't hide another drawn after it.
                gl.DepthMask(GL_FALSE);
            } else {
                gl.Disable(GL_BLEND);
                gl.DepthMask(GL_TRUE);
            }
        }
        // The world is left-handed and the view flips z, so outward faces show clockwise;
        // a mirrored model turns them over once more.
        gl.FrontFace(b.mirrored ? GL_CCW : GL_CW);
        const GpuMesh& g = meshes[static_cast<size_t>(b.mesh)];
        gl.BindVertexArray(g.vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // The draw call used here has no parameter for a first instance, so the start goes into
        // the attribute pointers as a byte offset. With instanceBase = 100 and b.first = 20, the
        // batch begins at instance 120 of the buffer.
        const size_t base = static_cast<size_t>(instanceBase + b.first) * sizeof(MeshInstance);
        for (GLuint k = 0; k < kInstanceVectors; ++k)
            gl.VertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                   reinterpret_cast<void*>(base + k * sizeof(glm::vec4)));
        gl.DrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                 static_cast<GLsizei>(b.count));
    }
    gl.BindVertexArray(0);
    // Quads are drawn without culling, so their winding does not matter.
    gl.Disable(GL_CULL_FACE);
    gl.DepthMask(GL_TRUE);
}

// Draws a run of vertices from this frame's quad buffer. With no pass given, fog and bend are sent
// as zero, which turns both off; they must be sent all the same, since uniforms keep their values
// from the previous draw. Depth testing and depth writes are left as the caller set them.
void GlRenderer::Impl::DrawQuads(const VertexRange& range, const glm::mat4& view, const glm::mat4& proj,
                                 const CameraPass* pass) {
    if (range.count == 0) return;
    gl.UseProgram(quadProgram);
    gl.UniformMatrix4fv(qu.view, 1, GL_FALSE, glm::value_ptr(view));
    gl.UniformMatrix4fv(qu.proj, 1, GL_FALSE, glm::value_ptr(proj));
    const glm::vec4 none(0.0f);
    gl.Uniform4fv(qu.bend, 1, glm::value_ptr(pass ? pass->bend : none));
    const glm::vec4 fog = pass ? glm::vec4(pass->fog, 0.0f) : none;
    gl.Uniform4fv(qu.fog, 1, glm::value_ptr(fog));
    gl.Uniform4fv(qu.fogColor, 1, glm::value_ptr(pass ? pass->fogColor : none));
    // These are texture unit numbers and must agree with the units Submit binds: sprites on 0,
    // glyphs on 1, video on 2.
    gl.Uniform1i(qu.sprites, 0);
    gl.Uniform1i(qu.glyphs, 1);
    gl.Uniform1i(qu.video, 2);
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Valid only after Submit has advanced ring and filled that slot's buffer.
    gl.BindVertexArray(quadVaos[ring]);
    gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(range.first), static_cast<GLsizei>(range.count));
    gl.BindVertexArray(0);
}

// Keeps the last good picture whenever there is nothing usable to replace it: no clip named, none
// found, or a buffer too short for its size.
void GlRenderer::Impl::UploadVideo() {
    if (frame.video.empty()) return;
    const Engine::VideoPicture* pic = Engine::VideoFrames::Find(frame.video);
    // The upload reads four bytes per pixel, so a 640 by 360 picture needs 921600 bytes. The sizes
    // are widened before multiplying, so the product can't overflow an int.
    if (!pic || pic->width <= 0 || pic->height <= 0 ||
        pic->rgba.size() < static_cast<size_t>(pic->width) * static_cast<size_t>(pic->height) * 4)
        return;
    // The name is compared as well as the version, because two clips may have reached the same
    // version number.
    if (videoTexture && frame.video == videoName && pic->version == videoVersion) return;
    if (!videoTexture) {
        gl.GenTextures(1, &videoTexture);
        gl.BindTexture(GL_TEXTURE_2D, videoTexture);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    gl.BindTexture(GL_TEXTURE_2D, videoTexture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows top first, as the quads' texture coordinates expect (v = 0 at the picture's top).
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pic->width, pic->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  pic->rgba.data());
    videoName = frame.video;
    videoVersion = pic->version;
}

// Draws the frame that Build has prepared. Uploads come first, then the shared bindings and
// streamed buffers, then the passes in order, then the overlay, so later passes and the UI land on
// top of earlier ones.
void GlRenderer::Impl::Submit() {
    // The uploads bind textures to whichever unit is active, so they have to come before the units
    // are set up for drawing further down.
    UploadMeshes();
    UploadGlyphs();
    UploadVideo();
    // A window with no area would otherwise make the orthographic matrix below divide by zero.
    const int w = std::max(frame.width, 1), h = std::max(frame.height, 1);
    // Clears obey the scissor box and the write masks, so leftovers from an earlier frame or from
    // other GL code are reset first.
    gl.Disable(GL_SCISSOR_TEST);
    gl.Viewport(0, 0, w, h);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    if (frame.passes.empty()) {
        // Nothing looks at the world: a black screen under the UI.
        gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, spriteTexture);
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, glyphTexture);
    gl.ActiveTexture(GL_TEXTURE2);
    // Until a clip has delivered a picture, the sprite atlas fills this unit, so the video sampler
    // always has a texture behind it.
    gl.BindTexture(GL_TEXTURE_2D, videoTexture ? videoTexture : spriteTexture);
    gl.ActiveTexture(GL_TEXTURE0);
    // Slots go 0, 1, 2, 0 and so on, so a buffer is written again only on the third frame after
    // its last use. This must happen before any DrawQuads call, which picks its vertex array by
    // the same index.
    ring = (ring + 1) % kRing;
    gl.BindBuffer(GL_ARRAY_BUFFER, quadBuffers[ring]);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.quads.size() * sizeof(QuadVertex)),
                  frame.quads.data(), GL_STREAM_DRAW);
    // Every pass's instances in one upload.
    instanceBuffer = instanceBuffers[ring];
    passInstanceBase.clear();
    size_t total = 0;
    // Each pass starts where the one before it ends. Passes with 10, 0 and 5 instances get the
    // bases 0, 10 and 10, and the total is 15.
    for (const CameraPass& pass : frame.passes) {
        passInstanceBase.push_back(static_cast<uint32_t>(total));
        total += pass.instances.size();
    }
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Passing no data only reserves room for all passes; the loop below then copies each one to
    // its place. Fresh storage also lets the driver set the old contents aside instead of waiting
    // for them.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(MeshInstance)), nullptr,
                  GL_STREAM_DRAW);
    for (size_t p = 0; p < frame.passes.size(); ++p)
        if (!frame.passes[p].instances.empty())
            gl.BufferSubData(GL_ARRAY_BUFFER,
                             static_cast<GLintptr>(passInstanceBase[p] * sizeof(MeshInstance)),
                             static_cast<GLsizeiptr>(frame.passes[p].instances.size() * sizeof(MeshInstance)),
                             frame.passes[p].instances.data());

    for (size_t p = 0; p < frame.passes.size(); ++p) {
        const CameraPass& pass = frame.passes[p];
        const int x = static_cast<int>(std::lround(pass.viewport.x)),
                  y = static_cast<int>(std::lround(pass.viewport.y));
        const int vw = static_cast<int>(std::lround(pass.viewport.width));
        const int vh = static_cast<int>(std::lround(pass.viewport.height));
        // Checked after rounding, so a viewport 0.4 pixels wide is skipped too.
        if (vw <= 0 || vh <= 0) continue;
        gl.Viewport(x, y, vw, vh);
        // The viewport does not limit a clear, but the scissor box does. Without it, a pass
        // covering part of the screen would wipe what the other passes drew.
        gl.Enable(GL_SCISSOR_TEST);
        gl.Scissor(x, y, vw, vh);
        GLbitfield clear = 0;
        if (pass.clearColor) {
            gl.ClearColor(pass.background.x, pass.background.y, pass.background.z, 1.0f);
            clear |= GL_COLOR_BUFFER_BIT;
        }
        if (pass.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
        if (clear) gl.Clear(clear);
        DrawMeshes(pass, passInstanceBase[p]);
        // Set again because DrawMeshes leaves the state alone for a pass without batches. World
        // quads are hidden by nearer meshes but write no depth, so their clear edges don't cut
        // into one another.
        gl.Enable(GL_DEPTH_TEST);
        gl.DepthMask(GL_FALSE);
        DrawQuads(pass.worldQuads, pass.view, pass.projection, &pass);
        // Camera canvases use the pass's matrices but lie over its whole world, whatever their
        // depth, and take no fog or bend.
        gl.Disable(GL_DEPTH_TEST);
        DrawQuads(pass.cameraCanvases, pass.view, pass.projection, nullptr);
        // A depth clear has no effect while depth writes are off, so the next pass needs them back
        // on before it clears.
        gl.DepthMask(GL_TRUE);
        gl.Disable(GL_SCISSOR_TEST);
    }

    gl.Viewport(0, 0, w, h);
    gl.Disable(GL_DEPTH_TEST);
    // One unit is one pixel, with the origin at the lower left and y going up. The wide depth
    // range keeps overlay quads from being clipped for their z.
    const glm::mat4 ortho =
        glm::ortho(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -10000.0f, 10000.0f);
    DrawQuads(frame.overlay, glm::mat4(1.0f), ortho, nullptr);
    gl.Disable(GL_BLEND);
}

GlRenderer::GlRenderer() : m(std::make_unique<Impl>()) {}
// Defined here rather than in the header, because unique_ptr needs the complete Impl to destroy
// it.
GlRenderer::~GlRenderer() = default;

// Can be called again to start over: the old GL objects go first, then everything is built anew
// from the builder's atlases and meshes. On failure the renderer is left empty and not ready, with
// the reason in error. A GL context must be current.
bool GlRenderer::Initialise(std::string* error) {
    m->Free();
    m->ready = m->Init(error);
    if (!m->ready) m->Free(); // what the failed start made
    return m->ready;
}

// Also clears ready, so Render does nothing until Initialise succeeds again. It should run while
// the context that made the objects is still current.
void GlRenderer::Release() { m->Free(); }
bool GlRenderer::ready() const { return m->ready; }

// Does nothing until Initialise has succeeded. Build has to finish before Submit, which uploads
// the meshes and glyphs the builder holds by then and draws from the same m->frame. The clock is
// read around both halves to time them apart.
void GlRenderer::Render() {
    if (!m->ready) return;
    const Clock::time_point t0 = Clock::now();
    m->builder.Build(m->frame, Engine::Screen::width(), Engine::Screen::height());
    const Clock::time_point t1 = Clock::now();
    m->Submit();
    const Clock::time_point t2 = Clock::now();
    m->buildSeconds = Seconds(t0, t1);
    m->submitSeconds = Seconds(t1, t2);
}

double GlRenderer::lastBuildSeconds() const { return m->buildSeconds; }
double GlRenderer::lastSubmitSeconds() const { return m->submitSeconds; }
// Refers to the frame itself and not a copy, so the next Render overwrites what the caller sees.
const FrameData& GlRenderer::lastFrame() const { return m->frame; }
FrameBuilder& GlRenderer::builder() { return m->builder; }

std::string GlRenderer::Description() const {
    if (!m->ready) return "no GL context";
    auto str = [](GLenum e) {
        // GL returns null for a string it can't supply, and building a std::string from null is
        // undefined, hence the fallback.
        const auto* s = reinterpret_cast<const char*>(gl.GetString(e));
        return std::string(s ? s : "?");
    };
    GLint samples = 0;
    gl.GetIntegerv(GL_SAMPLES, &samples);
    std::string d = str(GL_VERSION) + ", " + str(GL_RENDERER);
    if (samples > 1) d += ", " + std::to_string(samples) + "x multisampled";
    return d;
}

// Reads the lower-left width by height block of the current framebuffer and hands it back top row
// first, four bytes per pixel. When it refuses at the start, rgba is left untouched; after a GL
// error it has already been resized and overwritten.
bool GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
    if (!m->ready || width <= 0 || height <= 0) return false;
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL reads bottom-up; images are top-down.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in, in place. With a height of 5, rows 0 and 4 change places,
    // then 1 and 3, and the middle row stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    return gl.GetError() == GL_NO_ERROR;
}

// Here y counts from the bottom, as in GL, unlike the rows ReadPixels returns. Channels are scaled
// from bytes to 0..1, so 51 becomes 0.2. A renderer that isn't ready or a GL error gives nullopt,
// which keeps failure apart from a black pixel.
std::optional<glm::vec4> GlRenderer::ReadPixel(int x, int y) const {
    if (!m->ready) return std::nullopt;
    uint8_t px[4] = {0, 0, 0, 0};
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    if (gl.GetError() != GL_NO_ERROR) return std::nullopt;
    return glm::vec4(px[0], px[1], px[2], px[3]) / 255.0f;
}

} // namespace Desktop
