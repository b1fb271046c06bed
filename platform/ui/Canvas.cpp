/*
 * Keeps the enabled canvases in a per-runtime list, lays out the roots against the screen or their
 * camera, and numbers the graphics a canvas draws. Two results are cached: Refresh looks up the
 * root and scaler again only when the hierarchy version has changed, and RefreshGraphics walks the
 * subtree only when m_dirty is set. OnEnable joins the list before it lays out and attaches
 * graphics; OnDisable leaves the list and lets go of the adopted graphics. Those are held as raw
 * pointers, so a graphic must be forgotten before it dies.
 */
#include "platform/ui/Canvas.h"

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/RuntimeLocal.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
// The enabled canvases of the current runtime. Raw pointers are safe here: a canvas leaves
// on disable, and the list goes with its runtime, so none is seen from another.
RuntimeLocal<std::vector<Canvas*>> g_canvases;
std::vector<Canvas*>& Registry() { return g_canvases; }
} // namespace

// ---- Canvas ----

void Canvas::SetSortingOrder(int order) {
    m_sortingOrder = std::clamp(order, kMinSortingOrder, kMaxSortingOrder);
}

void Canvas::SetScaleFactor(float f) {
    // Zero, negative and NaN factors are dropped and the old one stays, so the divisions by the
    // factor in UpdateRootLayout never meet zero.
    if (f > 0.0f) m_scaleFactor = f;
}

void Canvas::Refresh() const {
    const uint64_t version = GameObject::HierarchyVersion();
    if (m_foundVersion == version) return;
    m_foundVersion = version;
    m_root = const_cast<Canvas*>(this);
    m_isRoot = true;
    // Every enabled canvas met on the way up overwrites m_root, so the walk ends with the
    // outermost one, not the nearest. With A above B above C, C gets A.
    for (const GameObject* go = gameObject()->parentObject(); go; go = go->parentObject())
        if (Canvas* c = go->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) {
            m_root = c;
            m_isRoot = false;
        }
    m_scaler = GetComponent<CanvasScaler>();
}

bool Canvas::isRootCanvas() const {
    Refresh();
    return m_isRoot;
}

Canvas* Canvas::rootCanvas() const {
    Refresh();
    return m_root;
}

RectTransform* Canvas::rectTransform() const { return ComponentCast<RectTransform>(transform()); }

// A nested canvas answers with its root's position. With roots enabled as A (overlay, order 0), B
// (camera, order 5) and C (overlay, order -1), the sort gives B, C, A, so A answers 2. Equal
// orders keep the order of enabling; a root that is not in the list gives 0.
int Canvas::renderOrder() const {
    std::vector<const Canvas*> roots;
    for (const Canvas* c : Registry())
        if (c->isRootCanvas()) roots.push_back(c);
    auto overlay = [](const Canvas* c) {
        return c->renderMode == RenderMode::ScreenSpaceOverlay ||
               (c->renderMode == RenderMode::ScreenSpaceCamera && !c->worldCamera);
    };
    std::stable_sort(roots.begin(), roots.end(), [&](const Canvas* a, const Canvas* b) {
        if (overlay(a) != overlay(b)) return !overlay(a);
        return a->m_sortingOrder < b->m_sortingOrder;
    });
    const Canvas* root = rootCanvas();
    for (size_t i = 0; i < roots.size(); ++i)
        if (roots[i] == root) return static_cast<int>(i);
    return 0;
}

const std::vector<Graphic*>& Canvas::graphics() {
    RefreshGraphics();
    return m_drawOrder;
}

void Canvas::Collect(const GameObject* go, int& depth) {
    for (const auto& c : go->components()) {
        auto* g = ComponentCast<Graphic>(c.get());
        if (!g || g->m_canvas != this || !g->isActiveAndEnabled()) continue;
        // A culled graphic stays in the draw order but uses up no number: three graphics with the
        // middle one culled get 0, -1, 1. Parents are numbered before their children and siblings
        // in child order.
        g->m_depth = g->cull ? -1 : depth++;
        m_drawOrder.push_back(g);
    }
    for (const auto& child : go->children()) {
        if (!child->activeInHierarchy()) continue;
        // A nested canvas draws its own subtree.
        if (const Canvas* nested = child->GetComponent<Canvas>(); nested && nested->isActiveAndEnabled())
            continue;
        Collect(child.get(), depth);
    }
}

void Canvas::RefreshGraphics() {
    if (!m_dirty) return;
    m_dirty = false;
    // The walk does not reach inactive objects, so without this reset their graphics would keep a
    // depth from an earlier numbering.
    for (Graphic* g : m_adopted)
        g->m_depth = -1;
    m_drawOrder.clear();
    int depth = 0;
    if (gameObject()->activeInHierarchy()) Collect(gameObject(), depth);
}

