#include "ring/RingSolid.h"

#include <algorithm>
#include <cmath>

namespace {

struct Vec3d {
    double x, y, z;
};

Vec3d toDouble(const ofVec3f& v) { return {v.x, v.y, v.z}; }

Vec3d cross(const Vec3d& a, const Vec3d& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3d minus(const Vec3d& a, const Vec3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

}  // namespace

ofVec3f RingSolid::facetNormal(std::size_t t) const {
    const Triangle& tri = triangles[t];
    const Vec3d p = toDouble(vertices[tri[0]]);
    const Vec3d n = cross(minus(toDouble(vertices[tri[1]]), p), minus(toDouble(vertices[tri[2]]), p));
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (length == 0.0) return ofVec3f(0.0f, 0.0f, 0.0f);
    return ofVec3f(static_cast<float>(n.x / length), static_cast<float>(n.y / length),
                   static_cast<float>(n.z / length));
}

double RingSolid::signedVolume() const {
    double sixTimes = 0.0;
    for (const Triangle& tri : triangles) {
        const Vec3d a = toDouble(vertices[tri[0]]);
        const Vec3d b = toDouble(vertices[tri[1]]);
        const Vec3d c = toDouble(vertices[tri[2]]);
        const Vec3d bc = cross(b, c);
        sixTimes += a.x * bc.x + a.y * bc.y + a.z * bc.z;
    }
    return sixTimes / 6.0;
}

RingSolid::Closedness RingSolid::checkClosedness() const {
    // Every directed edge once, as one number: its lower vertex, its higher vertex, and whether it
    // runs from the lower to the higher; sorted, so each undirected edge's uses lie together.
    std::vector<std::uint64_t> uses;
    uses.reserve(triangles.size() * 3);
    Closedness result;
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        const Triangle& tri = triangles[t];
        for (int e = 0; e < 3; ++e) {
            const std::uint64_t from = tri[e], to = tri[(e + 1) % 3];
            const std::uint64_t low = std::min(from, to), high = std::max(from, to);
            uses.push_back((low << 33) | (high << 1) | (from < to ? 1u : 0u));
        }
        const ofVec3f n = facetNormal(t);
        if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f) ++result.degenerateTriangles;
    }
    std::sort(uses.begin(), uses.end());
    for (std::size_t k = 0; k < uses.size();) {
        std::size_t end = k;
        int forward = 0;
        while (end < uses.size() && (uses[end] >> 1) == (uses[k] >> 1)) {
            forward += static_cast<int>(uses[end] & 1u);
            ++end;
        }
        const int count = static_cast<int>(end - k);
        ++result.edgeCount;
        if (count == 1) ++result.openEdges;
        if (count > 2) ++result.overSharedEdges;
        if (count == 2 && forward != 1) ++result.sameDirectionEdges;
        k = end;
    }
    return result;
}
