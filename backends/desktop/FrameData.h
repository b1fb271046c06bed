#pragma once
// One frame as the GPU side draws it, built on the CPU from the scenes (FrameBuilder): per
// camera the mesh instances in batches and the world-space quads, then the UI on top.
// Plain data, laid out as the GPU buffers want it.
#include "platform/render/Rect.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace Desktop {

// One mesh drawn once: 10 vec4s per instance.
struct MeshInstance {
    glm::vec4 row0, row1, row2;          // the affine model matrix, by rows
    glm::vec4 normal0, normal1, normal2; // the normal matrix, by rows; normal0.w: 1 lit, 0 unlit, 2 water
    glm::vec4 color;                     // slot 0
    glm::vec4 band;                      // slot 1, tinting the middle band; alpha 0: none
    // Sprite atlas rectangles of the slots' textures as (u, v) at the picture's bottom-left
    // and top-right; zero width: no texture.
    glm::vec4 mainTexture, bandTexture;
};
static_assert(sizeof(MeshInstance) == 10 * 16);
constexpr int kInstanceVectors = 10;

struct MeshBatch {
    int mesh = -1;
    bool mirrored = false; // the model matrix flips handedness: the winding turns over
    bool transparent = false;
    uint32_t first = 0, count = 0; // instances
};

// A vertex of the flat things: UI, text, sprites, particles.
struct QuadVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
    float mode; // kSpriteMode samples the sprite atlas; kGlyphMode the glyph distance field
};
constexpr float kSpriteMode = 0.0f;
constexpr float kGlyphMode = 1.0f;
constexpr float kVideoMode = 2.0f; // samples the frame's video picture (FrameData::video)

struct VertexRange {
    uint32_t first = 0, count = 0; // triangles' vertices in FrameData::quads
};

struct CameraPass {
    Engine::Rect viewport; // pixels
    glm::mat4 view{1.0f}, projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    bool clearColor = true, clearDepth = true;
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
    // xyz: the view-space bend offset; w: 1 / bend distance, 0 for none.
    glm::vec4 bend{0.0f};
    // x: fog start, y: fog end, z: 1 when fog is on.
    glm::vec3 fog{0.0f};
    glm::vec4 fogColor{0.0f};
    float nearFade = 0.0f; // Camera::nearFadeDistance

    std::vector<MeshInstance> instances;
    std::vector<MeshBatch> batches; // opaque first, then transparent back to front
    VertexRange worldQuads;         // particles, sprites and world-space canvases (depth tested)
    VertexRange cameraCanvases;     // canvases in front of this camera (on top of its 3D)
};

struct FrameStats {
    int meshesDrawn = 0;
    int triangles = 0; // of the meshes drawn
    int meshesCulled = 0;
    int batches = 0;
    int particles = 0;
    int glyphs = 0;
    int graphics = 0;
};

struct FrameData {
    int width = 0, height = 0;
    std::vector<CameraPass> passes;
    std::vector<QuadVertex> quads;
    VertexRange overlay; // screen-space canvases, in pixels from the bottom-left
    // The video picture the frame's video quads show (an image sprite named "video:..."),
    // empty when none; one picture a frame, the first such image drawn.
    std::string video;
    float time = 0.0f; // the game clock, for surfaces that move on their own (water)
    FrameStats stats;

    // Keeps the passes' storage; the builder resizes and refills them.
    void Clear() {
        quads.clear();
        overlay = {};
        video.clear();
        stats = {};
    }
};

} // namespace Desktop
