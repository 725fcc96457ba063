#include "ring/RingMesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

std::uint32_t vertexIndex(int sample, int corner) {
    return static_cast<std::uint32_t>(3 * (sample % RingMesh::sampleCount) + corner);
}

// Strip s joins corners s and s + 1. Its vertex normals are (next - q) x (p - q) for p = corner s,
// q = corner s + 1 at one sample and next = corner s at the next sample, and they point out of a
// clockwise section; taking p, q, next in that order turns the triangle the same way.
std::array<RingMesh::Triangle, RingMesh::triangleCount> makeTriangles() {
    std::array<RingMesh::Triangle, RingMesh::triangleCount> t{};
    int k = 0;
    for (int s = 0; s < RingMesh::cornerCount; ++s) {
        const int a = s, b = (s + 1) % RingMesh::cornerCount;
        for (int i = 0; i < RingMesh::sampleCount; ++i) {
            t[k++] = {vertexIndex(i, a), vertexIndex(i, b), vertexIndex(i + 1, a)};
            t[k++] = {vertexIndex(i, b), vertexIndex(i + 1, b), vertexIndex(i + 1, a)};
        }
    }
    return t;
}

struct Vec3d {
    double x, y, z;
};

Vec3d toDouble(const ofVec3f& v) { return {v.x, v.y, v.z}; }

Vec3d cross(const Vec3d& a, const Vec3d& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3d minus(const Vec3d& a, const Vec3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

}  // namespace

RingMesh::RingMesh() : vertices_{} {}

const std::array<RingMesh::Triangle, RingMesh::triangleCount>& RingMesh::triangles() {
    static const std::array<Triangle, triangleCount> table = makeTriangles();
    return table;
}

void RingMesh::build(const ofVec3f* const* strips) {
    // Every corner is taken from the strip that starts with it; the neighbouring strip holds the
    // same bits, and the closing sample 128 is left out: it lies a rounding error past sample 0.
    for (int i = 0; i < sampleCount; ++i) {
        for (int c = 0; c < cornerCount; ++c) vertices_[vertexIndex(i, c)] = strips[c][2 * i];
    }
}

ofVec3f RingMesh::facetNormal(int t) const {
    const Triangle& tri = triangles()[t];
    const Vec3d p = toDouble(vertices_[tri[0]]);
    const Vec3d n = cross(minus(toDouble(vertices_[tri[1]]), p), minus(toDouble(vertices_[tri[2]]), p));
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (length == 0.0) return ofVec3f(0.0f, 0.0f, 0.0f);
    return ofVec3f(static_cast<float>(n.x / length), static_cast<float>(n.y / length),
                   static_cast<float>(n.z / length));
}

double RingMesh::signedVolume() const {
    double sixTimes = 0.0;
    for (const Triangle& tri : triangles()) {
        const Vec3d a = toDouble(vertices_[tri[0]]);
        const Vec3d b = toDouble(vertices_[tri[1]]);
        const Vec3d c = toDouble(vertices_[tri[2]]);
        const Vec3d bc = cross(b, c);
        sixTimes += a.x * bc.x + a.y * bc.y + a.z * bc.z;
    }
    return sixTimes / 6.0;
}

RingMesh::Closedness RingMesh::checkClosedness() const {
    // Per undirected edge: how many triangles run along it from the lower index, and how many
    // from the higher.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::pair<int, int>> edges;
    Closedness result;
    for (int t = 0; t < triangleCount; ++t) {
        const Triangle& tri = triangles()[t];
        for (int e = 0; e < 3; ++e) {
            const std::uint32_t from = tri[e], to = tri[(e + 1) % 3];
            auto& uses = edges[{std::min(from, to), std::max(from, to)}];
            (from < to ? uses.first : uses.second) += 1;
        }
        const ofVec3f n = facetNormal(t);
        if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f) ++result.degenerateTriangles;
    }
    result.edgeCount = static_cast<int>(edges.size());
    for (const auto& entry : edges) {
        const int forward = entry.second.first, backward = entry.second.second;
        const int uses = forward + backward;
        if (uses == 1) ++result.openEdges;
        if (uses > 2) ++result.overSharedEdges;
        if (uses == 2 && forward != 1) ++result.sameDirectionEdges;
    }
    return result;
}
