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

// The cross product of a triangle's edges from its first corner, in double: twice its area along
// its normal, exactly zero for a triangle of no area.
Vec3d edgesCross(const std::vector<ofVec3f>& vertices, const RingSolid::Triangle& tri) {
    const Vec3d p = toDouble(vertices[tri[0]]);
    return cross(minus(toDouble(vertices[tri[1]]), p), minus(toDouble(vertices[tri[2]]), p));
}

bool hasNoArea(const std::vector<ofVec3f>& vertices, const RingSolid::Triangle& tri) {
    const Vec3d n = edgesCross(vertices, tri);
    return n.x == 0.0 && n.y == 0.0 && n.z == 0.0;
}

}  // namespace

ofVec3f RingSolid::facetNormal(std::size_t t) const {
    const Vec3d n = edgesCross(vertices, triangles[t]);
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

bool RingSolid::joinedSections() const {
    if (samples < 1 || corners < 1 ||
        triangles.size() != static_cast<std::size_t>(2) * samples * corners)
        return false;
    std::size_t t = 0;
    for (int s = 0; s < corners; ++s) {
        const int a = s, b = (s + 1) % corners;
        for (int i = 0; i < samples; ++i, t += 2) {
            const std::uint32_t at = static_cast<std::uint32_t>(i * corners);
            const std::uint32_t next = static_cast<std::uint32_t>(i + 1 < samples ? (i + 1) * corners : 0);
            const std::uint32_t ai = at + a, bi = at + b, aj = next + a, bj = next + b;
            const Triangle &first = triangles[t], &second = triangles[t + 1];
            if (first[0] != ai || first[1] != bi || first[2] != aj || second[0] != bi || second[1] != bj || second[2] != aj)
                return false;
        }
    }
    return true;
}

RingSolid::Closedness RingSolid::checkClosedness() const {
    // Every directed edge once, filed under its lower vertex (a counting sort, linear in the
    // triangles) as one number: its higher vertex and whether it runs from the lower to the
    // higher. Sorted within each lower vertex's few, each undirected edge's uses lie together.
    Closedness result;
    // The sections joined as the sweep joins them, three samples and three corners at least: each
    // strip's edge within a section, each corner's chord and each strip's diagonal between two
    // samples run once each way, so only the triangles' areas are left to look at.
    if (samples >= 3 && corners >= 3 && vertices.size() >= static_cast<std::size_t>(samples) * corners &&
        joinedSections()) {
        result.edgeCount = 3 * samples * corners;
        for (const Triangle& tri : triangles) result.degenerateTriangles += hasNoArea(vertices, tri) ? 1 : 0;
        return result;
    }
    std::vector<std::uint32_t> firstOf(vertices.size() + 1, 0);
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        const Triangle& tri = triangles[t];
        for (int e = 0; e < 3; ++e) ++firstOf[std::min(tri[e], tri[(e + 1) % 3])];
        // Zero area: facetNormal's (0, 0, 0).
        if (hasNoArea(vertices, tri)) ++result.degenerateTriangles;
    }
    std::uint32_t total = 0;
    for (std::uint32_t& first : firstOf) {
        const std::uint32_t count = first;
        first = total;
        total += count;
    }
    std::vector<std::uint64_t> uses(total);
    std::vector<std::uint32_t> filled(firstOf.begin(), firstOf.end() - 1);
    for (const Triangle& tri : triangles) {
        for (int e = 0; e < 3; ++e) {
            const std::uint64_t from = tri[e], to = tri[(e + 1) % 3];
            uses[filled[std::min(from, to)]++] = (std::max(from, to) << 1) | (from < to ? 1u : 0u);
        }
    }
    for (std::size_t v = 0; v + 1 < firstOf.size(); ++v) {
        const auto begin = uses.begin() + firstOf[v], end = uses.begin() + firstOf[v + 1];
        std::sort(begin, end);
        for (auto k = begin; k != end;) {
            auto last = k;
            int forward = 0;
            while (last != end && (*last >> 1) == (*k >> 1)) {
                forward += static_cast<int>(*last & 1u);
                ++last;
            }
            const int count = static_cast<int>(last - k);
            ++result.edgeCount;
            if (count == 1) ++result.openEdges;
            if (count > 2) ++result.overSharedEdges;
            if (count == 2 && forward != 1) ++result.sameDirectionEdges;
            k = last;
        }
    }
    return result;
}
