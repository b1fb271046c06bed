#pragma once
// The maths the renderer shares with its tests: the curved-world bend, the light scale, the runner poses on
// the limb objects, normal matrices and culling. The vertex shader repeats BendOffset.
#include "platform/anim/Pose.h"
#include "platform/runtime/Transform.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>

namespace Desktop {

// The race view bends away from the camera: a point `depth` units in front of the camera
// moves by offset * (depth / distance)^2, in view space. No bend without a distance.
inline glm::vec3 BendOffset(const glm::vec3& offset, float distance, float depth) {
    if (!(distance > 0.0f)) return glm::vec3(0.0f);
    const float d = depth / distance;
    return offset * (d * d);
}

// Per colour channel, 1 / the light (ambient plus sun) that falls on a face turned straight
// up: the mesh shader scales its light by it so the ground and the track, seen from above,
// show their materials' colours as chosen. The sun travels along `sunDir` (unit length);
// w carries kLightWrap.
// The sun's light is wrapped this far round the sides (w of the light scale): a face edge-on to
// the sun still gets this much of it.
constexpr float kLightWrap = 0.4f;
glm::vec4 LightScale(const glm::vec4& ambient, const glm::vec4& sunColor, const glm::vec3& sunDir);

// Translation, rotation and scale of a transform, as Transform::localToWorldMatrix composes them.
glm::mat4 LocalMatrix(const Engine::Transform& t);

// The limbs a runner model names under its animator's object.
enum class Limb { None, ArmL, ArmR, LegL, LegR };
Limb LimbFromName(std::string_view name);
float SwingOf(const Engine::Pose& pose, Limb limb);

// A limb's local matrix swung by `degrees` (positive: forward, towards +z) about the
// x axis through `pivot`, a point in the limb's own space before its scale (its top end).
glm::mat4 SwungLimbMatrix(const Engine::Transform& limb, float degrees, const glm::vec3& pivot);
// The animator object's local matrix leaned forward by the pose (about its own x axis,
// through its origin) and lifted along its parent's y.
glm::mat4 PosedRootMatrix(const Engine::Transform& root, const Engine::Pose& pose);

// For normals: the inverse transpose of the upper 3 x 3 (zero for a degenerate matrix).
glm::mat3 NormalMatrix(const glm::mat4& model);

// Whether a sphere in view space (the GL convention: looking down -z) can be seen through
// `projection`.
bool SphereVisible(const glm::mat4& projection, const glm::vec3& viewCentre, float radius);

} // namespace Desktop
