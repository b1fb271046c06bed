#pragma once
// The primitive meshes, made once on the CPU. Every primitive fits the unit cube centred on
// the origin (the renderer scales it by the renderer's size and the transform):
//   Box      the cube itself
//   Sphere   diameter 1
//   Cylinder diameter 1, height 1 along y, capped
//   Capsule  diameter 1, total height `height` along y (at least 1), then squeezed into the
//            unit cube; the renderer picks the height so the caps stay round
//   Plane    1 x 1 on the xz plane, facing +y
//   Quad     1 x 1 on the xy plane, facing -z (towards a camera that looks along +z)
// Round shapes are low-poly on purpose: the look is a clean low-poly one, and a software
// rasteriser pays for every vertex. Boxes and planes come subdivided: the curved-world bend moves vertices,
// so a long track piece needs vertices along its length to curve smoothly.
//
// Triangles wind so that cross(b - a, c - a) points out of the surface (the usual
// right-hand rule); the world is left-handed, so on screen they are clockwise.
#include "platform/render/MeshRenderer.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <tuple>
#include <vector>

namespace Desktop {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices; // triangles
};

// Segments per axis (x, y, z), each clamped to 1..kMaxSegments.
MeshData MakeBox(glm::ivec3 segments = glm::ivec3(1));
MeshData MakePlane(int segmentsX = 1, int segmentsZ = 1);
MeshData MakeQuad();
MeshData MakeSphere(int slices = 16, int stacks = 10);
MeshData MakeCylinder(int slices = 16);
MeshData MakeCapsule(float height, int slices = 14, int capStacks = 4);

constexpr int kMaxSegments = 16;
// World units per segment of a subdivided box or plane.
constexpr float kBendSegmentLength = 4.0f;

// Picks and caches the mesh variant a renderer needs. Ids are stable for the library's
// lifetime, so the GPU side can upload each id once.
class MeshLibrary {
public:
    // The mesh for a renderer of `size`; `worldExtent` is the drawn object's size along its
    // own axes in world units (it decides the subdivisions). The mesh is then scaled by `size`.
    int Select(Engine::PrimitiveMesh kind, const glm::vec3& size, const glm::vec3& worldExtent);
    const MeshData& Get(int id) const { return m_meshes[static_cast<size_t>(id)]; }
    int Count() const { return static_cast<int>(m_meshes.size()); }

private:
    int Find(int kind, int a, int b, int c);
    using Key = std::tuple<int, int, int, int>;
    std::map<Key, int> m_ids;
    std::vector<MeshData> m_meshes;
};

// Segments for a length in world units.
int SegmentsFor(float worldLength);

} // namespace Desktop
