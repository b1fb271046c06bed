#include "backends/desktop/MeshGen.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace Desktop {
namespace {

constexpr float kPi = 3.14159265358979f;

uint16_t Index(size_t i) { return static_cast<uint16_t>(i); }

// A grid of (su x sv) cells over the square centre + [-0.5, 0.5] u + [-0.5, 0.5] v.
// cross(u, v) must be the normal n.
void Grid(MeshData& m, glm::vec3 centre, glm::vec3 u, glm::vec3 v, glm::vec3 n, int su, int sv) {
    const size_t base = m.vertices.size();
    for (int j = 0; j <= sv; ++j)
        for (int i = 0; i <= su; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(su);
            const float t = static_cast<float>(j) / static_cast<float>(sv);
            m.vertices.push_back({centre + (s - 0.5f) * u + (t - 0.5f) * v, n, {s, t}});
        }
    const size_t row = static_cast<size_t>(su) + 1;
    for (int j = 0; j < sv; ++j)
        for (int i = 0; i < su; ++i) {
            const size_t a = base + static_cast<size_t>(j) * row + static_cast<size_t>(i);
            const size_t b = a + 1, c = a + row + 1, d = a + row;
            m.indices.insert(m.indices.end(), {Index(a), Index(b), Index(c), Index(a), Index(c), Index(d)});
        }
}

int Clamp(int s) { return std::clamp(s, 1, kMaxSegments); }

// A surface of revolution about y. Each profile point has a radius, a height and the
// (radial, vertical) normal; `joinNext` says whether it connects to the following point.
struct ProfilePoint {
    float r, y, nr, ny;
    bool joinNext = true;
};

MeshData Lathe(const std::vector<ProfilePoint>& profile, int slices) {
    MeshData m;
    const size_t cols = static_cast<size_t>(slices) + 1;
    for (size_t k = 0; k < profile.size(); ++k) {
        const ProfilePoint& p = profile[k];
        const float v = std::clamp(p.y + 0.5f, 0.0f, 1.0f);
        for (int i = 0; i <= slices; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(slices);
            // The seam column repeats the first one exactly, so the surface closes.
            const float a = (i == slices ? 0.0f : u) * 2.0f * kPi;
            const float c = std::cos(a), s = std::sin(a);
            glm::vec3 n(p.nr * c, p.ny, p.nr * s);
            const float len = glm::length(n);
            m.vertices.push_back(
                {{p.r * c, p.y, p.r * s}, len > 0.0f ? n / len : glm::vec3(0, 1, 0), {u, v}});
        }
    }
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        if (!profile[k].joinNext) continue;
        const bool lowClosed = profile[k].r == 0.0f, highClosed = profile[k + 1].r == 0.0f;
        for (size_t i = 0; i < static_cast<size_t>(slices); ++i) {
            const size_t a = k * cols + i, b = (k + 1) * cols + i, c = b + 1, d = a + 1;
            // Going up the profile, then around: the outward side (see the header).
            if (!highClosed) m.indices.insert(m.indices.end(), {Index(a), Index(b), Index(c)});
            if (!lowClosed) m.indices.insert(m.indices.end(), {Index(a), Index(c), Index(d)});
        }
    }
    return m;
}

void AddArc(std::vector<ProfilePoint>& out, float centreY, float from, float to, int steps, bool skipFirst) {
    for (int k = skipFirst ? 1 : 0; k <= steps; ++k) {
        const float phi = from + (to - from) * static_cast<float>(k) / static_cast<float>(steps);
        const float c = std::cos(phi), s = std::sin(phi);
        // Exact zeros at the poles, so their rings collapse to one point.
        const float r = std::fabs(c) < 1e-6f ? 0.0f : 0.5f * c;
        out.push_back({r, centreY + 0.5f * s, c, s});
    }
}

} // namespace

MeshData MakeBox(glm::ivec3 seg) {
    const int sx = Clamp(seg.x), sy = Clamp(seg.y), sz = Clamp(seg.z);
    MeshData m;
    const glm::vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    Grid(m, 0.5f * X, -Z, Y, X, sz, sy);
    Grid(m, -0.5f * X, Z, Y, -X, sz, sy);
    Grid(m, 0.5f * Y, X, -Z, Y, sx, sz);
    Grid(m, -0.5f * Y, X, Z, -Y, sx, sz);
    Grid(m, 0.5f * Z, X, Y, Z, sx, sy);
    Grid(m, -0.5f * Z, -X, Y, -Z, sx, sy);
    return m;
}

