/*
 * Turns the active scenes into flat lists for a renderer: batched mesh instances per camera, and
 * ranges of one shared list of quad vertices. Build first walks the object tree once and collects
 * meshes, particles, sprites and shadows in world space; BuildPass then culls, sorts and emits
 * that same collection for each camera, and the overlay canvases come last. UI is left out of the
 * walk and drawn from the canvases' own lists of graphics, with world matrices and group alphas
 * memoised for the length of one build. The collected items hold raw pointers into the scene, so
 * the scene must not change while a build runs. RadialFillTriangles is pure geometry on the unit
 * square, which EmitImage stretches over an image's rectangle.
 */
#include "backends/desktop/FrameBuilder.h"

#include "backends/desktop/RenderMath.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "platform/services/VideoDecoder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace Desktop {
namespace {

using Engine::Canvas;
using Engine::GameObject;
using Engine::RenderMode;

constexpr float kPi = 3.14159265358979f;

// The mask with 31 keeps the shift within the width of the word, where a larger shift would be
// undefined: layer 32 wraps to bit 0 and layer -1 to bit 31.
uint32_t LayerBit(int layer) { return 1u << (static_cast<unsigned>(layer) & 31u); }

// glm stores columns, so m[c][r] is column c, row r; a row takes the same element from each of the
// four columns.
glm::vec4 Row(const glm::mat4& m, int i) { return {m[0][i], m[1][i], m[2][i], m[3][i]}; }

// The uv rectangle is left, top, right, bottom with v growing downwards, so the lower edge y0
// takes uv.w and the upper edge y1 takes uv.y. Each quad is six vertices, two triangles without an
// index list, so the ranges kept in the frame count vertices.
void PushQuad(std::vector<QuadVertex>& out, const glm::mat4& m, float x0, float y0, float x1, float y1,
              const glm::vec4& uv, const glm::vec4& color, float mode) {
    auto at = [&m](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    const QuadVertex bl{at(x0, y0), {uv.x, uv.w}, color, mode};
    const QuadVertex br{at(x1, y0), {uv.z, uv.w}, color, mode};
    const QuadVertex tr{at(x1, y1), {uv.z, uv.y}, color, mode};
    const QuadVertex tl{at(x0, y1), {uv.x, uv.y}, color, mode};
    out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

// Where a ray from p (inside or on the unit square) leaves it.
glm::vec2 ExitPoint(glm::vec2 p, glm::vec2 d) {
    // Each axis gives the distance to the side the ray heads for, and the nearest side wins: from
    // (0.5, 0.5) along (1, 0), x gives 0.5, y is skipped, and the exit is (1, 0.5). The small
    // threshold matters for a pivot on an edge, where a cosine that should be zero but rounds to a
    // tiny negative would give distance 0 and collapse the sector.
    float t = 1e9f;
    for (int a = 0; a < 2; ++a) {
        if (d[a] > 1e-7f)
            t = std::min(t, (1.0f - p[a]) / d[a]);
        else if (d[a] < -1e-7f)
            t = std::min(t, -p[a] / d[a]);
    }
    return p + t * d;
}

// A camera-space canvas with no camera set counts as overlay. BuildPass matches such canvases by
// their camera, so this one would otherwise be drawn in no pass.
bool IsOverlay(const Canvas& c) {
    return c.renderMode == RenderMode::ScreenSpaceOverlay ||
           (c.renderMode == RenderMode::ScreenSpaceCamera && !c.worldCamera);
}

std::vector<Canvas*> RootCanvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::AllCanvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    // Sorting order decides, ties keep the order the canvases were enabled in.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    return roots;
}

} // namespace

// ---- FrameBuilder ----

void FrameBuilder::Build(FrameData& out, int width, int height) {
    out.Clear();
    out.width = width;
    out.height = height;
    m_stats = &out.stats;
    m_items.clear();
    m_particles.clear();
    m_spriteItems.clear();
    m_shadows.clear();
    // Both memos are keyed by object address and hold this frame's values. Kept over a build, they
    // would return old matrices and alphas, or those of a destroyed object whose address was
    // reused.
    m_alphaMemo.clear();
    m_worldMemo.clear();
    m_video.clear();
    Engine::Runtime* rt = Engine::Runtime::Current();
    if (!rt) return;
    out.time = Engine::Time::time();

    // One walk serves every camera: layers and visibility differ per camera and are tested later,
    // in BuildPass and the Emit methods.
    for (const auto& scene : rt->scenes())
        for (GameObject* root : scene->GetRootGameObjects())
            Walk(*root, glm::mat4(1.0f), PoseContext{});

    // Cameras are drawn from low depth to high, and the stable sort keeps cameras of equal depth
    // in the order the engine lists them.
    std::vector<Engine::Camera*> cameras = Engine::Camera::allCameras();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Engine::Camera* a, const Engine::Camera* b) { return a->depth < b->depth; });
    out.passes.resize(cameras.size());
    for (size_t i = 0; i < cameras.size(); ++i)
        BuildPass(*cameras[i], out.passes[i], out);

    const uint32_t start = static_cast<uint32_t>(out.quads.size());
    for (Canvas* c : RootCanvases())
        if (IsOverlay(*c)) EmitCanvasTree(*c, out.quads);
    // A range is a start index and a count, since pointers would break when the vector grows. With
    // 120 vertices before the overlay and 138 after, it is {120, 18}, which is three quads.
    out.overlay = {start, static_cast<uint32_t>(out.quads.size()) - start};
    out.video = std::move(m_video);
    m_video.clear();
    m_stats = nullptr;
}

