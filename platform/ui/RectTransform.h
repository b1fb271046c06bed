#pragma once
// The transform of a UI element: a rectangle placed relative to its parent's rectangle.
// Anchors (0..1 of the parent's size) pick the reference points; the pivot (0..1 of the
// element's own size) is the point the local position refers to; the anchored position is
// the pivot's offset from the anchor reference point; the size delta is what the element
// adds to the size spanned by its anchors.
//
// The local position stays the one stored value (so code moving the plain transform works);
// the anchored position is derived from it. When an element's rectangle changes, its
// children keep their anchored positions, so layouts follow a resized parent.
#include "platform/render/Rect.h"
#include "platform/runtime/Transform.h"

#include <array>
#include <glm/vec2.hpp>

namespace Engine {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() = default;

    const glm::vec2& anchorMin() const { return m_anchorMin; }
    const glm::vec2& anchorMax() const { return m_anchorMax; }
    const glm::vec2& pivot() const { return m_pivot; }
    const glm::vec2& sizeDelta() const { return m_sizeDelta; }
    glm::vec2 anchoredPosition() const;
    glm::vec3 anchoredPosition3D() const;

    // These keep the element's anchored position and size delta (the rectangle may move).
    void SetAnchorMin(const glm::vec2& v);
    void SetAnchorMax(const glm::vec2& v);
    void SetAnchors(const glm::vec2& min, const glm::vec2& max);
    void SetPivot(const glm::vec2& v);
    void SetSizeDelta(const glm::vec2& v);
    void SetAnchoredPosition(const glm::vec2& v);
    void SetAnchoredPosition3D(const glm::vec3& v);
    // Size along one axis, whatever the anchors span.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors at the parent's corners, no size delta, centred: fills the parent.
    void Stretch();

    // The rectangle in the element's local space (the pivot at the origin).
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetLocalCorners() const;
    std::array<glm::vec3, 4> GetWorldCorners() const;

private:
    Rect ParentRect() const;
    glm::vec2 AnchorReference(const Rect& parent) const;
    // Runs `change` on this element's layout; the element and its children keep their
    // anchored positions.
    template <class Fn> void ChangeLayout(Fn&& change);

    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    glm::vec2 m_sizeDelta{100.0f};

    // rect() as last computed; it holds while no layout (anchors, pivot, size delta) changed
    // anywhere and the hierarchy stayed as it was.
    mutable Rect m_rect;
    mutable uint64_t m_rectLayoutVersion = 0;
    mutable uint64_t m_rectHierarchyVersion = 0;
    static inline uint64_t s_layoutVersion = 1;
};

} // namespace Engine
