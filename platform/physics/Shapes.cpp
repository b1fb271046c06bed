#include "platform/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

// Sections: shapes | capsule contacts | box contacts | ray casts

namespace Engine::PhysicsShapes {
namespace {
constexpr float kTiny = 1e-12f;

glm::vec3 ToLocal(const glm::mat3& axes, const glm::vec3& v) {
    return {glm::dot(axes[0], v), glm::dot(axes[1], v), glm::dot(axes[2], v)};
}

glm::vec3 Clamp(const glm::vec3& p, const glm::vec3& half) { return glm::clamp(p, -half, half); }

Contact Flip(Contact c) {
    c.normal = -c.normal;
    return c;
}
} // namespace

// ---------------------------------------------------------------- shapes

void Aabb::Merge(const Aabb& o) {
    min = glm::min(min, o.min);
    max = glm::max(max, o.max);
}

WorldShape MakeBox(const glm::vec3& center, const glm::mat3& axes, const glm::vec3& half) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.axes = axes;
    s.half = glm::max(half, glm::vec3(0.0f));
    s.upright = std::fabs(axes[1].y - 1.0f) < 1e-6f;
    return s;
}

WorldShape MakeCapsule(const glm::vec3& center, float radius, float halfSegment) {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.center = center;
    s.radius = std::max(radius, 0.0f);
    s.halfSegment = std::max(halfSegment, 0.0f);
    return s;
}

Aabb WorldShape::Bounds() const {
    if (kind == ShapeKind::Capsule) {
        const glm::vec3 e(radius, halfSegment + radius, radius);
        return {center - e, center + e};
    }
    glm::vec3 e(0.0f);
    for (int i = 0; i < 3; ++i)
        e += glm::abs(axes[i]) * half[i];
    return {center - e, center + e};
}

float WorldShape::Feature() const {
    if (kind == ShapeKind::Capsule) return radius;
    return std::min(half.x, std::min(half.y, half.z));
}

// ---------------------------------------------------------------- capsule contacts