// Depth-first, with the parent's world matrix and the pose context handed down. An inactive object
// ends its whole branch, so children need no check of their ancestors.
void FrameBuilder::Walk(const GameObject& go, const glm::mat4& parent, const PoseContext& ctx) {
    if (!go.activeInHierarchy()) return;
    const Engine::Transform& t = *go.transform();
    const Engine::Animator* animator = nullptr;
    // The components are scanned once before any item is made, because a canvas cancels the object
    // altogether and an animator changes the matrix that every item uses, wherever it stands in
    // the list. With several enabled animators the last one counts.
    for (const auto& c : go.components()) {
        if (auto* canvas = dynamic_cast<const Canvas*>(c.get()); canvas && canvas->enabled())
            return; // the UI pass
        if (auto* a = dynamic_cast<const Engine::Animator*>(c.get()); a && a->enabled()) animator = a;
    }

    // A copy, so a pose reaches this object's descendants but not its siblings. An animator
    // further down replaces the pose for its own branch.
    PoseContext inner = ctx;
    glm::mat4 local;
    if (animator) {
        inner.pose = animator->pose();
        inner.active = true;
        // Names are looked up only below an enabled animator; elsewhere an object that happens to
        // be named like a limb keeps its plain transform.
        local = PosedRootMatrix(t, inner.pose);
    } else if (Limb limb = ctx.active ? LimbFromName(go.name()) : Limb::None; limb != Limb::None) {
        // The pivot is half the mesh height above the object's origin, which is the top end of a
        // mesh centred there: a height of 0.8 gives 0.4. A limb without a mesh renderer turns
        // about its own origin.
        glm::vec3 pivot(0.0f);
        if (const auto* mr = go.GetComponent<Engine::MeshRenderer>()) pivot.y = 0.5f * mr->size.y;
        local = SwungLimbMatrix(t, SwingOf(ctx.pose, limb), pivot);
    } else {
        local = LocalMatrix(t);
    }
    const glm::mat4 world = parent * local;

    for (const auto& c : go.components()) {
        if (auto* mr = dynamic_cast<const Engine::MeshRenderer*>(c.get())) {
            if (!mr->enabled() || mr->IsMarkedForDestroy()) continue;
            MeshItem item;
            // The mesh size goes into the item's matrix alone. Put into world, it would stretch
            // the children too.
            item.model = world * glm::scale(glm::mat4(1.0f), mr->size);
            // The lengths of the matrix columns are the item's sides after all scaling, whatever
            // its rotation. The radius below is half the diagonal of that box: sides 1, 2, 2 have
            // diagonal 3 and radius 1.5.
            const glm::vec3 extent(glm::length(glm::vec3(item.model[0])),
                                   glm::length(glm::vec3(item.model[1])),
                                   glm::length(glm::vec3(item.model[2])));
            item.mesh = m_meshes.Select(mr->mesh, mr->size, extent);
            item.centre = glm::vec3(item.model[3]);
            item.radius = 0.5f * glm::length(extent);
            const Engine::Material* main = mr->material();
            item.color = main ? main->color : glm::vec4(1.0f);
            // The kind of shading travels as a number in the spare fourth component of normal0: 1
            // lit, 2 water, 0 for the rest. A mesh without a material is lit and white.
            item.shading = !main || main->shading == Engine::Shading::Lit ? 1.0f
                           : main->shading == Engine::Shading::Water      ? 2.0f
                                                                          : 0.0f;
            // A material not marked transparent still counts as such once its colour fades below
            // full alpha, so a fading object moves to the depth-sorted group. The margin keeps
            // rounding near 1 from doing that.
            item.transparent = (main && main->transparent) || item.color.w < 0.999f;
            const Engine::Material* band = mr->materials.size() > 1 ? mr->materials[1].get() : nullptr;
            item.band = band ? band->color : glm::vec4(0.0f);
            item.mainTexture = TextureRect(main);
            item.bandTexture = TextureRect(band);
            // A negative determinant means an odd number of flipped axes, which reverses the
            // winding of the triangles: scale (-1, 1, 1) is mirrored, (-1, -1, 1) is not. Mirrored
            // items get batches of their own so that culling can differ.
            item.mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
            item.layer = go.layer();
            m_items.push_back(item);
            if (dynamic_cast<const Engine::SkinnedMeshRenderer*>(mr) && mr->castShadows)
                AddShadow(go, item.centre, extent, item.layer);
        } else if (auto* ps = dynamic_cast<const Engine::ParticleSystem*>(c.get())) {
            if (ps->enabled() && ps->particleCount() > 0) m_particles.push_back({ps, world, go.layer()});
        } else if (auto* sr = dynamic_cast<const Engine::SpriteRenderer*>(c.get())) {
            if (sr->enabled()) m_spriteItems.push_back({sr, world, go.layer()});
        }
    }
    for (const auto& child : go.children())
        Walk(*child, world, inner);
}

