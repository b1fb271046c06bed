#pragma once
// A canvas draws the UI graphics below it. A root canvas (none above it) is laid out by the
// engine: in screen-space overlay it covers the screen in pixels (divided by its scaler's
// factor); in screen-space camera it stands at `planeDistance` in front of its camera and
// fills the view (without a camera it acts as an overlay); in world space it is an object
// like any other. Canvases with a higher sorting order draw, and take the pointer, on top.
//
// Sections: Canvas | CanvasScaler
#include "platform/runtime/Behaviour.h"
#include "platform/runtime/Object.h"

#include <glm/vec2.hpp>
#include <vector>

namespace Engine {

class Camera;
class CanvasScaler;
class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// ---- Canvas ----

class Canvas : public Behaviour {
public:
    static constexpr int kMaxSortingOrder = 32767;
    static constexpr int kMinSortingOrder = -32768;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;

    int sortingOrder() const { return m_sortingOrder; }
    // Kept within the 16-bit range the draw order uses.
    void SetSortingOrder(int order);
    // Position among the enabled root canvases in drawing order (camera canvases first,
    // then overlays; lower sorting orders first).
    int renderOrder() const;
    float scaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float f);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;

    // The graphics this canvas draws, in draw order (depth 0 first, culled ones included).
    const std::vector<Graphic*>& graphics();
    // Graphics moved or reordered: renumber before the next use.
    void MarkDirty() { m_dirty = true; }
    void RefreshGraphics();

    // Lays out a root canvas for the current screen (the UI system calls it every frame).
    void UpdateRootLayout();

    // The current runtime's enabled canvases, in the order they were enabled.
    static const std::vector<Canvas*>& AllCanvases();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Graphic;
    void Adopt(Graphic* g);
    void Forget(Graphic* g);
    void Collect(const class GameObject* go, int& depth);
    // Finds again, when the hierarchy has changed, the canvas above and the scaler.
    void Refresh() const;

    std::vector<Canvas*>* m_registry = nullptr; // the enabled list of the runtime it joined
    int m_sortingOrder = 0;
    float m_scaleFactor = 1.0f;
    bool m_dirty = true;
    std::vector<Graphic*> m_adopted;   // graphics that belong to this canvas
    std::vector<Graphic*> m_drawOrder; // the same, in draw order
    // Last layout inputs, so an unchanged screen costs nothing.
    glm::vec2 m_laidOutSize{-1.0f};
    float m_laidOutScale = -1.0f;
    // What Refresh found, as of GameObject::HierarchyVersion() == m_foundVersion.
    mutable uint64_t m_foundVersion = 0;
    mutable Canvas* m_root = nullptr; // the outermost enabled canvas above, or this one
    mutable bool m_isRoot = true;
    mutable const CanvasScaler* m_scaler = nullptr;
};

// ---- CanvasScaler ----

// Scales a root canvas so a layout made for the reference resolution fits any screen. With
// Expand (the default) the whole reference area stays visible: the canvas grows along the
// axis where the screen is relatively longer.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    // 0 matches the width, 1 the height, in between blends (logarithmically).
    float matchWidthOrHeight = 0.0f;
    // The factor for ConstantPixelSize.
    float scaleFactor = 1.0f;

    float ComputeScaleFactor(const glm::vec2& screenSize) const;
};

} // namespace Engine