void Canvas::Adopt(Graphic* g) {
    if (std::find(m_adopted.begin(), m_adopted.end(), g) == m_adopted.end()) m_adopted.push_back(g);
    m_dirty = true;
}

void Canvas::Forget(Graphic* g) {
    std::erase(m_adopted, g);
    // Removed here as well as from m_adopted, since the draw order is not rebuilt until the next
    // RefreshGraphics and would hold the pointer until then.
    std::erase(m_drawOrder, g);
    m_dirty = true;
}

void Canvas::UpdateRootLayout() {
    // A world-space canvas without a scaler is placed by its transform alone.
    Refresh();
    // With a scaler, a world-space canvas goes on just far enough to update its scale factor; its
    // transform is left alone.
    if (renderMode == RenderMode::WorldSpace && !m_scaler) return;
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas()) return;
    const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (const CanvasScaler* scaler = m_scaler; scaler && scaler->enabled())
        SetScaleFactor(scaler->ComputeScaleFactor(screen));
    const float s = m_scaleFactor;

    Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
    if (renderMode == RenderMode::WorldSpace) return;
    if (!cam) {
        if (screen == m_laidOutSize && s == m_laidOutScale) return;
        m_laidOutSize = screen;
        m_laidOutScale = s;
        rt->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        rt->SetPivot(glm::vec2(0.5f));
        // Size is divided by the factor and the scale multiplies it back: a 1080x1920 screen at
        // factor 0.5 gives a 2160x3840 canvas scaled by 0.5, which covers the screen exactly. The
        // pivot is central, hence the position at half the screen.
        rt->SetSizeDelta(screen / s);
        rt->SetPosition(glm::vec3(screen * 0.5f, 0.0f));
        rt->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        rt->SetLocalScale(glm::vec3(s, s, s));
        return;
    }
    // In front of the camera, filling its view at the plane distance.
    m_laidOutSize = glm::vec2(-1.0f);
    // Unlike the overlay layout this runs on every call, because the camera can move while the
    // screen stays the same. The size reset above makes the overlay layout run again should the
    // camera go away.
    const Rect px = cam->pixelRect();
    const glm::vec2 size = glm::vec2(px.width, px.height) / s;
    const float d = planeDistance;
    const float worldHeight = cam->orthographic ? 2.0f * cam->orthographicSize
                                                : 2.0f * d * std::tan(cam->fieldOfView * 0.5f * 0.017453292f);
    // World units per canvas unit. An orthographic size of 5 shows 10 world units, so a canvas
    // 2000 units high gets a scale of 0.005.
    const float k = size.y > 0.0f ? worldHeight / size.y : 1.0f;
    rt->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rt->SetPivot(glm::vec2(0.5f));
    rt->SetSizeDelta(size);
    const Transform* ct = cam->transform();
    rt->SetPosition(ct->position() + ct->forward() * d);
    rt->SetRotation(ct->rotation());
    rt->SetLocalScale(glm::vec3(k, k, k));
}

const std::vector<Canvas*>& Canvas::AllCanvases() { return Registry(); }

void Canvas::OnEnable() {
    UI::System();
    m_registry = &Registry();
    m_registry->push_back(this);
    m_dirty = true;
    m_laidOutSize = glm::vec2(-1.0f);
    UpdateRootLayout();
    // Graphics already below us now belong to us (or to a canvas between).
    for (Graphic* g : gameObject()->GetComponentsInChildren<Graphic>())
        if (g->isActiveAndEnabled()) g->AttachToCanvas();
}

void Canvas::OnDisable() {
    // The list it joined, even if another runtime is current now.
    if (m_registry) std::erase(*m_registry, this);
    m_registry = nullptr;
    for (Graphic* g : m_adopted) {
        g->m_canvas = nullptr;
        g->m_depth = -1;
    }
    m_adopted.clear();
    m_drawOrder.clear();
}

// ---- CanvasScaler ----

float CanvasScaler::ComputeScaleFactor(const glm::vec2& screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // Without this check a zero size would reach the divisions and logarithms below.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    // For a 1080x1920 reference on a 1440x1920 screen the ratios are 1.33 and 1. Expand takes 1
    // and the canvas becomes 1440x1920; Shrink takes 1.33 and it becomes 1080x1440, cutting into
    // the reference height.
    const float rw = screen.x / referenceResolution.x;
    const float rh = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(rw, rh);
    case ScreenMatchMode::Shrink: return std::max(rw, rh);
    case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms treats doubling and halving as equal and opposite: ratios 2 and 0.5 at m
    // = 0.5 give 1, where a plain average would give 1.25.
    return std::exp2(std::log2(rw) * (1.0f - m) + std::log2(rh) * m);
}

} // namespace Engine