// Fills one camera's pass from the lists that Walk collected. Opaque meshes come first, grouped by
// mesh, then transparent ones from far to near; the quads are appended to the shared list and the
// pass keeps only their ranges.
void FrameBuilder::BuildPass(const Engine::Camera& cam, CameraPass& pass, FrameData& out) {
    pass.instances.clear();
    pass.batches.clear();
    const Engine::Rect px = cam.pixelRect();
    pass.viewport = px;
    pass.view = cam.worldToCameraMatrix();
    pass.projection = cam.projectionMatrix();
    pass.cameraPosition = cam.transform()->position();
    using Flags = Engine::Camera::ClearFlags;
    // Skybox and SolidColor both clear to the background colour, Nothing clears neither buffer,
    // and the remaining mode clears depth only, so that this camera draws over the picture before
    // it.
    pass.clearColor = cam.clearFlags == Flags::Skybox || cam.clearFlags == Flags::SolidColor;
    pass.clearDepth = cam.clearFlags != Flags::Nothing;
    pass.background = cam.backgroundColor;
    const glm::vec3 bendOffset(Engine::RenderSettings::worldBendOffset);
    const float bendDistance = Engine::RenderSettings::worldBendDistance;
    // The fourth component is the inverse of the bend distance, with 0 standing for no bend, which
    // also avoids a division by zero.
    pass.bend = glm::vec4(bendOffset, bendDistance > 0.0f ? 1.0f / bendDistance : 0.0f);
    pass.fog = {Engine::RenderSettings::fogStartDistance, Engine::RenderSettings::fogEndDistance,
                Engine::RenderSettings::fog ? 1.0f : 0.0f};
    pass.fogColor = Engine::RenderSettings::fogColor;
    pass.nearFade = cam.nearFadeDistance;

    // Visible items: opaque ones keyed by mesh, transparent ones by depth.
    m_order.clear();
    std::vector<std::pair<float, uint32_t>> transparent;
    for (uint32_t i = 0; i < m_items.size(); ++i) {
        const MeshItem& it = m_items[i];
        if (!(cam.cullingMask & LayerBit(it.layer))) continue;
        const glm::vec3 vc(pass.view * glm::vec4(it.centre, 1.0f));
        // The camera looks along negative z in view space, so a point at z = -12 has depth 12 and
        // anything behind the camera is negative.
        const float depth = -vc.z;
        // Culling has to follow the world bend, or objects bent into view would vanish. The sphere
        // moves by the shift at its centre and grows by how much the shift changes up to its far
        // side. Depths behind the camera are clamped to 0, where they take the shift of the
        // camera's own position.
        const glm::vec3 shift = BendOffset(bendOffset, bendDistance, std::max(depth, 0.0f));
        const glm::vec3 farShift = BendOffset(bendOffset, bendDistance, std::max(depth + it.radius, 0.0f));
        if (!SphereVisible(pass.projection, vc + shift, it.radius + glm::length(farShift - shift))) {
            ++m_stats->meshesCulled;
            continue;
        }
        // Mesh and mirroring share one key, so equal kinds end up side by side: mesh 3 gives 6
        // plain and 7 mirrored.
        if (it.transparent)
            transparent.emplace_back(depth, i);
        else
            m_order.emplace_back(static_cast<float>(it.mesh * 2 + (it.mirrored ? 1 : 0)), i);
    }
    std::stable_sort(m_order.begin(), m_order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Far ones first, so that nearer surfaces blend over them. They are appended after the opaque
    // items, which have filled the depth buffer by then.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    m_order.insert(m_order.end(), transparent.begin(), transparent.end());

    for (const auto& [key, index] : m_order) {
        const MeshItem& it = m_items[index];
        const glm::mat3 n = NormalMatrix(it.model);
        MeshInstance inst;
        inst.row0 = Row(it.model, 0);
        inst.row1 = Row(it.model, 1);
        inst.row2 = Row(it.model, 2);
        // Rows of the normal matrix, again read across glm's columns.
        inst.normal0 = glm::vec4(n[0][0], n[1][0], n[2][0], it.shading);
        inst.normal1 = glm::vec4(n[0][1], n[1][1], n[2][1], 0.0f);
        inst.normal2 = glm::vec4(n[0][2], n[1][2], n[2][2], 0.0f);
        inst.color = it.color;
        inst.band = it.band;
        inst.mainTexture = it.mainTexture;
        inst.bandTexture = it.bandTexture;
        MeshBatch* last = pass.batches.empty() ? nullptr : &pass.batches.back();
        // An item joins only the last batch, so the sorting above decides how few batches there
        // are. Transparent items may not be regrouped: meshes A, B, A in depth order make three
        // batches.
        if (!last || last->mesh != it.mesh || last->mirrored != it.mirrored ||
            last->transparent != it.transparent) {
            pass.batches.push_back(
                {it.mesh, it.mirrored, it.transparent, static_cast<uint32_t>(pass.instances.size()), 0});
            last = &pass.batches.back();
        }
        ++last->count;
        pass.instances.push_back(inst);
        m_stats->triangles += static_cast<int>(m_meshes.Get(it.mesh).indices.size() / 3);
    }
    m_stats->meshesDrawn += static_cast<int>(pass.instances.size());
    m_stats->batches += static_cast<int>(pass.batches.size());

    const std::vector<Canvas*> roots = RootCanvases();
    uint32_t start = static_cast<uint32_t>(out.quads.size());
    // Shadows come first in the range, so particles, sprites and world canvases that follow can
    // lie over them.
    EmitShadows(out.quads, cam.cullingMask);
    EmitParticles(cam, out.quads);
    EmitSprites(out.quads, cam.cullingMask);
    for (Canvas* c : roots)
        if (c->renderMode == RenderMode::WorldSpace && (cam.cullingMask & LayerBit(c->gameObject()->layer())))
            EmitCanvasTree(*c, out.quads);
    pass.worldQuads = {start, static_cast<uint32_t>(out.quads.size()) - start};

    start = static_cast<uint32_t>(out.quads.size());
    // These canvases belong to exactly one camera, matched by identity, so the culling mask is not
    // asked. Their separate range lets them be drawn apart from the world's quads.
    for (Canvas* c : roots)
        if (c->renderMode == RenderMode::ScreenSpaceCamera && c->worldCamera.Get() == &cam)
            EmitCanvasTree(*c, out.quads);
    pass.cameraCanvases = {start, static_cast<uint32_t>(out.quads.size()) - start};
}

// The surface under a model is found with a ray straight down from its centre: the model's
// own collider holds the start and is not hit, other runners' bodies are passed through. A
// stage or court with no collider of its own gets the shadow at the feet of the model's body
// (the object up its chain with the rigid body).
void FrameBuilder::AddShadow(const GameObject& go, const glm::vec3& centre, const glm::vec3& extent,
                             int layer) {
    constexpr float kReach = 12.0f;
    const float footprint = 0.5f * std::max(extent.x, extent.z);
    const auto hits = Engine::Physics::RaycastAll(centre, {0.0f, -1.0f, 0.0f}, kReach,
                                                  Engine::LayerMask::kDefaultRaycastLayers,
                                                  Engine::QueryTriggerInteraction::Ignore);
    // The first hit that is not a moving body decides, and a kinematic body such as a moving
    // platform does take a shadow.
    for (const Engine::RaycastHit& hit : hits) {
        if (hit.rigidbody && !hit.rigidbody->isKinematic()) continue;
        // Height of the model's feet above the surface: a runner standing on it is at zero.
        const float air = std::max(hit.distance - 0.5f * extent.y, 0.0f);
        // The shadow widens and fades with height. For a model 1.8 high with a footprint of 0.3
        // and a hit 2.4 below its centre, air is 1.5, fade 0.75, alpha about 0.34 and radius 0.6 *
        // 1.12 = 0.672.
        const float fade = std::clamp(1.0f - air / 6.0f, 0.0f, 1.0f);
        // From 6 units up there is no shadow at all. Returning here also keeps such a model from
        // the fallback below, which would put a full shadow at its feet in mid-air.
        if (fade <= 0.0f) return;
        m_shadows.push_back({hit.point, (footprint + 0.3f) * (1.0f + 0.08f * air), 0.45f * fade, layer});
        return;
    }
    int up = 0;
    // At most eight objects are tried, the model itself included. Without a surface there is no
    // height to measure, so this shadow has full strength.
    for (const Engine::Transform* t = go.transform(); t && up < 8; t = t->parent(), ++up)
        if (t->gameObject()->GetComponent<Engine::Rigidbody>()) {
            m_shadows.push_back({t->position(), footprint + 0.3f, 0.45f, layer});
            return;
        }
}

void FrameBuilder::EmitShadows(std::vector<QuadVertex>& out, uint32_t mask) {
    const glm::vec4 uv = m_sprites.Find("blob_shadow").uv;
    for (const ShadowItem& s : m_shadows) {
        if (!(mask & LayerBit(s.layer))) continue;
        // Lifted a little off the surface so it never fights the ground for depth.
        const glm::vec3 c = s.point + glm::vec3(0.0f, 0.04f, 0.0f);
        // The quad lies flat in the world's xz plane whatever the slope of the surface, and is 15
        // percent longer along z.
        const glm::vec3 x(s.radius, 0.0f, 0.0f), z(0.0f, 0.0f, s.radius * 1.15f);
        const glm::vec4 color(0.05f, 0.08f, 0.15f, s.alpha);
        const QuadVertex bl{c - x - z, {uv.x, uv.w}, color, kSpriteMode};
        const QuadVertex br{c + x - z, {uv.z, uv.w}, color, kSpriteMode};
        const QuadVertex tr{c + x + z, {uv.z, uv.y}, color, kSpriteMode};
        const QuadVertex tl{c - x + z, {uv.x, uv.y}, color, kSpriteMode};
        out.insert(out.end(), {bl, br, tr, bl, tr, tl});
    }
}

void FrameBuilder::EmitParticles(const Engine::Camera& cam, std::vector<QuadVertex>& out) {
    const Engine::Transform* ct = cam.transform();
    // Each particle is a square spanned by the camera's own right and up axes, so it faces that
    // camera; this is why the quads are built again for each pass.
    const glm::vec3 right = ct->right(), up = ct->up();
    const glm::vec4 uv = m_sprites.Find("particle").uv;
    for (const ParticleItem& p : m_particles) {
        if (!(cam.cullingMask & LayerBit(p.layer))) continue;
        const bool local = p.system->main.simulationSpace == Engine::ParticleSystem::SimulationSpace::Local;
        for (const Engine::Particle& q : p.system->particles()) {
            // World-space particles already hold world positions. Applying the emitter's matrix to
            // them would drag them along with it.
            const glm::vec3 c = local ? glm::vec3(p.toWorld * glm::vec4(q.position, 1.0f)) : q.position;
            const float h = 0.5f * q.startSize;
            // Fade out over the last quarter of a particle's life rather than pop.
            const float life =
                q.startLifetime > 0.0f ? q.remainingLifetime / (0.25f * q.startLifetime) : 1.0f;
            glm::vec4 color = q.startColor;
            // With a lifetime of 2 s the fade takes the last 0.5 s: 0.25 s left gives half alpha,
            // while 1.5 s left gives 3, clamped to 1. A lifetime of zero skips the division and
            // the fade.
            color.w *= std::clamp(life, 0.0f, 1.0f);
            const QuadVertex bl{c - h * right - h * up, {uv.x, uv.w}, color, kSpriteMode};
            const QuadVertex br{c + h * right - h * up, {uv.z, uv.w}, color, kSpriteMode};
            const QuadVertex tr{c + h * right + h * up, {uv.z, uv.y}, color, kSpriteMode};
            const QuadVertex tl{c - h * right + h * up, {uv.x, uv.y}, color, kSpriteMode};
            out.insert(out.end(), {bl, br, tr, bl, tr, tl});
            ++m_stats->particles;
        }
    }
}

void FrameBuilder::EmitSprites(std::vector<QuadVertex>& out, uint32_t mask) {
    std::vector<const SpriteItem*> items;
    for (const SpriteItem& s : m_spriteItems)
        if (mask & LayerBit(s.layer)) items.push_back(&s);
    std::stable_sort(items.begin(), items.end(), [](const SpriteItem* a, const SpriteItem* b) {
        return a->sprite->sortingOrder < b->sprite->sortingOrder;
    });
    for (const SpriteItem* s : items) {
        const Engine::SpriteRenderer& sr = *s->sprite;
        const SpriteCell& cell = sr.sprite.valid() ? m_sprites.Find(sr.sprite.name) : m_sprites.White();
        // A hundred pixels to the world unit.
        const glm::vec2 pixels =
            sr.sprite.size.x > 0.0f && sr.sprite.size.y > 0.0f ? sr.sprite.size : cell.pixels;
        // Half of a hundredth per pixel, as the quad extends to both sides of the origin: 200
        // pixels give a half width of 1, so 2 units across.
        const glm::vec2 half = 0.005f * pixels;
        glm::vec4 uv = cell.uv;
        // Swapping the texture edges flips the picture and leaves the quad's corners, and so its
        // winding, as they are.
        if (sr.flipX) std::swap(uv.x, uv.z);
        if (sr.flipY) std::swap(uv.y, uv.w);
        PushQuad(out, s->world, -half.x, -half.y, half.x, half.y, uv, sr.color, kSpriteMode);
    }
}

void FrameBuilder::EmitCanvasTree(Canvas& root, std::vector<QuadVertex>& out) {
    EmitCanvas(root, out);
    // Canvases nested inside draw after their root, by their own sorting order.
    std::vector<Canvas*> nested;
    // Nested canvases are found by their root, not their direct parent, so all levels below it are
    // sorted together as one list.
    for (Canvas* c : Canvas::AllCanvases())
        if (c != &root && c->isActiveAndEnabled() && !c->isRootCanvas() && c->rootCanvas() == &root)
            nested.push_back(c);
    std::stable_sort(nested.begin(), nested.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    for (Canvas* c : nested)
        EmitCanvas(*c, out);
}

void FrameBuilder::EmitCanvas(Canvas& canvas, std::vector<QuadVertex>& out) {
    for (Engine::Graphic* g : canvas.graphics()) {
        // A graphic with negative depth has no place in the canvas order and is skipped.
        if (g->depth() < 0 || !g->isActiveAndEnabled()) continue;
        if (auto* image = dynamic_cast<const Engine::Image*>(g))
            EmitImage(*image, out);
        else if (auto* text = dynamic_cast<const Engine::TextBase*>(g))
            EmitText(*text, out);
        if (m_stats) ++m_stats->graphics;
    }
}

// Gives the rectangle as left, bottom, right, top, with the v edges swapped against the cell's,
// for meshes whose v grows upwards. An all-zero rectangle means no texture, both for an unnamed
// one and for a name the atlas does not have.
glm::vec4 FrameBuilder::TextureRect(const Engine::Material* m) const {
    if (!m || m->mainTexture.empty() || !m_sprites.Has(m->mainTexture)) return glm::vec4(0.0f);
    const glm::vec4 uv = m_sprites.Find(m->mainTexture).uv; // top-left, bottom-right
    return {uv.x, uv.w, uv.z, uv.y};
}

float FrameBuilder::GroupAlpha(const GameObject* go) {
    if (!go) return 1.0f;
    if (auto it = m_alphaMemo.find(go); it != m_alphaMemo.end()) return it->second;
    // As CanvasGroup::GroupAlpha: every enabled group up the chain, until one ignores its parents.
    float a = 1.0f;
    bool stop = false;
    for (const auto& c : go->components())
        if (auto* g = dynamic_cast<const Engine::CanvasGroup*>(c.get()); g && g->isActiveAndEnabled()) {
            // Alphas multiply up the chain: a group at 0.5 inside another at 0.5 gives 0.25, but
            // stays 0.5 if it ignores its parents. All groups on the object itself still count.
            a *= std::clamp(g->alpha, 0.0f, 1.0f);
            stop = stop || g->ignoreParentGroups;
        }
    // The recursion goes through the memo, so graphics that share ancestors work out each of them
    // once per build.
    if (!stop) a *= GroupAlpha(go->parentObject());
    m_alphaMemo[go] = a;
    return a;
}

// Composes plain transforms from the root down, without the poses that Walk applies. The reference
// points into the memo, so it is good only until the next build clears it.
const glm::mat4& FrameBuilder::WorldOf(const GameObject* go) {
    if (auto it = m_worldMemo.find(go); it != m_worldMemo.end()) return it->second;
    const glm::mat4 local = LocalMatrix(*go->transform());
    const glm::mat4 world = go->parentObject() ? WorldOf(go->parentObject()) * local : local;
    return m_worldMemo.emplace(go, world).first->second;
}

void FrameBuilder::EmitImage(const Engine::Image& image, std::vector<QuadVertex>& out) {
    const Engine::RectTransform* rt = image.rectTransform();
    if (!rt) return;
    const float alpha = image.color.w * GroupAlpha(image.gameObject());
    // Below about half a step of an 8-bit alpha nothing would show, so faded-out groups cost no
    // quads.
    if (alpha <= 1.0f / 512.0f) return;
    const Engine::Rect r = rt->rect();
    // Written as a negated comparison so that a NaN size is rejected as well as zero and negative
    // ones.
    if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
    const glm::vec4 color(glm::vec3(image.color), alpha);
    const glm::mat4& m = WorldOf(image.gameObject());
    const Engine::Sprite& sprite = image.activeSprite();
    if (Engine::VideoFrames::IsVideoSprite(sprite.name)) {
        // A playing clip: the whole picture over the rectangle, its top row at the top.
        if (m_video.empty()) m_video = sprite.name;
        // A frame carries one video, the first one met. Further images of the same clip are drawn,
        // those of another clip are not.
        if (sprite.name == m_video)
            PushQuad(out, m, r.xMin(), r.yMin(), r.xMax(), r.yMax(), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f), color,
                     kVideoMode);
        return;
    }
    const SpriteCell& cell = sprite.valid() ? m_sprites.Find(sprite.name) : m_sprites.White();
    const glm::vec4 uv = cell.uv;
    float x0 = r.xMin(), y0 = r.yMin(), x1 = r.xMax(), y1 = r.yMax();

    using Type = Engine::Image::Type;
    using Fill = Engine::Image::FillMethod;
    if (image.type == Type::Filled) {
        const float f = image.fillAmount();
        if (f <= 0.0f) return;
        if (image.fillMethod == Fill::Horizontal || image.fillMethod == Fill::Vertical) {
            const bool h = image.fillMethod == Fill::Horizontal;
            const bool fromEnd = image.fillOrigin == 1; // right, or top
            glm::vec4 u = uv;
            // Rectangle and texture are cut by the same share, so the picture is revealed rather
            // than squeezed. With x from 0 to 200, a fill of 0.25 and the origin at the right, x0
            // becomes 150 and u keeps its last quarter.
            if (h) {
                const float w = (x1 - x0) * f, du = (uv.z - uv.x) * f;
                if (fromEnd) {
                    x0 = x1 - w;
                    u.x = uv.z - du;
                } else {
                    x1 = x0 + w;
                    u.z = uv.x + du;
                }
            } else {
                // Since v runs down from the top, a fill from the top keeps uv.y and moves uv.w: v
                // from 0.2 to 0.6 at half fill becomes 0.2 to 0.4. A fill from the bottom keeps
                // uv.w instead.
                const float hgt = (y1 - y0) * f, dv = (uv.w - uv.y) * f; // v grows downwards
                if (fromEnd) {
                    y0 = y1 - hgt;
                    u.w = uv.y + dv;
                } else {
                    y1 = y0 + hgt;
                    u.y = uv.w - dv;
                }
            }
            PushQuad(out, m, x0, y0, x1, y1, u, color, kSpriteMode);
            return;
        }
        const std::vector<glm::vec2> tris =
            RadialFillTriangles(static_cast<int>(image.fillMethod), image.fillOrigin, image.fillClockwise, f);
        // The points lie in a unit square with y upwards, so p.y = 0 takes the bottom edge of the
        // cell, uv.w, and p.y = 1 the top, uv.y.
        for (const glm::vec2& p : tris) {
            const glm::vec3 pos(m * glm::vec4(x0 + p.x * (x1 - x0), y0 + p.y * (y1 - y0), 0.0f, 1.0f));
            out.push_back(
                {pos, {uv.x + p.x * (uv.z - uv.x), uv.w + p.y * (uv.y - uv.w)}, color, kSpriteMode});
        }
        return;
    }

    // Borders are ordered left, bottom, right, top. The scaled ones measure the rectangle, while
    // the unscaled ones, in the cell's pixels, place the cuts in the texture.
    const glm::vec4 border = cell.border * cell.borderScale;
    if (border != glm::vec4(0.0f)) {
        // Nine slices; borders shrink together when the rectangle is smaller than both.
        const float w = x1 - x0, h = y1 - y0;
        // Borders of 20 and 20 in a width of 30 give 0.75, so each becomes 15 and the middle
        // column has no width; the loop below skips it. The floor on the divisor covers an axis
        // without borders.
        const float sx = std::min(1.0f, w / std::max(border.x + border.z, 1e-6f));
        const float sy = std::min(1.0f, h / std::max(border.y + border.w, 1e-6f));
        const float xs[4] = {x0, x0 + border.x * sx, x1 - border.z * sx, x1};
        const float ys[4] = {y0, y0 + border.y * sy, y1 - border.w * sy, y1};
        const float du = (uv.z - uv.x) / cell.pixels.x, dv = (uv.w - uv.y) / cell.pixels.y;
        const float us[4] = {uv.x, uv.x + cell.border.x * du, uv.z - cell.border.z * du, uv.z};
        const float vs[4] = {uv.w, uv.w - cell.border.y * dv, uv.y + cell.border.w * dv,
                             uv.y}; // bottom to top
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                PushQuad(out, m, xs[i], ys[j], xs[i + 1], ys[j + 1], {us[i], vs[j + 1], us[i + 1], vs[j]},
                         color, kSpriteMode);
            }
        return;
    }
    if (image.preserveAspect && cell.pixels.x > 0.0f && cell.pixels.y > 0.0f) {
        const float aspect = cell.pixels.x / cell.pixels.y;
        const float w = x1 - x0, h = y1 - y0;
        // The rectangle is wider than the picture, so the width shrinks; otherwise the height
        // does. A 200 by 50 picture in a 100 by 100 rectangle has aspect 4 and gets height 25,
        // centred from 37.5 to 62.5.
        if (w / h > aspect) {
            const float nw = h * aspect;
            x0 += 0.5f * (w - nw);
            x1 = x0 + nw;
        } else {
            const float nh = w / aspect;
            y0 += 0.5f * (h - nh);
            y1 = y0 + nh;
        }
    }
    PushQuad(out, m, x0, y0, x1, y1, uv, color, kSpriteMode);
}

