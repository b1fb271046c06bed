/*
 * Picks the UI element under or near a pointer across several canvases.
 * RadiusRaycastHandler::Raycast walks the raycasters that registered in OnEnable; each one gathers
 * candidates on its canvas, picks one with CompareGraphics and checks it for direction and
 * blocking before it becomes a hit. The hits wait in pooled holders until
 * RadiusRaycasterResult::Compare has found the best one. Rectangles are enlarged by changing the
 * real element for the length of a test, and the candidate list is static, so casts must not
 * overlap.
 */
#include "qv/RadiusRaycaster.h"

#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "qv/RadiusTouchUI.h"

#include <algorithm>
#include <cfloat>
#include <climits>

using namespace Engine;

namespace {

// Stands for "no measurable gap"; squared gaps use its square.
constexpr float kNoGap = 1000000.0f;

// The order left, top, right, bottom matters, as the brace initialisers below depend on it.
struct Sides {
    float l = 0, t = 0, r = 0, b = 0;
};

// Gap from the local point to the rectangle along one axis: 0 within its span, else the
// distance to the nearer edge.
float AxisGap(float min, float max, float size, float p) {
    // Each half of the span is checked from its own edge. For a span of 0 to 100, p = 30 gives a =
    // -30, which is above -50, so the gap is 0; p = 120 gives b = 20, so the gap is 20.
    float g = kNoGap;
    const float a = min - p;
    if (a >= 0.0f)
        g = a;
    else if (a >= -size / 2.0f)
        g = 0.0f;
    const float b = p - max;
    if (b >= 0.0f && b < g)
        g = b;
    else if (b >= -size / 2.0f)
        g = 0.0f;
    return g;
}

// The element's rectangle grown by the four sides for one test, then put back: containment
// of the pointer and, when asked, the squared gap to the grown rectangle.
bool TestGrown(RectTransform* rt, const Sides& s, const Camera* cam, const glm::vec2& p, float* gapSq) {
    // The element itself is resized for the test, so its position and size are saved first.
    const glm::vec2 ap = rt->anchoredPosition();
    const glm::vec2 sd = rt->sizeDelta();
    const glm::vec2 pivot = rt->pivot();
    const glm::vec3 scale = rt->localScale();
    // The side offsets are in the element's own units, so the axes are scaled before they shift
    // the anchored position.
    const glm::vec2 right(rt->right() * scale.x);
    const glm::vec2 up(rt->up() * scale.y);
    // A size change spreads around the pivot, so the position is shifted to make each side move by
    // its own amount. With pivot 0.5 and only s.l = 20, the width grows by 10 on each side, and
    // the shift of -10 puts all 20 on the left.
    rt->SetSizeDelta(sd + glm::vec2(s.l + s.r, s.t + s.b));
    rt->SetAnchoredPosition(ap - right * (s.l * (1.0f - pivot.x) - s.r * pivot.x) +
                            up * (s.t * pivot.y - s.b * (1.0f - pivot.y)));
    const bool inside = RectTransformUtility::RectangleContainsScreenPoint(rt, p, cam);
    if (gapSq) {
        glm::vec2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, p, cam, local)) {
            const Rect r = rt->rect();
            const float gx = AxisGap(r.xMin(), r.xMax(), r.width, local.x);
            const float gy = AxisGap(r.yMin(), r.yMax(), r.height, local.y);
            *gapSq = gx * gx + gy * gy;
        } else {
            *gapSq = kNoGap * kNoGap;
        }
    }
    // Put back before returning, as later tests and the layout read the same element.
    rt->SetSizeDelta(sd);
    rt->SetAnchoredPosition(ap);
    return inside;
}

// No component, or a border that is switched off, gives zero offsets and so the plain rectangle.
Sides InnerOffsets(const RadiusTouchUI* t) {
    if (!t || !t->m_useInnerBorderOffset) return {};
    return {t->m_innerBorderOffsetLeft, t->m_innerBorderOffsetTop, t->m_innerBorderOffsetRight,
            t->m_innerBorderOffsetBottom};
}

// The element's own area: its rectangle with the inner border offsets.
bool OwnArea(const Graphic* g, const Camera* cam, const glm::vec2& p, float* gapSq) {
    RectTransform* rt = g->rectTransform();
    // An element without a rectangle contains nothing and counts as out of reach.
    if (!rt) {
        if (gapSq) *gapSq = kNoGap * kNoGap;
        return false;
    }
    return TestGrown(rt, InnerOffsets(g->GetComponent<RadiusTouchUI>()), cam, p, gapSq);
}

