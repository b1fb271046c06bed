/*
 * Computes the matrices, light scale and visibility test for drawing. Transforms become matrices
 * that scale first, then rotate, then translate, with a pose's swing or lean slipped in between.
 * Each function depends only on its arguments, so there is no call order to keep. Non-finite pose
 * values count as no movement, so they cannot spoil a matrix.
 */
#include "backends/desktop/RenderMath.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

namespace Desktop {

// Scales each colour channel so that an upward-facing surface receives light 1: ambient 0.3 plus
// sun 0.2 from straight above gives 0.5, hence a scale of 2. The fourth component carries
// kLightWrap along.
glm::vec4 LightScale(const glm::vec4& ambient, const glm::vec4& sunColor, const glm::vec3& sunDir) {
    const float up = std::max(-sunDir.y * (1.0f - kLightWrap) + kLightWrap, 0.0f);
    glm::vec4 scale(1.0f, 1.0f, 1.0f, kLightWrap);
    for (int i = 0; i < 3; ++i) {
        const float light = ambient[i] + sunColor[i] * up;
        // A dark scene stays dark rather than being lifted from nothing.
        scale[i] = light > 0.05f ? 1.0f / light : 1.0f;
    }
    return scale;
}
namespace {
constexpr float kDeg2Rad = 0.017453292519943f;
const glm::vec3 kAxisX(1.0f, 0.0f, 0.0f);
} // namespace

glm::mat4 LocalMatrix(const Engine::Transform& t) {
    glm::mat4 m = glm::mat4_cast(t.localRotation());
    const glm::vec3& s = t.localScale();
    // Scaling the rotation's columns equals multiplying by a scale matrix on the right, so the
    // scale acts along the object's own axes.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(t.localPosition(), 1.0f);
    return m;
}

Limb LimbFromName(std::string_view name) {
    if (name == "ArmL") return Limb::ArmL;
    if (name == "ArmR") return Limb::ArmR;
    if (name == "LegL") return Limb::LegL;
    if (name == "LegR") return Limb::LegR;
    return Limb::None;
}

float SwingOf(const Engine::Pose& pose, Limb limb) {
    switch (limb) {
    case Limb::ArmL: return pose.leftArm;
    case Limb::ArmR: return pose.rightArm;
    case Limb::LegL: return pose.leftLeg;
    case Limb::LegR: return pose.rightLeg;
    case Limb::None: break;
    }
    return 0.0f;
}

glm::mat4 SwungLimbMatrix(const Engine::Transform& limb, float degrees, const glm::vec3& pivot) {
    if (degrees == 0.0f || !std::isfinite(degrees)) return LocalMatrix(limb);
    // Rotate the scaled limb rigidly about its scaled pivot, so a long thin box stays a box.
    const glm::vec3 s = limb.localScale();
    // The pivot is given in unscaled mesh units: (0, 0.5, 0) with a y scale of 2 becomes (0, 1,
    // 0), the limb's upper end.
    const glm::vec3 p = pivot * s;
    // A positive angle about x lifts +z towards +y (the foot of a hanging limb goes back),
    // so a forward swing is the negative angle.
    const glm::mat4 swing = glm::translate(glm::mat4(1.0f), p) *
                            glm::rotate(glm::mat4(1.0f), -degrees * kDeg2Rad, kAxisX) *
                            glm::translate(glm::mat4(1.0f), -p);
    return glm::translate(glm::mat4(1.0f), limb.localPosition()) * glm::mat4_cast(limb.localRotation()) *
           swing * glm::scale(glm::mat4(1.0f), s);
}

glm::mat4 PosedRootMatrix(const Engine::Transform& root, const Engine::Pose& pose) {
    const float lean = std::isfinite(pose.lean) ? pose.lean : 0.0f;
    const float lift = std::isfinite(pose.lift) ? pose.lift : 0.0f;
    if (lean == 0.0f && lift == 0.0f) return LocalMatrix(root);
    // Lift is added to the position, outside the rotation, so it moves along the parent's y axis
    // however the root is turned.
    const glm::vec3 position = root.localPosition() + glm::vec3(0.0f, lift, 0.0f);
    // Leaning forward tips the head (+y) towards +z: a positive angle about x.
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(root.localRotation()) *
           glm::rotate(glm::mat4(1.0f), lean * kDeg2Rad, kAxisX) *
           glm::scale(glm::mat4(1.0f), root.localScale());
}

// The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2 halves a
// normal's x. A flattened model has no inverse and gets the zero matrix, so callers must cope with
// zero-length normals.
glm::mat3 NormalMatrix(const glm::mat4& model) {
    const glm::mat3 m(model);
    const float det = glm::determinant(m);
    if (std::fabs(det) < 1e-12f || !std::isfinite(det)) return glm::mat3(0.0f);
    return glm::transpose(glm::inverse(m));
}

bool SphereVisible(const glm::mat4& p, const glm::vec3& c, float radius) {
    // glm stores columns, so a row has to be gathered across all four.
    auto row = [&p](int i) { return glm::vec4(p[0][i], p[1][i], p[2][i], p[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // Clip space keeps -w <= x, y, z <= w; each sum or difference of rows is one of these limits
    // as a plane facing inwards.
    const glm::vec4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (const glm::vec4& pl : planes) {
        const float len = glm::length(glm::vec3(pl));
        if (len <= 0.0f) continue;
        // Dividing by the length gives a true distance: at -2 a sphere of radius 1 is rejected,
        // one of radius 3 kept. A sphere outside near a corner may still pass, which costs a draw
        // but hides nothing.
        if ((glm::dot(glm::vec3(pl), c) + pl.w) / len < -radius) return false;
    }
    return true;
}

} // namespace Desktop