void FrameBuilder::EmitText(const Engine::TextBase& text, std::vector<QuadVertex>& out) {
    const Engine::RectTransform* rt = text.rectTransform();
    if (!rt) return;
    const float ga = GroupAlpha(text.gameObject());
    if (ga <= 1.0f / 512.0f) return;
    const Engine::TextLayout& layout = text.layout();
    const Engine::Rect r = rt->rect();
    const glm::vec2 offset = text.AlignmentOffset();
    const glm::mat4& m = WorldOf(text.gameObject());
    // Baselines are measured downwards from the top of the text block, while the rectangle's y
    // grows upwards, hence the subtractions.
    const float top = r.yMax() - offset.y;
    const Engine::Font& regular = *text.font();
    const std::shared_ptr<const Engine::Font> bold = Engine::Font::DefaultBold();

    for (const Engine::TextLine& line : layout.lines) {
        if (line.glyphCount <= 0) continue;
        // Taking off the first glyph's own x makes the line begin exactly at its aligned offset,
        // wherever the layout placed that glyph.
        const float x0 =
            r.xMin() + text.LineOffsetX(line) - layout.glyphs[static_cast<size_t>(line.firstGlyph)].x;
        for (int k = 0; k < line.glyphCount; ++k) {
            const Engine::TextGlyph& g = layout.glyphs[static_cast<size_t>(line.firstGlyph + k)];
            const float x = x0 + g.x, base = top - g.baseline, s = g.size;
            if (g.sprite >= 0) {
                // Inline icons keep their own colours; only the alpha fades.
                const SpriteCell& cell = m_sprites.Icon(text.spriteSheet, g.sprite);
                // An icon is a square of the glyph's size set slightly below the baseline: at size
                // 50 it reaches from 6 below to 44 above.
                PushQuad(out, m, x, base - 0.12f * s, x + s, base + 0.88f * s, cell.uv,
                         glm::vec4(1.0f, 1.0f, 1.0f, g.color.w * ga), kSpriteMode);
                continue;
            }
            // Blanks need no quad, as the glyphs after them already carry their positions.
            if (g.codepoint == 0 || g.codepoint == ' ' || g.codepoint == '\t') continue;
            const GlyphBox& box = m_glyphs.Glyph(g.bold && bold ? *bold : regular, g.codepoint);
            if (!box.visible) continue;
            // The glyph's box is relative to the pen position and given for size 1, so it scales
            // with the size of each glyph.
            PushQuad(out, m, x + box.plane.x * s, base + box.plane.y * s, x + box.plane.z * s,
                     base + box.plane.w * s, box.uv, glm::vec4(glm::vec3(g.color), g.color.w * ga),
                     kGlyphMode);
            if (m_stats) ++m_stats->glyphs;
        }
    }

    // A blinking caret after the text of a focused field.
    const GameObject* parent = text.gameObject()->parentObject();
    const Engine::InputField* field = parent ? parent->GetComponent<Engine::InputField>() : nullptr;
    // The field must name this very text as its own; another text under the same parent, such as a
    // placeholder, gets no caret.
    if (!field || !field->isFocused() || field->textComponent.Get() != &text) return;
    // Shown in even half seconds, hidden in odd ones: 0.3 s gives 0 and shows, 0.7 s gives 1 and
    // hides. Unscaled time keeps it blinking while the game is paused.
    if (static_cast<int>(Engine::Time::unscaledTime() * 2.0f) % 2 != 0) return;
    const float size = text.fontSize();
    float x = r.xMin() + text.LineOffsetX(Engine::TextLine{});
    // With no line to follow, the caret is centred in the field. At height 100 and size 40, base
    // is 38 above the bottom and the caret spans 30 to 70.
    float base = r.yMin() + 0.5f * (r.height - size) + 0.2f * size;
    if (!layout.lines.empty()) {
        const Engine::TextLine& last = layout.lines.back();
        x = r.xMin() + text.LineOffsetX(last) + last.width;
        base = top - last.baseline;
    }
    const float w = std::max(2.0f, 0.06f * size);
    PushQuad(out, m, x + 0.5f * w, base - 0.2f * size, x + 1.5f * w, base + 0.8f * size, m_sprites.White().uv,
             glm::vec4(glm::vec3(text.color), text.color.w * ga), kSpriteMode);
}