// The higher depth first.
int DepthRule(const Graphic* g1, const Graphic* g2) {
    const int d1 = g1->depth(), d2 = g2->depth();
    return d2 < d1 ? -1 : (d2 > d1 ? 1 : 0);
}

} // namespace

// ---- RadiusRaycaster ----

Canvas* RadiusRaycaster::canvas() {
    // Looked up once and then kept. The const methods below cannot store it, so they repeat the
    // lookup while m_Canvas is empty.
    if (!m_Canvas) m_Canvas = GetComponent<Canvas>();
    return m_Canvas.Get();
}

Camera* RadiusRaycaster::eventCamera() const {
    const Canvas* c = m_Canvas ? m_Canvas.Get() : GetComponent<Canvas>();
    return CanvasEventCamera(c);
}

int RadiusRaycaster::sortOrderPriority() const {
    const Canvas* c = m_Canvas ? m_Canvas.Get() : GetComponent<Canvas>();
    if (c && c->renderMode == RenderMode::ScreenSpaceOverlay) return INT_MAX - c->sortingOrder();
    return BaseRaycaster::sortOrderPriority();
}

int RadiusRaycaster::renderOrderPriority() const {
    const Canvas* c = m_Canvas ? m_Canvas.Get() : GetComponent<Canvas>();
    if (c && c->renderMode == RenderMode::ScreenSpaceOverlay) return INT_MAX - c->renderOrder();
    return BaseRaycaster::renderOrderPriority();
}

void RadiusRaycaster::OnEnable() {
    // Without a live handler nothing is registered, so the handler has to be awake before a
    // raycaster is enabled if that raycaster is to take part.
    if (RadiusRaycastHandler* h = RadiusRaycastHandler::I()) h->AddToList(this);
}

void RadiusRaycaster::OnDisable() {
    if (RadiusRaycastHandler* h = RadiusRaycastHandler::I()) h->RemoveFromList(this);
}

void RadiusRaycaster::RaycastManual(PointerEventData& eventData,
                                    std::vector<RaycastResult>& resultAppendList) {
    Canvas* c = canvas();
    if (!c) return;
    const Camera* cam = eventCamera();
    const glm::vec2 p = eventData.position;

    glm::vec2 viewport;
    // Without a camera, dividing by the screen size gives the same 0 to 1 range as the camera's
    // conversion: x = 960 on a screen 1920 wide is 0.5.
    if (!cam) {
        viewport = {p.x / static_cast<float>(Screen::width()), p.y / static_cast<float>(Screen::height())};
    } else {
        viewport = glm::vec2(cam->ScreenToViewportPoint({p.x, p.y, 0.0f}));
    }
    // A pointer outside the view hits nothing, even where a touch radius reaches past the edge.
    if (viewport.x < 0.0f || viewport.x > 1.0f || viewport.y < 0.0f || viewport.y > 1.0f) return;

    // Physics objects between the camera and a camera or world canvas can block it. There
    // is no 2D physics, so TwoD blocks nothing.
    float blockingDistance = FLT_MAX;
    // Overlay canvases are drawn over the scene, so physics objects do not block them. The
    // distance stays at FLT_MAX when nothing was tested or hit, which blocks no element.
    if (c->renderMode != RenderMode::ScreenSpaceOverlay && cam &&
        (blockingObjects == BlockingObjects::ThreeD || blockingObjects == BlockingObjects::All) &&
        Physics::FindWorld()) {
        const Ray ray = cam->ScreenPointToRay(p);
        const float length = cam->farClipPlane - cam->nearClipPlane;
        const std::vector<RaycastHit> hits =
            Physics::RaycastAll(ray.origin, ray.direction, length, m_BlockingMask);
        if (!hits.empty()) blockingDistance = hits.front().distance;
    }

    // At most one element comes back, so one that is dropped by the checks below is not replaced
    // by the runner-up.
    m_RaycastResults.clear();
    Raycast(c, cam, p, m_RaycastResults, this);
    for (const Graphic* g : m_RaycastResults) {
        if (ignoreReversedGraphics) {
            // Without a camera the view direction is +z. An element turned away, or exactly
            // edge-on, has a dot product of zero or less and is dropped.
            const glm::vec3 camForward = cam ? cam->transform()->forward() : glm::vec3(0.0f, 0.0f, 1.0f);
            if (glm::dot(g->transform()->forward(), camForward) <= 0.0f) continue;
        }
        float distance = 0.0f;
        // Measured to the canvas and not to the element; overlay canvases and those without a
        // camera keep 0.
        if (cam && c->renderMode != RenderMode::ScreenSpaceOverlay)
            distance = glm::length(cam->transform()->position() - c->transform()->position());
        if (distance >= blockingDistance) continue;
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.module = this;
        r.distance = distance;
        // The position this record will have in the caller's list.
        r.index = static_cast<float>(resultAppendList.size());
        r.depth = g->depth();
        resultAppendList.push_back(r);
    }
}

