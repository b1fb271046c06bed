/*
 * Keeps local position, rotation and scale as the stored truth and derives world values from them
 * on demand, climbing to the parent and keeping each result under its own valid bit. World setters
 * convert back to local through the parent, and a changed local value clears the kept values of
 * the subtree. Hierarchy edits move the owning pointers between a parent's child list and a
 * scene's root list, so SetParent must read the old pose first, relink, invalidate, and only then
 * restore the pose.
 */
#include "platform/runtime/Transform.h"

#include "platform/runtime/Debug.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Scene.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace Engine {
namespace {
constexpr float kDeg2Rad = 0.017453292f;
constexpr float kRad2Deg = 57.29578f;

// Brings an angle into [0, 360). The remainder keeps its sign, so -90 becomes 270. The last test
// matters for tiny negatives: -1e-9 plus 360 rounds to exactly 360, which has to become 0.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

} // namespace

uint64_t Transform::s_worldVersionClock = 0;

Transform::~Transform() {
    // Destruction counts as a change, so a cache built from this transform sees its group's
    // counter move.
    if (m_watchGroups != 0) NoteWatchedChange();
}

void Transform::NoteWatchedChange() const {
    // One transform can be in several groups: a mask of 5 advances counters 0 and 2.
    for (size_t g = 0; g < s_watchedChanges.size(); ++g)
        if (m_watchGroups & (1u << g)) ++s_watchedChanges[g];
}

// MarkDirty on a child comes back here only if that child holds a kept value, so a second write
// with no read in between walks nothing. The version then stays put as well, so a cache keyed on
// it has to read a world value when it is built.
void Transform::InvalidateSubtree() {
    m_valid = 0;
    m_worldVersion = NextWorldVersion();
    if (m_watchGroups != 0) NoteWatchedChange();
    if (GameObject* go = gameObject())
        for (const auto& child : go->children())
            child->transform()->MarkDirty();
}

// Every read sets its bit, a root's too: a child's value is only ever computed from a parent
// that has a bit set, so a change that finds a transform without any has nothing to clear below.
glm::vec3 Transform::ComputePosition() const {
    Transform* p = parent();
    m_worldPosition =
        p ? glm::vec3(p->localToWorldMatrix() * glm::vec4(m_localPosition, 1.0f)) : m_localPosition;
    m_valid |= kPosition;
    return m_worldPosition;
}

void Transform::SetPosition(const glm::vec3& p) {
    Transform* par = parent();
    // The parent's inverse matrix takes the point to local space: under an unrotated parent at x
    // 10 with scale 2, world x 14 is stored as 2.
    Assign(m_localPosition, par ? glm::vec3(par->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p);
}

glm::quat Transform::ComputeRotation() const {
    Transform* p = parent();
    // Built from rotations alone, so scale anywhere in the chain does not enter the result.
    m_worldRotation = p ? p->rotation() * m_localRotation : m_localRotation;
    m_valid |= kRotation;
    return m_worldRotation;
}

void Transform::SetRotation(const glm::quat& q) {
    Transform* p = parent();
    // Solves parent * local = q for the local rotation, and normalizes to remove the rounding of
    // the inverse and product. A root stores q as given.
    Assign(m_localRotation, p ? glm::normalize(glm::inverse(p->rotation()) * q) : q);
}

glm::vec3 Transform::lossyScale() const {
    if (!(m_valid & kScale)) {
        Transform* p = parent();
        // A per-axis product up the chain. It leaves out the skew that the matrix picks up when a
        // rotated child sits under an unevenly scaled parent.
        m_lossyScale = p ? p->lossyScale() * m_localScale : m_localScale;
        m_valid |= kScale;
    }
    return m_lossyScale;
}

const glm::mat4& Transform::ComputeMatrix() const {
    // translate * rotate * scale, written out: the rotation's columns scaled, the position
    // last. Every entry is the one product the three full 4x4 products give, as those only
    // add zeros to it (so at most a zero's sign can differ).
    const glm::mat3 r = glm::mat3_cast(m_localRotation);
    glm::mat4 local;
    local[0] = glm::vec4(r[0] * m_localScale.x, 0.0f);
    local[1] = glm::vec4(r[1] * m_localScale.y, 0.0f);
    local[2] = glm::vec4(r[2] * m_localScale.z, 0.0f);
    local[3] = glm::vec4(m_localPosition, 1.0f);
    Transform* p = parent();
    m_worldMatrix = p ? p->localToWorldMatrix() * local : local;
    m_valid |= kMatrix;
    return m_worldMatrix;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    if (!(m_valid & kInverse)) {
        // Asking for the world matrix sets its bit too, so kInverse is not set without kMatrix.
        m_worldInverse = glm::inverse(localToWorldMatrix());
        m_valid |= kInverse;
    }
    return m_worldInverse;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    // A local delta is turned by the rotation but not scaled: (0, 0, 2) moves two world units
    // forward at any scale.
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    const glm::quat r = FromEuler(eulerDegrees);
    // A world turn goes on the left of the world rotation and is converted back by SetRotation. A
    // local turn goes on the right, where the parent's rotation plays no part, so the local value
    // can be changed directly.
    if (worldSpace)
        SetRotation(r * rotation());
    else
        Assign(m_localRotation, glm::normalize(m_localRotation * r));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is left as it
    // was instead of normalizing a near-zero vector.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    // Forward is +z: build the basis by hand rather than through a view matrix.
    glm::vec3 right = glm::cross(worldUp, dir);
    // Looking straight along worldUp makes the cross product vanish. For the default up, the x
    // axis is at right angles to such a direction and can stand in.
    if (glm::dot(right, right) < 1e-12f) right = glm::vec3(1, 0, 0);
    right = glm::normalize(right);
    const glm::vec3 up = glm::cross(dir, right);
    glm::mat3 basis(right, up, dir);
    SetRotation(glm::normalize(glm::quat_cast(basis)));
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    // Rotation R = Ry * Rx * Rz; m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // With this order the entry m[2][1] is -sin(x), so sx is the sine of the x angle.
    const float sx = -m[2][1];
    float x, y, z;
    // Near x = 90 or -90 degrees cos(x) vanishes, and the usual atan2 calls would work on values
    // close to zero. There y and z turn about the same axis, so z is set to 0 and y carries the
    // whole turn.
    if (std::fabs(sx) < 0.9999999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? 1.5707964f : -1.5707964f;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

// The turn about y, then x, then z: angleAxis(y) * angleAxis(x) * angleAxis(z), with the two
// quaternion products written out. The terms they drop are products with a zero axis
// component, so each part keeps its bits (a zero at most its sign).
glm::quat Transform::FromEuler(const glm::vec3& d) {
    // Quaternions take the sine and cosine of half the angle: 90 degrees about y gives w and y of
    // about 0.7071.
    const float hx = d.x * kDeg2Rad * 0.5f, hy = d.y * kDeg2Rad * 0.5f, hz = d.z * kDeg2Rad * 0.5f;
    const float sx = std::sin(hx), cx = std::cos(hx);
    const float sy = std::sin(hy), cy = std::cos(hy);
    const float sz = std::sin(hz), cz = std::cos(hz);
    // y then x
    const float w1 = cy * cx, x1 = cy * sx, y1 = sy * cx, z1 = -(sy * sx);
    // then z
    return glm::quat(w1 * cz - z1 * sz, x1 * cz + y1 * sz, y1 * cz - x1 * sz, w1 * sz + z1 * cz);
}

Transform* Transform::parent() const {
    GameObject* go = gameObject();
    return (go && go->parentObject()) ? go->parentObject()->transform() : nullptr;
}

// A transform counts as a child of itself, which SetParent relies on to refuse a move under
// itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent())
        t = p;
    return const_cast<Transform*>(t);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& kids = gameObject()->children();
    if (index < 0 || index >= static_cast<int>(kids.size())) return nullptr;
    return kids[static_cast<size_t>(index)]->transform();
}

// Takes one name per round, and the first child with that name wins, with no return to a later
// namesake if the rest of the path fails. A trailing slash does no harm: "Arm/" finds Arm.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : current->gameObject()->children())
            if (child->name() == part) {
                next = child->transform();
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // Only an empty path ends where it began, and that counts as not found.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    GameObject* go = gameObject();
    auto* list = Owner(go);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == go) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = gameObject();
    auto* list = Owner(go);
    if (!list || list->empty()) return;
    const int from = GetSiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    auto moving = std::move((*list)[static_cast<size_t>(from)]);
    // The target is the index after removal: moving A from 0 to 2 in A B C D leaves B C D, then
    // gives B C A D.
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(moving));
}

