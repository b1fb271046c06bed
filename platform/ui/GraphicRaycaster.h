#pragma once
// The standard UI raycaster of a canvas: every raycast-target graphic whose rectangle
// holds the pointer, top-most (highest depth) first.
#include "platform/ui/EventSystem.h"

namespace Engine {

class Canvas;

class GraphicRaycaster : public BaseRaycaster {
public:
    bool ignoreReversedGraphics = true;

    Canvas* canvas() const;
    void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
    Camera* eventCamera() const override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;
};

// The camera a canvas sees the pointer through: none for an overlay canvas (or a camera
// canvas without a camera), else its camera or the main camera.
Camera* CanvasEventCamera(const Canvas* canvas);

} // namespace Engine
