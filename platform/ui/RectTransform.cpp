/*
 * Computes UI rectangles from anchors, pivot and size delta, and converts between the stored local
 * position and the derived anchored one. Changes to those layout values go through ChangeLayout,
 * which notes the anchored positions, applies the change, raises a version shared by all elements
 * and writes the positions back. rect() works upwards through the parents and reuses its answer
 * until that version or the hierarchy's moves.
 */
#include "platform/ui/RectTransform.h"

#include "platform/runtime/GameObject.h"

#include <vector>

namespace Engine {
namespace {
// Children whose rectangles depend on ours keep their anchored positions through a change.
void Snapshot(const RectTransform* rt, std::vector<std::pair<RectTransform*, glm::vec2>>& out) {
    // A parent is listed before its own children, so positions are later restored from the top
    // down.
    const int n = rt->childCount();
    for (int i = 0; i < n; ++i) {
        auto* child = ComponentCast<RectTransform>(rt->GetChild(i));
        if (!child) continue;
        out.emplace_back(child, child->anchoredPosition());
        // A stretched child changes size with us, so its own children move too.
        if (child->anchorMin() != child->anchorMax()) Snapshot(child, out);
    }
}
} // namespace

Rect RectTransform::ParentRect() const {
    if (auto* p = ComponentCast<const RectTransform>(parent())) return p->rect();
    return {};
}

glm::vec2 RectTransform::AnchorReference(const Rect& p) const {
    // For a parent rectangle with x -100 and width 200, anchors 0 to 1 and pivot 0.25 give -100 +
    // 200 * 0.25 = -50.
    return p.position() + p.size() * (m_anchorMin + (m_anchorMax - m_anchorMin) * m_pivot);
}

glm::vec2 RectTransform::anchoredPosition() const {
    // Both terms are in the parent's local space, whose origin is the parent's pivot.
    return glm::vec2(localPosition()) - AnchorReference(ParentRect());
}

glm::vec3 RectTransform::anchoredPosition3D() const {
    const glm::vec2 a = anchoredPosition();
    return {a.x, a.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition(const glm::vec2& v) {
    const glm::vec2 ref = AnchorReference(ParentRect());
    SetLocalPosition({ref.x + v.x, ref.y + v.y, localPosition().z});
}

void RectTransform::SetAnchoredPosition3D(const glm::vec3& v) {
    const glm::vec2 ref = AnchorReference(ParentRect());
    SetLocalPosition({ref.x + v.x, ref.y + v.y, v.z});
}

Rect RectTransform::rect() const {
    const uint64_t hierarchy = GameObject::HierarchyVersion();
    // The stored version starts at 0 and the shared one at 1, so the first call computes.
    if (m_rectLayoutVersion == s_layoutVersion && m_rectHierarchyVersion == hierarchy) return m_rect;
    const Rect p = ParentRect();
    // Parent width 200, anchors 0.25 to 0.75 and size delta 20 give 200 * 0.5 + 20 = 120; with
    // pivot 0.5 the rectangle starts at x -60.
    const glm::vec2 size = p.size() * (m_anchorMax - m_anchorMin) + m_sizeDelta;
    m_rect = {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
    m_rectLayoutVersion = s_layoutVersion;
    m_rectHierarchyVersion = hierarchy;
    return m_rect;
}

template <class Fn> void RectTransform::ChangeLayout(Fn&& change) {
    std::vector<std::pair<RectTransform*, glm::vec2>> kept;
    // Must come before the change: anchored positions are derived from the current rectangles, so
    // reading them later would give shifted values.
    Snapshot(this, kept);
    const glm::vec2 own = anchoredPosition();
    change();
    ++s_layoutVersion; // every rectangle kept so far may have changed
    // Follows the version increase because the writes below read parent rectangles, which would
    // otherwise come from the stale cache.
    SetAnchoredPosition(own);
    for (auto& [child, pos] : kept)
        child->SetAnchoredPosition(pos);
}

void RectTransform::SetAnchorMin(const glm::vec2& v) {
    if (v == m_anchorMin) return;
    ChangeLayout([&] { m_anchorMin = v; });
}
void RectTransform::SetAnchorMax(const glm::vec2& v) {
    if (v == m_anchorMax) return;
    ChangeLayout([&] { m_anchorMax = v; });
}
void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    if (min == m_anchorMin && max == m_anchorMax) return;
    // Sets both anchors in one pass, so the children are restored once and no half-changed layout
    // is used.
    ChangeLayout([&] {
        m_anchorMin = min;
        m_anchorMax = max;
    });
}
void RectTransform::SetPivot(const glm::vec2& v) {
    if (v == m_pivot) return;
    ChangeLayout([&] { m_pivot = v; });
}
void RectTransform::SetSizeDelta(const glm::vec2& v) {
    if (v == m_sizeDelta) return;
    ChangeLayout([&] { m_sizeDelta = v; });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect p = ParentRect();
    glm::vec2 sd = m_sizeDelta;
    const int i = axis == Axis::Horizontal ? 0 : 1;
    // Solves size = anchor span + delta: for size 80 in a parent 200 wide with anchors 0 to 1, the
    // delta is 80 - 200 = -120.
    sd[i] = size - p.size()[i] * (m_anchorMax[i] - m_anchorMin[i]);
    SetSizeDelta(sd);
}

void RectTransform::Stretch() {
    ChangeLayout([&] {
        m_anchorMin = glm::vec2(0.0f);
        m_anchorMax = glm::vec2(1.0f);
        m_pivot = glm::vec2(0.5f);
        m_sizeDelta = glm::vec2(0.0f);
    });
    // ChangeLayout has just restored the old anchored position, so the offset is cleared
    // afterwards.
    SetAnchoredPosition(glm::vec2(0.0f));
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {glm::vec3(r.xMin(), r.yMin(), 0.0f), glm::vec3(r.xMin(), r.yMax(), 0.0f),
            glm::vec3(r.xMax(), r.yMax(), 0.0f), glm::vec3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    std::array<glm::vec3, 4> c = GetLocalCorners();
    const glm::mat4 m = localToWorldMatrix();
    for (glm::vec3& p : c)
        p = glm::vec3(m * glm::vec4(p, 1.0f));
    return c;
}

} // namespace Engine
