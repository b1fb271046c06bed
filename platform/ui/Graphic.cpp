/*
 * Ties a graphic to a canvas: enabling it registers it with the nearest enabled canvas above, and
 * disabling it takes it out again. Depth and alpha are worked out on request from that canvas and
 * the groups above.
 */
#include "platform/ui/Graphic.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

Canvas* Graphic::canvas() const { return m_canvas; }

RectTransform* Graphic::rectTransform() const { return ComponentCast<RectTransform>(transform()); }

int Graphic::depth() const {
    if (m_canvas) m_canvas->RefreshGraphics();
    return m_depth;
}

float Graphic::inheritedAlpha() const { return color.w * CanvasGroup::GroupAlpha(gameObject()); }

bool Graphic::Raycast(const glm::vec2&, const Camera*) const {
    return isActiveAndEnabled() && CanvasGroup::AllowsRaycasts(gameObject());
}

void Graphic::AttachToCanvas() {
    Canvas* found = nullptr;
    // The search starts at the graphic's own object, so a canvas there wins.
    for (GameObject* go = gameObject(); go && !found; go = go->parentObject())
        if (auto* c = go->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) found = c;
    if (found == m_canvas) {
        if (m_canvas) m_canvas->MarkDirty();
        return;
    }
    // Leaves the old canvas before joining the new one, so it is never registered with both.
    if (m_canvas) m_canvas->Forget(this);
    m_canvas = found;
    if (m_canvas) m_canvas->Adopt(this);
}

void Graphic::OnEnable() { AttachToCanvas(); }

void Graphic::OnDisable() {
    if (m_canvas) m_canvas->Forget(this);
    m_canvas = nullptr;
    m_depth = -1;
}

} // namespace Engine
