#pragma once
// Turns the loaded scenes into FrameData, with no GPU involved (the null renderer runs it
// too). What it draws:
//   - every active, enabled MeshRenderer of every loaded scene, at its object's world
//     matrix times its size; runners posed by their Animator: the animator's object leans
//     and lifts, and the descendants named ArmL, ArmR, LegL and LegR swing about x around
//     their top end (the top of their own mesh when they carry one, else their origin);
//   - material slot 0 colours the mesh, slot 1 tints its middle band (kBandLow..kBandHigh
//     of the unit mesh's height), as a runner's flag band; a slot's mainTexture, when the
//     sprite atlas has it, paints that surface instead of its colour (the band wraps the
//     picture once around, upright); the colour's alpha still applies;
//   - a soft blob shadow under every skinned model (a runner's body), laid on the first
//     solid surface below it and fading as the model rises; with no collider below, at the
//     feet of the model's rigid body;
//   - particle systems as camera-facing billboards, sprite renderers as quads;
//   - for each enabled camera by depth: the meshes its culling mask takes, culled against its
//     view (widened by the curved-world bend), opaque ones batched by mesh, transparent ones
//     back to front;
//   - the UI: world-space canvases inside each camera's view, screen-space camera canvases
//     on top of their camera's view, overlay canvases last, all in sorting order; images
//     (sprite, colour, nine-slice borders, fills), rich text (glyphs and inline sprites),
//     group fader alpha, and a caret in a focused text field.
//
// Sections: FrameBuilder | UI geometry helpers (for tests)
#include "backends/desktop/FrameData.h"
#include "backends/desktop/GlyphAtlas.h"
#include "backends/desktop/MeshGen.h"
#include "backends/desktop/SpriteAtlas.h"
#include "platform/anim/Pose.h"

#include <glm/mat4x4.hpp>
#include <unordered_map>
#include <vector>

namespace Engine {
class Camera;
class Canvas;
class GameObject;
class Image;
class ParticleSystem;
class SpriteRenderer;
class TextBase;
} // namespace Engine

namespace Desktop {

constexpr float kBandLow = -0.1f;
constexpr float kBandHigh = 0.15f;

class FrameBuilder {
public:
    // The frame for a framebuffer of width x height pixels from the current runtime.
    void Build(FrameData& out, int width, int height);

    MeshLibrary& meshes() { return m_meshes; }
    const SpriteAtlas& sprites() const { return m_sprites; }
    GlyphAtlas& glyphs() { return m_glyphs; }

    // UI geometry of one graphic, appended to `out` in the graphic's world space.
    void EmitImage(const Engine::Image& image, std::vector<QuadVertex>& out);
    void EmitText(const Engine::TextBase& text, std::vector<QuadVertex>& out);

private:
    struct MeshItem {
        glm::mat4 model;
        glm::vec4 color, band, mainTexture, bandTexture;
        glm::vec3 centre;
        float radius;
        int mesh;
        int layer;
        float shading; // MeshInstance::normal0.w
        bool transparent, mirrored;
    };
    struct ParticleItem {
        const Engine::ParticleSystem* system;
        glm::mat4 toWorld;
        int layer;
    };
    struct SpriteItem {
        const Engine::SpriteRenderer* sprite;
        glm::mat4 world;
        int layer;
    };
    struct ShadowItem {
        glm::vec3 point; // on the surface below the model
        float radius, alpha;
        int layer;
    };
    struct PoseContext {
        Engine::Pose pose;
        bool active = false;
    };

    void Walk(const Engine::GameObject& go, const glm::mat4& parent, const PoseContext& pose);
    void BuildPass(const Engine::Camera& camera, CameraPass& pass, FrameData& out);
    void EmitParticles(const Engine::Camera& camera, std::vector<QuadVertex>& out);
    void EmitSprites(std::vector<QuadVertex>& out, uint32_t mask);
    void AddShadow(const Engine::GameObject& go, const glm::vec3& centre, const glm::vec3& extent, int layer);
    void EmitShadows(std::vector<QuadVertex>& out, uint32_t mask);
    void EmitCanvas(Engine::Canvas& canvas, std::vector<QuadVertex>& out);
    void EmitCanvasTree(Engine::Canvas& root, std::vector<QuadVertex>& out);
    float GroupAlpha(const Engine::GameObject* go);
    const glm::mat4& WorldOf(const Engine::GameObject* go);

    MeshLibrary m_meshes;
    glm::vec4 TextureRect(const Engine::Material* m) const;
    const SpriteAtlas& m_sprites = SpriteAtlas::Shared();
    GlyphAtlas m_glyphs;
    std::string m_video; // the first video picture met this frame

    std::vector<MeshItem> m_items;
    std::vector<ParticleItem> m_particles;
    std::vector<SpriteItem> m_spriteItems;
    std::vector<ShadowItem> m_shadows;
    std::vector<std::pair<float, uint32_t>> m_order; // scratch: sort keys and item indices
    std::unordered_map<const Engine::GameObject*, float> m_alphaMemo;
    std::unordered_map<const Engine::GameObject*, glm::mat4> m_worldMemo;
    FrameStats* m_stats = nullptr;
};

// Vertices of the part of the unit square [0,1]^2 that a radial fill shows, as a fan of
// triangles (three points each) around the fill's pivot.
std::vector<glm::vec2> RadialFillTriangles(int method, int origin, bool clockwise, float amount);

} // namespace Desktop