void RadiusRaycaster::Raycast(Canvas* canvas, const Camera* cam, const glm::vec2& p,
                              std::vector<Graphic*>& results, const RadiusRaycaster* caster) {
    if (!canvas) return;
    // Shared by all raycasters, so it holds the previous cast's elements until it is cleared here.
    s_SortedGraphics.clear();
    for (Graphic* g : canvas->graphics()) {
        if (g->depth() == -1 || !g->raycastTarget) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        const RadiusTouchUI* touch = g->GetComponent<RadiusTouchUI>();
        const bool global = caster && caster->m_globalRadiusOverload;
        // An element with a RadiusTouchUI is tested grown in either case, the others only when the
        // caster's global radius is on.
        if (touch || global) {
            const Sides inner = InnerOffsets(touch);
            Sides radius;
            // The element's own radii win when it overrides the global ones. Otherwise the
            // caster's X radius serves left and right and its Y radius top and bottom.
            if (touch && touch->m_overloadGlobalTouchRadius) {
                radius = {touch->m_touchRadiusLeft, touch->m_touchRadiusTop, touch->m_touchRadiusRight,
                          touch->m_touchRadiusBottom};
            } else if (caster) {
                radius = {caster->m_globalRadiusOverloadX, caster->m_globalRadiusOverloadY,
                          caster->m_globalRadiusOverloadX, caster->m_globalRadiusOverloadY};
            }
            // The radius is counted from the inner border: an inner offset of 5 and a radius of 35
            // reach 40 beyond the rectangle's edge.
            const Sides grown{inner.l + radius.l, inner.t + radius.t, inner.r + radius.r, inner.b + radius.b};
            if (!TestGrown(rt, grown, cam, p, nullptr)) continue;
        } else if (!RectTransformUtility::RectangleContainsScreenPoint(rt, p, cam)) {
            continue;
        }
        // The graphic's own test comes last and can still refuse a point that the grown rectangle
        // accepted.
        if (!g->Raycast(p, cam)) continue;
        s_SortedGraphics.push_back(g);
    }
    if (s_SortedGraphics.empty()) return;
    // Only the first of the ordering is wanted: a single pass finds it and never trips over
    // a comparison that is not a strict ordering.
    Graphic* best = s_SortedGraphics.front();
    // Only a negative answer replaces the current best, so the earlier element stays on a tie.
    for (size_t i = 1; i < s_SortedGraphics.size(); ++i)
        if (CompareGraphics(s_SortedGraphics[i], best, cam, p, caster) < 0) best = s_SortedGraphics[i];
    results.push_back(best);
}