void Transform::SetAsLastSibling() {
    auto* list = Owner(gameObject());
    if (list) SetSiblingIndex(static_cast<int>(list->size()) - 1);
}

bool Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (!go) return false;
    // Staying under the same parent is a success and keeps the sibling order.
    if (newParent == parent()) return true;
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("SetParent: '" + go->name() + "' can't be moved under itself or its own child");
        return false;
    }
    // The pose is read before the links change, since afterwards it would be worked out from the
    // new parent.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    Scene* oldScene = go->scene();
    GameObject* oldParent = go->m_parent;
    auto* from = Owner(go);
    std::unique_ptr<GameObject> owned;
    for (auto it = from->begin(); it != from->end(); ++it)
        if (it->get() == go) {
            // Ownership is held here between the two lists; erasing the slot without moving the
            // pointer out would destroy the object.
            owned = std::move(*it);
            from->erase(it);
            break;
        }
    if (!owned) return false;

    if (newParent) {
        GameObject* p = newParent->gameObject();
        go->m_parent = p;
        go->m_scene = nullptr;
        p->m_children.push_back(std::move(owned));
    } else {
        go->m_parent = nullptr;
        go->m_scene = oldScene;
        oldScene->m_roots.push_back(std::move(owned));
    }
    InvalidateSubtree(); // a new parent: everything below has new world values
    GameObject::StructureChanged(oldParent);
    GameObject::StructureChanged(go);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 ps = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        // Divides the new parent's scale back out: a world scale of 6 under a parent of 2 is
        // stored as 3. An axis where the parent's scale is 0 keeps the world value, which avoids
        // dividing by zero.
        Assign(m_localScale, glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                       ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z));
    }
    go->UpdateActiveInHierarchy(newParent ? newParent->gameObject()->activeInHierarchy() : true);
    return true;
}

void Transform::DetachChildren() {
    // The children are collected first because each SetParent call erases an entry from the list
    // being walked.
    std::vector<Transform*> kids;
    for (const auto& c : gameObject()->children())
        kids.push_back(c->transform());
    for (Transform* t : kids)
        t->SetParent(nullptr, true);
}

std::vector<std::unique_ptr<GameObject>>* Transform::Owner(GameObject* go) {
    if (GameObject* p = go->m_parent) return &p->m_children;
    Scene* s = go->scene();
    return s ? &s->m_roots : nullptr;
}

} // namespace Engine