namespace {

Contact CapsuleCapsule(const WorldShape& a, const WorldShape& b) {
    const float a0 = a.center.y - a.halfSegment, a1 = a.center.y + a.halfSegment;
    const float b0 = b.center.y - b.halfSegment, b1 = b.center.y + b.halfSegment;
    float ya, yb;
    if (a1 < b0) {
        ya = a1;
        yb = b0;
    } else if (b1 < a0) {
        ya = a0;
        yb = b1;
    } else {
        ya = yb = 0.5f * (std::max(a0, b0) + std::min(a1, b1));
    }
    const glm::vec3 pa(a.center.x, ya, a.center.z), pb(b.center.x, yb, b.center.z);
    const glm::vec3 d = pa - pb;
    const float dist2 = glm::dot(d, d);
    Contact c;
    if (dist2 > kTiny) {
        const float dist = std::sqrt(dist2);
        c.normal = d / dist;
        c.depth = a.radius + b.radius - dist;
    } else if (a.center.y != b.center.y) {
        // Same axis: push apart vertically.
        const bool up = a.center.y > b.center.y;
        c.normal = glm::vec3(0.0f, up ? 1.0f : -1.0f, 0.0f);
        c.depth = up ? (b1 + b.radius) - (a0 - a.radius) : (a1 + a.radius) - (b0 - b.radius);
    } else {
        c.normal = glm::vec3(1.0f, 0.0f, 0.0f);
        c.depth = a.radius + b.radius;
    }
    c.point = pb + c.normal * b.radius;
    return c;
}

Contact CapsuleBox(const WorldShape& c, const WorldShape& b) {
    const glm::mat3& R = b.axes;
    const glm::vec3 p = ToLocal(R, c.center - b.center);
    const float h = c.halfSegment;
    const glm::vec3& half = b.half;
    glm::vec3 u(R[0].y, R[1].y, R[2].y); // world up in box space
    glm::vec3 s = p, q;
    if (h <= 0.0f) {
        q = Clamp(p, half);
    } else if (b.upright) {
        u = glm::vec3(0.0f, 1.0f, 0.0f);
        q = Clamp(p, half);
        const float lo = p.y - h, hi = p.y + h;
        if (hi < -half.y) {
            s.y = hi;
            q.y = -half.y;
        } else if (lo > half.y) {
            s.y = lo;
            q.y = half.y;
        } else {
            s.y = q.y = 0.5f * (std::max(lo, -half.y) + std::min(hi, half.y));
        }
    } else {
        // Alternating projections between the segment and the box converge on the closest pair.
        float t = std::clamp(-glm::dot(p, u), -h, h);
        for (int i = 0; i < 12; ++i) {
            q = Clamp(p + u * t, half);
            const float next = std::clamp(glm::dot(q - p, u), -h, h);
            const bool done = std::fabs(next - t) < 1e-6f;
            t = next;
            if (done) break;
        }
        s = p + u * t;
        q = Clamp(s, half);
    }

    Contact out;
    glm::vec3 localNormal, localPoint;
    const glm::vec3 diff = s - q;
    const float dist2 = glm::dot(diff, diff);
    if (dist2 > kTiny) {
        const float dist = std::sqrt(dist2);
        localNormal = diff / dist;
        localPoint = q;
        out.depth = c.radius - dist;
    } else {
        // The segment is inside the box: leave by the nearest face (up first on ties, so
        // something sunk into the ground comes out on top).
        const glm::vec3 e0 = p - u * h, e1 = p + u * h;
        const glm::vec3 lo = glm::min(e0, e1), hi = glm::max(e0, e1);
        static constexpr int kOrder[3] = {1, 0, 2};
        float best = std::numeric_limits<float>::infinity();
        int axis = 1;
        float sign = 1.0f;
        for (int i : kOrder) {
            const float plus = half[i] - lo[i] + c.radius;
            const float minus = hi[i] + half[i] + c.radius;
            if (plus < best) {
                best = plus;
                axis = i;
                sign = 1.0f;
            }
            if (minus < best) {
                best = minus;
                axis = i;
                sign = -1.0f;
            }
        }
        localNormal = glm::vec3(0.0f);
        localNormal[axis] = sign;
        localPoint = s;
        localPoint[axis] = sign * half[axis];
        out.depth = best;
    }
    out.normal = R * localNormal;
    out.point = b.center + R * localPoint;
    return out;
}

// ---------------------------------------------------------------- box contacts

float Radius(const WorldShape& box, const glm::vec3& axis) {
    return box.half.x * std::fabs(glm::dot(box.axes[0], axis)) +
           box.half.y * std::fabs(glm::dot(box.axes[1], axis)) +
           box.half.z * std::fabs(glm::dot(box.axes[2], axis));
}

Contact BoxBox(const WorldShape& a, const WorldShape& b) {
    const glm::vec3 t = a.center - b.center;
    float best = std::numeric_limits<float>::infinity();
    float bestBiased = best;
    glm::vec3 bestNormal(0.0f, 1.0f, 0.0f);
    auto test = [&](glm::vec3 axis, bool edge) {
        const float len2 = glm::dot(axis, axis);
        if (len2 < 1e-10f) return;
        axis /= std::sqrt(len2);
        const float dist = glm::dot(t, axis);
        const float overlap = Radius(a, axis) + Radius(b, axis) - std::fabs(dist);
        // Face axes win near-ties: edge normals make resting boxes wobble.
        const float biased = (edge && overlap > 0.0f) ? overlap * 1.05f + 1e-4f : overlap;
        if (biased < bestBiased) {
            bestBiased = biased;
            best = overlap;
            bestNormal = dist >= 0.0f ? axis : -axis;
        }
    };
    for (int i = 0; i < 3; ++i)
        test(b.axes[i], false);
    for (int i = 0; i < 3; ++i)
        test(a.axes[i], false);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            test(glm::cross(a.axes[i], b.axes[j]), true);

    Contact c;
    c.depth = best;
    c.normal = bestNormal;
    // The part of `a` deepest in `b`: its support point against the normal.
    glm::vec3 support = a.center;
    for (int i = 0; i < 3; ++i) {
        const float d = glm::dot(a.axes[i], bestNormal);
        if (std::fabs(d) > 1e-4f) support -= a.axes[i] * (d > 0.0f ? a.half[i] : -a.half[i]);
    }
    c.point = support + bestNormal * (0.5f * best);
    return c;
}

} // namespace

