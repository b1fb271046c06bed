#pragma once
// Position, rotation and scale, local and world, and the place in the hierarchy.
// The hierarchy itself is owned by the GameObjects; Transform is its view.
// Axes: +x right, +y up, +z forward; Euler angles in degrees, applied Z, then X, then Y.
//
// World values (position, rotation, scale, both matrices) are kept once computed and
// computed again only after a change to this transform or one above it: a change marks the
// subtree below, stopping at transforms already marked, and a read clears the mark. They are
// computed exactly as from scratch (parent's value times the local one), so a kept value and
// a fresh one are the same bits.
#include "platform/runtime/Component.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // Local space.
    const glm::vec3& localPosition() const { return m_localPosition; }
    void SetLocalPosition(const glm::vec3& p) { Assign(m_localPosition, p); }
    const glm::quat& localRotation() const { return m_localRotation; }
    void SetLocalRotation(const glm::quat& q) { Assign(m_localRotation, q); }
    const glm::vec3& localScale() const { return m_localScale; }
    void SetLocalScale(const glm::vec3& s) { Assign(m_localScale, s); }
    glm::vec3 localEulerAngles() const { return ToEuler(m_localRotation); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { Assign(m_localRotation, FromEuler(degrees)); }

    // World space.
    glm::vec3 position() const { return (m_valid & kPosition) ? m_worldPosition : ComputePosition(); }
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const { return (m_valid & kRotation) ? m_worldRotation : ComputeRotation(); }
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const { return ToEuler(rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
    glm::vec3 lossyScale() const;
    glm::mat4 localToWorldMatrix() const { return (m_valid & kMatrix) ? m_worldMatrix : ComputeMatrix(); }
    glm::mat4 worldToLocalMatrix() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const;
    // Moves this object under `parent` (null: to the root of its scene). Refuses (logs)
    // to move an object under itself or one of its descendants.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // A child by name, or a path of names ("Arm/Hand"); null when none.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    Transform* root() const;
    void DetachChildren();

    static glm::vec3 ToEuler(const glm::quat& q);
    static glm::quat FromEuler(const glm::vec3& degrees);

    // Moves on (to a number no transform had before) whenever the world pose of this
    // transform may have changed, so a cache of something built from it knows it is stale.
    uint64_t worldVersion() const { return m_worldVersion; }

    // Asks that every change to this transform's world pose (its own or one above it), and its
    // destruction, move the counter of `group` (0 to 7) on, so that whoever keeps values built
    // from many transforms checks one number instead of each of them. A change reaches a
    // watched transform only while it holds a world value, as after any read of one. Watching
    // is never undone.
    void Watch(int group) const { m_watchGroups |= static_cast<uint8_t>(1u << (group & 7)); }
    static uint64_t WatchedChanges(int group) { return s_watchedChanges[static_cast<size_t>(group & 7)]; }

private:
    friend class GameObject;
    enum : uint8_t { kMatrix = 1, kInverse = 2, kPosition = 4, kRotation = 8, kScale = 16 };

    // Stores a local value; an equal one (bit for bit) changes nothing and marks nothing.
    template <class V> void Assign(V& field, const V& value) {
        if (std::memcmp(&field, &value, sizeof(V)) == 0) return;
        field = value;
        MarkDirty();
    }
    void MarkDirty() {
        if (m_valid != 0) InvalidateSubtree();
    }
    // Marks this transform and, down to those already marked, everything below it.
    void InvalidateSubtree();
    // The world values, computed and kept.
    glm::vec3 ComputePosition() const;
    glm::quat ComputeRotation() const;
    const glm::mat4& ComputeMatrix() const;

    // The list that owns `go`: its parent's children, or its scene's roots.
    static std::vector<std::unique_ptr<GameObject>>* Owner(GameObject* go);

    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};

    // World values, each valid while its bit is set in m_valid.
    mutable uint8_t m_valid = 0;
    mutable uint8_t m_watchGroups = 0; // bit g: group g watches this transform
    uint64_t m_worldVersion = NextWorldVersion();
    mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 m_worldPosition{0.0f};
    mutable glm::vec3 m_lossyScale{1.0f};
    mutable glm::mat4 m_worldMatrix{1.0f};
    mutable glm::mat4 m_worldInverse{1.0f};

    static uint64_t NextWorldVersion() { return ++s_worldVersionClock; }
    static uint64_t s_worldVersionClock;

    void NoteWatchedChange() const;
    static inline std::array<uint64_t, 8> s_watchedChanges{};
};

} // namespace Engine