int RadiusRaycaster::CompareGraphics(const Graphic* g1, const Graphic* g2, const Camera* cam,
                                     const glm::vec2& p, const RadiusRaycaster* caster) {
    if (g1 == g2) return 0;
    const RadiusTouchUI* t1 = g1->GetComponent<RadiusTouchUI>();
    const RadiusTouchUI* t2 = g2->GetComponent<RadiusTouchUI>();
    // Both elements may have been reached only through their grown rectangles, so they are ranked
    // by priority, then by own area, then by gap. Priority counts only when both have a component.
    if ((t1 && t2) || (caster && caster->m_globalRadiusOverload)) {
        if (t1 && t2 && t1->m_priority != t2->m_priority) return t1->m_priority > t2->m_priority ? -1 : 1;
        const bool c1 = OwnArea(g1, cam, p, nullptr);
        const bool c2 = OwnArea(g2, cam, p, nullptr);
        if (c1 && c2) return DepthRule(g1, g2);
        if (c1) return -1;
        if (c2) return 1;
        // Gaps matter only when neither area holds the pointer. They are squared, which keeps
        // their order: 3 and 4 units away compare as 9 and 16, and the nearer one wins.
        float gap1 = 0.0f, gap2 = 0.0f;
        OwnArea(g1, cam, p, &gap1);
        OwnArea(g2, cam, p, &gap2);
        return gap2 > gap1 ? -1 : 1;
    }
    // Only g1 has a component, so g2 was accepted by its plain rectangle. Low yields and High wins
    // outright; Normal competes by depth while the pointer is in g1's own area and loses when only
    // the radius reached it.
    if (t1) {
        if (t1->m_priority == RadiusTouchUI::Priority::Low) return 1;
        if (t1->m_priority == RadiusTouchUI::Priority::High) return -1;
        return OwnArea(g1, cam, p, nullptr) ? DepthRule(g1, g2) : 1;
    }
    // The mirror image of the branch above, with the signs swapped.
    if (t2) {
        if (t2->m_priority == RadiusTouchUI::Priority::Low) return -1;
        if (t2->m_priority == RadiusTouchUI::Priority::High) return 1;
        return OwnArea(g2, cam, p, nullptr) ? DepthRule(g1, g2) : -1;
    }
    return DepthRule(g1, g2);
}

bool RadiusRaycaster::IsWithin(const Graphic* g, const Camera* cam, const glm::vec2& p,
                               const RadiusRaycaster*, float& bestDistances) {
    bestDistances = kNoGap;
    if (!g) return false;
    float gap = kNoGap;
    // Containment and gap come from one call, so both refer to the same rectangle.
    const bool inside = OwnArea(g, cam, p, &gap);
    bestDistances = gap;
    return inside;
}

Rect RadiusRaycaster::RectTransformToScreenSpace(const Transform* transform) {
    const auto* rt = dynamic_cast<const RectTransform*>(transform);
    if (!rt) return {};
    const glm::vec3 scale = rt->lossyScale();
    const Rect r = rt->rect();
    const float w = r.width * scale.x;
    const float h = r.height * scale.y;
    // The result counts y down from the top. On a screen 1000 high, an element 100 high at y = 300
    // with pivot 0.5 gets its top at 1000 - 300 - 50 = 650.
    const glm::vec3 pos = rt->position();
    return {pos.x - rt->pivot().x * w,
            static_cast<float>(Screen::height()) - pos.y - (1.0f - rt->pivot().y) * h, w, h};
}

// ---- RadiusRaycasterResult ----

int RadiusRaycasterResult::Compare(const RadiusRaycasterResult* r1, const RadiusRaycasterResult* r2) {
    // Zero means no preference, and GetBestRaycastResult then keeps the earlier answer.
    if (!r1 || !r2 || r1->m_list.empty() || r2->m_list.empty()) return 0;
    const GameObject* o1 = r1->m_list.front().gameObject.Get();
    const GameObject* o2 = r2->m_list.front().gameObject.Get();
    const Graphic* g1 = o1 ? o1->GetComponent<Graphic>() : nullptr;
    const Graphic* g2 = o2 ? o2->GetComponent<Graphic>() : nullptr;
    if (!g1 || !g2 || g1 == g2) return 0;
    float d1 = 0.0f, d2 = 0.0f;
    const bool w1 = RadiusRaycaster::IsWithin(g1, r1->m_rayCaster->eventCamera(), r1->m_eventData->position,
                                              r1->m_rayCaster, d1);
    const bool w2 = RadiusRaycaster::IsWithin(g2, r2->m_rayCaster->eventCamera(), r2->m_eventData->position,
                                              r2->m_rayCaster, d2);
    // Being inside an own area beats any gap. When both are outside, the smaller squared gap wins;
    // equal gaps, or two pointers inside, go on to the canvas order.
    if (w1 != w2) return w1 ? -1 : 1;
    if (!w1) {
        if (d1 < d2) return -1;
        if (d1 > d2) return 1;
    }
    // A raycaster without a canvas counts as order 0, and the higher order goes first.
    const int s1 = r1->m_rayCaster->canvas() ? r1->m_rayCaster->canvas()->sortingOrder() : 0;
    const int s2 = r2->m_rayCaster->canvas() ? r2->m_rayCaster->canvas()->sortingOrder() : 0;
    if (s1 != s2) return s1 > s2 ? -1 : 1;
    const int dep1 = g1->depth(), dep2 = g2->depth();
    return dep1 < dep2 ? -1 : (dep1 > dep2 ? 1 : 0);
}

