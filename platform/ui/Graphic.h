#pragma once
// Base of everything a canvas draws (images, text labels). A graphic belongs to the nearest
// canvas above it; the canvas numbers its graphics in draw order (`depth`), -1 for one that
// is not drawn. Pointer casts consider graphics that are raycast targets and pass their own
// hit filter (every canvas group above lets raycasts through).
#include "platform/runtime/Behaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace Engine {

class Camera;
class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    // Skip drawing (and so casting): the graphic keeps its place but has depth -1.
    bool cull = false;

    Canvas* canvas() const;
    RectTransform* rectTransform() const;
    // Draw order within its canvas, refreshed once per frame and after graphics come and go.
    int depth() const;
    // Colour alpha times the alpha of the groups above.
    float inheritedAlpha() const;
    // The per-graphic hit filter, for a point the caller found inside the rectangle.
    virtual bool Raycast(const glm::vec2& screenPoint, const Camera* eventCamera) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Canvas;
    void AttachToCanvas();
    Canvas* m_canvas = nullptr; // cleared by the canvas when it goes
    int m_depth = -1;
};

} // namespace Engine
