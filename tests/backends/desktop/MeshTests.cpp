/*
 * Checks the generated meshes as geometry, then the library that picks and shares their variants.
 * The geometric test runs each primitive through the same checks on size, normals, winding and
 * closed surfaces, so a new shape only needs a row in the table. The library tests work with the
 * integer handles that Select returns: equal handles mean a shared mesh, and Get turns a handle
 * into vertices.
 */
#include "backends/desktop/MeshGen.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

using namespace Desktop;

namespace {

struct Named {
    const char* name;
    MeshData mesh;
    // False for flat sheets, whose border edges have no neighbour; they skip the shared-edge
    // check.
    bool closed;
};

std::vector<Named> AllPrimitives() {
    return {{"box", MakeBox(), true},
            {"subdivided box", MakeBox({3, 1, 8}), true},
            {"sphere", MakeSphere(), true},
            {"cylinder", MakeCylinder(), true},
            {"short capsule", MakeCapsule(1.0f), true},
            {"tall capsule", MakeCapsule(3.0f), true},
            {"plane", MakePlane(4, 2), false},
            {"quad", MakeQuad(), false}};
}

using Key = std::tuple<long, long, long>;
// Rounds to a ten-thousandth of a unit, so 0.5 becomes 5000. Vertices that share a corner but
// differ in normal or by float error get the same key, which lets edges be matched by place and
// not by index.
Key Quantise(const glm::vec3& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

} // namespace

TEST(Mesh, PrimitivesFitTheUnitCubeAndFaceOutwards) {
    for (const Named& n : AllPrimitives()) {
        SCOPED_TRACE(n.name);
        const MeshData& m = n.mesh;
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        // Starts inside out, so the first vertex sets both bounds.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        EXPECT_GE(lo.x, -0.5f - 1e-5f);
        EXPECT_LE(hi.x, 0.5f + 1e-5f);
        EXPECT_GE(lo.y, -0.5f - 1e-5f);
        EXPECT_LE(hi.y, 0.5f + 1e-5f);
        EXPECT_GE(lo.z, -0.5f - 1e-5f);
        EXPECT_LE(hi.z, 0.5f + 1e-5f);
        EXPECT_NEAR(hi.x - lo.x, 1.0f, 1e-3f); // as wide as the unit cube

        // Every real triangle winds to the side its normals point to; closed meshes have
        // every edge shared by exactly one other triangle running it the other way.
        std::map<std::pair<Key, Key>, int> edges;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const MeshVertex* v[3];
            for (int k = 0; k < 3; ++k) {
                // Stops the test here, as the next line would read past the vertices.
                ASSERT_LT(m.indices[t + static_cast<size_t>(k)], m.vertices.size());
                v[k] = &m.vertices[m.indices[t + static_cast<size_t>(k)]];
            }
            const glm::vec3 cross =
                glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
            // A triangle with no area, as can occur where a ring shrinks to a point, has no facing
            // to test, and its edges must stay out of the count.
            if (glm::length(cross) < 1e-9f) continue;
            EXPECT_GT(glm::dot(cross, v[0]->normal + v[1]->normal + v[2]->normal), 0.0f)
                << "triangle " << t / 3;
            for (int k = 0; k < 3; ++k)
                ++edges[{Quantise(v[k]->position), Quantise(v[(k + 1) % 3]->position)}];
        }
        if (!n.closed) continue;
        for (const auto& [edge, count] : edges) {
            if (edge.first == edge.second) continue;
            // Neighbours that wind alike run their common edge in opposite directions, so the same
            // direction twice means a flipped or doubled triangle.
            EXPECT_EQ(count, 1) << "edge used twice the same way";
            const auto back = edges.find({edge.second, edge.first});
            EXPECT_TRUE(back != edges.end() && back->second == 1) << "open edge";
        }
    }
}

TEST(Mesh, CapsuleCapsStayRoundAtTheRenderersSize) {
    // A runner's body: 0.6 across, 1.8 tall; once scaled, every vertex lies 0.3 from the axis segment.
    MeshLibrary lib;
    const glm::vec3 size(0.6f, 1.8f, 0.6f);
    const MeshData& m = lib.Get(lib.Select(Engine::PrimitiveMesh::Capsule, size, size));
    // The body is 0.9 tall on each side of the centre and the cap radius is 0.3, so the segment
    // ends at 0.9 - 0.3 = 0.6.
    const glm::vec3 a(0.0f, -0.6f, 0.0f), b(0.0f, 0.6f, 0.0f);
    for (const MeshVertex& v : m.vertices) {
        const glm::vec3 p = v.position * size;
        // Clamping measures cap vertices from the segment's end: the top vertex, at y = 0.9, lies
        // 0.3 from b.
        const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        EXPECT_NEAR(glm::length(p - (a + t * (b - a))), 0.3f, 2e-3f);
    }
}

TEST(Mesh, LongPiecesAreSubdividedForTheBend) {
    struct Case {
        float length;
        int segments;
    };
    // One segment per 4 units, rounded up: 4.5 needs 2 and 40 needs 10. The count is capped at
    // kMaxSegments, and NaN or a negative length falls back to 1.
    for (const Case c : {Case{0.0f, 1}, Case{4.0f, 1}, Case{4.5f, 2}, Case{40.0f, 10},
                         Case{500.0f, kMaxSegments}, Case{NAN, 1}, Case{-3.0f, 1}})
        EXPECT_EQ(SegmentsFor(c.length), c.segments) << c.length;

    MeshLibrary lib;
    const int track = lib.Select(Engine::PrimitiveMesh::Box, {4, 0.5f, 1}, {4, 0.5f, 60});
    std::map<long, int> rows;
    // Vertices are grouped by their rounded z, so the number of keys is the number of rows; 60 / 4
    // = 15 segments have 16 rows.
    for (const MeshVertex& v : lib.Get(track).vertices)
        ++rows[std::lround(v.position.z * 1e4f)];
    EXPECT_EQ(rows.size(), 16u); // 15 segments along the track

    // Variants are made once and shared.
    EXPECT_EQ(lib.Select(Engine::PrimitiveMesh::Box, {1, 1, 1}, {4, 0.5f, 60}), track);
    const int small = lib.Select(Engine::PrimitiveMesh::Box, {1, 1, 1}, {1, 1, 1});
    EXPECT_NE(small, track);
    EXPECT_EQ(lib.Select(Engine::PrimitiveMesh::Box, {2, 2, 2}, {2, 2, 2}), small);
    // A capsule's variant depends on its height against its width, since caps made for one ratio
    // would be stretched out of round at another.
    EXPECT_NE(lib.Select(Engine::PrimitiveMesh::Capsule, {1, 2, 1}, {1, 2, 1}),
              lib.Select(Engine::PrimitiveMesh::Capsule, {1, 3, 1}, {1, 3, 1}));
}