Contact Collide(const WorldShape& a, const WorldShape& b) {
    if (a.kind == ShapeKind::Capsule)
        return b.kind == ShapeKind::Capsule ? CapsuleCapsule(a, b) : CapsuleBox(a, b);
    if (b.kind == ShapeKind::Capsule) return Flip(CapsuleBox(b, a));
    return BoxBox(a, b);
}

// ---------------------------------------------------------------- ray casts

namespace {

bool RaySphere(const glm::vec3& c, float r, const glm::vec3& o, const glm::vec3& d, float& t) {
    const glm::vec3 m = o - c;
    const float b = glm::dot(m, d);
    const float cc = glm::dot(m, m) - r * r;
    if (cc > 0.0f && b > 0.0f) return false;
    const float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return t >= 0.0f;
}

bool RayCapsule(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float& t, glm::vec3& n) {
    const float h = s.halfSegment, r = s.radius;
    const glm::vec3 closest(s.center.x, std::clamp(o.y, s.center.y - h, s.center.y + h), s.center.z);
    if (glm::dot(o - closest, o - closest) <= r * r) return false; // starts inside
    bool hit = false;
    float tc;
    // Side of the cylinder.
    const float mx = o.x - s.center.x, mz = o.z - s.center.z;
    const float a = d.x * d.x + d.z * d.z;
    if (a > kTiny) {
        const float b = mx * d.x + mz * d.z;
        const float cc = mx * mx + mz * mz - r * r;
        const float disc = b * b - a * cc;
        if (disc >= 0.0f) {
            tc = (-b - std::sqrt(disc)) / a;
            const float y = o.y + d.y * tc;
            if (tc >= 0.0f && y >= s.center.y - h && y <= s.center.y + h) {
                t = tc;
                n = glm::vec3(mx + d.x * tc, 0.0f, mz + d.z * tc) / r;
                hit = true;
            }
        }
    }
    // End caps.
    for (float sign : {-1.0f, 1.0f}) {
        const glm::vec3 c = s.center + glm::vec3(0.0f, sign * h, 0.0f);
        if (RaySphere(c, r, o, d, tc) && (!hit || tc < t)) {
            t = tc;
            n = (o + d * tc - c) / r;
            hit = true;
        }
    }
    return hit;
}

bool RayBox(const WorldShape& s, const glm::vec3& o, const glm::vec3& d, float& t, glm::vec3& n) {
    const glm::vec3 lo = ToLocal(s.axes, o - s.center);
    const glm::vec3 ld = ToLocal(s.axes, d);
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    int axis = -1;
    float faceSign = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(ld[i]) < kTiny) {
            if (lo[i] < -s.half[i] || lo[i] > s.half[i]) return false;
            continue;
        }
        float t1 = (-s.half[i] - lo[i]) / ld[i];
        float t2 = (s.half[i] - lo[i]) / ld[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            faceSign = ld[i] > 0.0f ? -1.0f : 1.0f;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0 || tmin < 0.0f) return false; // starts inside (or a degenerate direction)
    t = tmin;
    n = s.axes[axis] * faceSign;
    return true;
}

} // namespace

bool Raycast(const WorldShape& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
             float& distance, glm::vec3& normal) {
    float t = 0.0f;
    glm::vec3 n(0.0f);
    bool hit = false;
    if (s.kind == ShapeKind::Box) {
        hit = RayBox(s, origin, dir, t, n);
    } else if (s.halfSegment <= 0.0f) {
        hit = RaySphere(s.center, s.radius, origin, dir, t);
        if (hit && glm::dot(origin - s.center, origin - s.center) <= s.radius * s.radius) hit = false;
        if (hit) n = s.radius > 0.0f ? (origin + dir * t - s.center) / s.radius : -dir;
    } else {
        hit = RayCapsule(s, origin, dir, t, n);
    }
    if (!hit || t > maxDistance) return false;
    distance = t;
    normal = n;
    return true;
}

} // namespace Engine::PhysicsShapes
