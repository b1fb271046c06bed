/*
 * Finds the graphics of one canvas under the pointer and appends them to the caller's list,
 * highest depth first. Raycast filters the candidates, sorts the ones left, then drops those
 * facing away while it builds the results. The event camera feeds both the rectangle test and the
 * facing test, and may be null.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

#include <algorithm>
#include <climits>

namespace Engine {

Camera* CanvasEventCamera(const Canvas* canvas) {
    if (!canvas) return nullptr;
    if (canvas->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (canvas->renderMode == RenderMode::ScreenSpaceCamera) return canvas->worldCamera.Get();
    return canvas->worldCamera ? canvas->worldCamera.Get() : Camera::main();
}

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::eventCamera() const { return CanvasEventCamera(canvas()); }

int GraphicRaycaster::sortOrderPriority() const {
    const Canvas* c = canvas();
    // Other render modes keep the base value INT_MIN, whatever their sorting order.
    if (c && c->renderMode == RenderMode::ScreenSpaceOverlay) return c->sortingOrder();
    return BaseRaycaster::sortOrderPriority();
}

int GraphicRaycaster::renderOrderPriority() const {
    const Canvas* c = canvas();
    if (c && c->renderMode == RenderMode::ScreenSpaceOverlay) return c->renderOrder();
    return BaseRaycaster::renderOrderPriority();
}

void GraphicRaycaster::Raycast(PointerEventData& e, std::vector<RaycastResult>& out) {
    Canvas* c = canvas();
    if (!c) return;
    const Camera* cam = eventCamera();
    std::vector<Graphic*> hits;
    for (Graphic* g : c->graphics()) {
        if (g->depth() == -1 || !g->raycastTarget) continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(g->rectTransform(), e.position, cam))
            continue;
        if (!g->Raycast(e.position, cam)) continue;
        hits.push_back(g);
    }
    // Depths 2, 7, 5 become 7, 5, 2; equal depths keep the canvas's order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const Graphic* a, const Graphic* b) { return a->depth() > b->depth(); });
    // Without a camera +Z stands in for the view direction. A graphic whose forward is +Z gives a
    // dot product of 1 and stays; one edge-on (0) or reversed (-1) is dropped.
    const glm::vec3 camForward = cam ? cam->transform()->forward() : glm::vec3(0.0f, 0.0f, 1.0f);
    for (Graphic* g : hits) {
        if (ignoreReversedGraphics && glm::dot(g->transform()->forward(), camForward) <= 0.0f) continue;
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.module = this;
        // Measured to the canvas, not the graphic, so hits from one cast share it and only depth
        // tells them apart.
        r.distance = cam && c->renderMode != RenderMode::ScreenSpaceOverlay
                         ? glm::length(cam->transform()->position() - c->transform()->position())
                         : 0.0f;
        // Counts on from results already in the list: with two there, the first hit gets 2.
        r.index = static_cast<float>(out.size());
        r.depth = g->depth();
        r.sortingOrder = c->sortingOrder();
        r.screenPosition = e.position;
        out.push_back(r);
    }
}

} // namespace Engine