MeshData MakePlane(int segmentsX, int segmentsZ) {
    MeshData m;
    Grid(m, glm::vec3(0.0f), {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, Clamp(segmentsX), Clamp(segmentsZ));
    // Texture v runs along +z (forward), u along +x.
    for (MeshVertex& v : m.vertices)
        v.uv = {v.position.x + 0.5f, v.position.z + 0.5f};
    return m;
}

MeshData MakeQuad() {
    MeshData m;
    Grid(m, glm::vec3(0.0f), {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 1, 1);
    // As the viewer in front sees it: u to the right (+x), v up.
    for (MeshVertex& v : m.vertices)
        v.uv = {v.position.x + 0.5f, v.position.y + 0.5f};
    return m;
}

MeshData MakeSphere(int slices, int stacks) {
    std::vector<ProfilePoint> p;
    AddArc(p, 0.0f, -0.5f * kPi, 0.5f * kPi, std::max(stacks, 2), false);
    return Lathe(p, std::max(slices, 3));
}

MeshData MakeCylinder(int slices) {
    const std::vector<ProfilePoint> p = {
        {0.0f, -0.5f, 0.0f, -1.0f}, {0.5f, -0.5f, 0.0f, -1.0f, false}, // bottom cap
        {0.5f, -0.5f, 1.0f, 0.0f},  {0.5f, 0.5f, 1.0f, 0.0f, false},   // side
        {0.5f, 0.5f, 0.0f, 1.0f},   {0.0f, 0.5f, 0.0f, 1.0f},          // top cap
    };
    return Lathe(p, std::max(slices, 3));
}

MeshData MakeCapsule(float height, int slices, int capStacks) {
    const float h = std::isfinite(height) ? std::max(height, 1.0f) : 1.0f;
    const float half = 0.5f * h - 0.5f; // centre of each cap
    std::vector<ProfilePoint> p;
    const int steps = std::max(capStacks, 2);
    AddArc(p, -half, -0.5f * kPi, 0.0f, steps, false);
    AddArc(p, half, 0.0f, 0.5f * kPi, steps, false); // its first point ends the straight part
    MeshData m = Lathe(p, std::max(slices, 3));
    // Squeeze into the unit cube; the renderer's scale by the size undoes it.
    for (MeshVertex& v : m.vertices) {
        v.position.y /= h;
        v.normal = glm::normalize(glm::vec3(v.normal.x, v.normal.y * h, v.normal.z));
    }
    return m;
}

int SegmentsFor(float worldLength) {
    if (!std::isfinite(worldLength) || worldLength <= kBendSegmentLength) return 1;
    return Clamp(static_cast<int>(std::ceil(worldLength / kBendSegmentLength)));
}

int MeshLibrary::Find(int kind, int a, int b, int c) {
    const Key key{kind, a, b, c};
    if (auto it = m_ids.find(key); it != m_ids.end()) return it->second;
    MeshData mesh;
    switch (static_cast<Engine::PrimitiveMesh>(kind)) {
    case Engine::PrimitiveMesh::Box: mesh = MakeBox({a, b, c}); break;
    case Engine::PrimitiveMesh::Sphere: mesh = MakeSphere(); break;
    case Engine::PrimitiveMesh::Capsule: mesh = MakeCapsule(static_cast<float>(a) / 8.0f); break;
    case Engine::PrimitiveMesh::Cylinder: mesh = MakeCylinder(); break;
    case Engine::PrimitiveMesh::Plane: mesh = MakePlane(a, c); break;
    case Engine::PrimitiveMesh::Quad: mesh = MakeQuad(); break;
    }
    const int id = static_cast<int>(m_meshes.size());
    m_meshes.push_back(std::move(mesh));
    m_ids.emplace(key, id);
    return id;
}

int MeshLibrary::Select(Engine::PrimitiveMesh kind, const glm::vec3& size, const glm::vec3& extent) {
    const int k = static_cast<int>(kind);
    switch (kind) {
    case Engine::PrimitiveMesh::Box:
        return Find(k, SegmentsFor(extent.x), SegmentsFor(extent.y), SegmentsFor(extent.z));
    case Engine::PrimitiveMesh::Plane: return Find(k, SegmentsFor(extent.x), 0, SegmentsFor(extent.z));
    case Engine::PrimitiveMesh::Capsule: {
        // Height in diameters, in eighths: round caps within a few per cent.
        const float d = std::min(std::fabs(size.x), std::fabs(size.z));
        const float ratio = d > 1e-6f ? std::fabs(size.y) / d : 1.0f;
        const int q = std::clamp(static_cast<int>(std::lround(ratio * 8.0f)), 8, 8 * 16);
        return Find(k, q, 0, 0);
    }
    default: return Find(k, 0, 0, 0);
    }
}

} // namespace Desktop
