#pragma once
// Draws a primitive mesh with one or more materials at its object's transform. Content
// builds models from these (a runner is a capsule body, a sphere head, box limbs ...).
#include "platform/render/Material.h"
#include "platform/runtime/Behaviour.h"

#include <glm/vec3.hpp>
#include <vector>

namespace Engine {

enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane, Quad };

class MeshRenderer : public Behaviour {
public:
    MeshRenderer() = default;
    MeshRenderer(PrimitiveMesh mesh, MaterialPtr material) : mesh(mesh) {
        materials.push_back(std::move(material));
    }

    PrimitiveMesh mesh = PrimitiveMesh::Box;
    // Slot 0 is the main surface; further slots tint parts (a runner's flag band).
    std::vector<MaterialPtr> materials;
    // Size of the mesh before the transform's scale (a unit box by default).
    glm::vec3 size{1.0f};
    bool castShadows = true;

    Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
};

// The runner's body: a mesh renderer whose pose comes from the animator on its object's
// parent chain. The name follows the game's own term.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    using MeshRenderer::MeshRenderer;
};

} // namespace Engine