// ---- UI geometry helpers ----

std::vector<glm::vec2> RadialFillTriangles(int method, int origin, bool clockwise, float amount) {
    std::vector<glm::vec2> tris;
    // A fill that is not finite counts as empty, since clamping alone would let a NaN through to
    // the angles.
    const float f = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    if (f <= 0.0f) return tris;
    using Fill = Engine::Image::FillMethod;
    // C++ keeps the sign of a remainder, so the second step brings negative origins into the
    // tables' range: -1 becomes 3, and 5 becomes 1.
    const int o = ((origin % 4) + 4) % 4;
    glm::vec2 pivot(0.5f);
    float sweep = 2.0f * kPi, start = 0.0f;
    // Angles grow counterclockwise with y upwards, so a clockwise sweep counts them down.
    const float dir = clockwise ? -1.0f : 1.0f;
    switch (static_cast<Fill>(method)) {
    case Fill::Radial90: {
        static const glm::vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const float inward[4] = {0.25f * kPi, -0.25f * kPi, -0.75f * kPi, 0.75f * kPi};
        pivot = corners[o];
        sweep = 0.5f * kPi;
        // The start is half a sweep back from the diagonal into the square. At the bottom left
        // corner, clockwise, that is a quarter plus a quarter of pi: it starts straight up and
        // ends pointing right.
        start = inward[o] - dir * 0.25f * kPi;
        break;
    }
    case Fill::Radial180: {
        static const glm::vec2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float inward[4] = {0.5f * kPi, 0.0f, -0.5f * kPi, kPi};
        pivot = edges[o];
        sweep = kPi;
        // The same about the middle of an edge: from the bottom, clockwise, it starts pointing
        // left and passes over the top to the right.
        start = inward[o] - dir * 0.5f * kPi;
        break;
    }
    case Fill::Radial360: {
        static const float towards[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi}; // bottom, right, top, left
        start = towards[o];
        break;
    }
    // Straight fills have no sector and give no triangles; EmitImage cuts those as rectangles
    // before it gets here.
    default: return tris;
    }
    const float end = f * sweep;
    // Boundary points of the filled sector, in sweep order: its two rays and the corners between.
    std::vector<std::pair<float, glm::vec2>> stops;
    auto dirAt = [&](float t) { return glm::vec2(std::cos(start + dir * t), std::sin(start + dir * t)); };
    stops.emplace_back(0.0f, ExitPoint(pivot, dirAt(0.0f)));
    for (const glm::vec2 c : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
        const glm::vec2 d = c - pivot;
        // In a quarter fill the pivot is itself a corner and has no direction from itself.
        if (glm::length(d) < 1e-6f) continue;
        // The corner's angle becomes a distance along the sweep, brought into 0 to 2 pi. For a
        // clockwise half fill from the bottom, the left corners come to a quarter and three
        // quarters of pi and are kept, while the right ones lie beyond the end at pi.
        float t = dir * (std::atan2(d.y, d.x) - start);
        t = std::fmod(t, 2.0f * kPi);
        if (t < 0.0f) t += 2.0f * kPi;
        // Corners that fall on either ray are left out, since the ray's own exit point is already
        // there and would make a triangle without area.
        if (t > 1e-5f && t < end - 1e-5f) stops.emplace_back(t, c);
    }
    stops.emplace_back(end, ExitPoint(pivot, dirAt(end)));
    // The corners were tested in a fixed order, not that of the sweep. Once sorted, neighbouring
    // stops lie on one side of the square, so a fan from the pivot covers the sector exactly; the
    // half fill above gives three triangles.
    std::sort(stops.begin(), stops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i + 1 < stops.size(); ++i)
        tris.insert(tris.end(), {pivot, stops[i].second, stops[i + 1].second});
    return tris;
}

} // namespace Desktop