// ---- RadiusRaycastHandler ----

void RadiusRaycastHandler::Awake() {
    _instance = this;
    m_pool.clear();
    for (int i = 0; i < kPoolSize; ++i)
        m_pool.push_back(std::make_unique<RadiusRaycasterResult>());
}

void RadiusRaycastHandler::OnDestroy() { m_enabledList.clear(); }

std::unique_ptr<RadiusRaycasterResult> RadiusRaycastHandler::GetRadiusRaycasterResult() {
    // The pool grows on demand, so more than kPoolSize raycasters can answer in one cast.
    if (m_pool.empty()) m_pool.push_back(std::make_unique<RadiusRaycasterResult>());
    // Holders are interchangeable, so taking the last one keeps this constant time.
    std::unique_ptr<RadiusRaycasterResult> r = std::move(m_pool.back());
    m_pool.pop_back();
    return r;
}

void RadiusRaycastHandler::ReturnRadiusRaycasterResult(std::unique_ptr<RadiusRaycasterResult> r) {
    if (!r) return;
    // The pointers refer to one cast's event and raycaster, so they are dropped before the holder
    // waits in the pool. Clearing the list keeps its reserved room.
    r->m_eventData = nullptr;
    r->m_rayCaster = nullptr;
    r->m_list.clear();
    m_pool.push_back(std::move(r));
}

void RadiusRaycastHandler::AddToList(RadiusRaycaster* r) {
    if (!r) return;
    // Empty references are swept out on the way. The search that follows keeps a raycaster from
    // being listed, and so cast, twice.
    std::erase_if(m_enabledList, [](const Ref<RadiusRaycaster>& x) { return !x; });
    if (std::none_of(m_enabledList.begin(), m_enabledList.end(),
                     [r](const Ref<RadiusRaycaster>& x) { return x.Get() == r; }))
        m_enabledList.emplace_back(r);
}

void RadiusRaycastHandler::RemoveFromList(RadiusRaycaster* r) {
    std::erase_if(m_enabledList, [r](const Ref<RadiusRaycaster>& x) { return !x || x.Get() == r; });
}

void RadiusRaycastHandler::GetBestRaycastResult(std::vector<RaycastResult>& resultAppendList) {
    if (m_rayCasterResults.empty()) return;
    // Each holder in this list has at least one hit, because Raycast sends empty ones back to the
    // pool; the front() below relies on that.
    const RadiusRaycasterResult* best = m_rayCasterResults.front().get();
    for (size_t i = 1; i < m_rayCasterResults.size(); ++i)
        if (RadiusRaycasterResult::Compare(m_rayCasterResults[i].get(), best) < 0)
            best = m_rayCasterResults[i].get();
    resultAppendList.push_back(best->m_list.front());
}

void RadiusRaycastHandler::Raycast(PointerEventData& eventData,
                                   std::vector<RaycastResult>& resultAppendList) {
    // Holders carry no state between casts.
    while (!m_rayCasterResults.empty()) {
        ReturnRadiusRaycasterResult(std::move(m_rayCasterResults.back()));
        m_rayCasterResults.pop_back();
    }
    // A raycaster switched off by a handler it calls leaves the list mid-walk: walk a copy.
    m_castList = m_enabledList;
    for (const Ref<RadiusRaycaster>& ref : m_castList) {
        RadiusRaycaster* caster = ref.Get();
        if (!caster) continue;
        std::unique_ptr<RadiusRaycasterResult> holder = GetRadiusRaycasterResult();
        holder->m_eventData = &eventData;
        holder->m_rayCaster = caster;
        caster->RaycastManual(eventData, holder->m_list);
        if (holder->m_list.empty())
            ReturnRadiusRaycasterResult(std::move(holder));
        else
            m_rayCasterResults.push_back(std::move(holder));
    }
    GetBestRaycastResult(resultAppendList);
    // The best hit has been copied out by now, so the holders can go back. The moves leave null
    // slots behind, which the clear removes.
    for (auto& holder : m_rayCasterResults)
        ReturnRadiusRaycasterResult(std::move(holder));
    m_rayCasterResults.clear();
}
