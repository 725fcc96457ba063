#include "ring/SelfCrossing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_set>
#include <utility>

#include "ring/CylinderGrid.h"

using solid::Point;
using solid::Triangle;

namespace {

// Below this sine of the angle between their planes two facets are taken as lying in one plane:
// the line where the planes meet is then too ill-defined, from float corners, to decide on.
constexpr double nearlyOnePlane = 1e-3;

using Facet = std::array<Point, 3>;

Point unitNormal(const Facet& f) {
    const Point n = solid::cross(f[1] - f[0], f[2] - f[0]);
    const double l = solid::length(n);
    return l > 0 ? n * (1 / l) : Point{};
}

// Signed distances of b's corners from the plane of a (unit normal n through a[0]); corners of
// b that are corners of a get exactly 0.
void distances(const Facet& a, const Point& n, const Facet& b, double d[3]) {
    for (int k = 0; k < 3; ++k) {
        const bool shared = std::any_of(a.begin(), a.end(), [&](const Point& p) {
            return p.x == b[k].x && p.y == b[k].y && p.z == b[k].z;
        });
        d[k] = shared ? 0 : solid::dot(n, b[k] - a[0]);
    }
}

// Where a facet lies against a plane, from its corners' distances: corners within the tolerance
// count as on it, and so do shared corners (distance exactly 0).
enum class Side { apart, inPlane, across };
Side sideOf(const double d[3], double tolerance) {
    bool above = false, below = false;
    for (int k = 0; k < 3; ++k) {
        if (d[k] > tolerance) above = true;
        if (d[k] < -tolerance) below = true;
    }
    if (above && below) return Side::across;
    // Off the plane on one side, touching it at most where it is on it.
    if (above || below) return Side::apart;
    return Side::inPlane;
}

// Where the facet with these distances from the other plane meets it, as an interval along the
// line direction: its corners in the plane and its edges that cross it.
std::pair<double, double> interval(const Facet& f, const double d[3], const Point& direction,
                                   double tolerance) {
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    auto add = [&](const Point& p) {
        const double t = solid::dot(direction, p);
        lo = std::min(lo, t);
        hi = std::max(hi, t);
    };
    double s[3];
    for (int k = 0; k < 3; ++k) s[k] = std::fabs(d[k]) <= tolerance ? 0 : d[k];
    for (int k = 0; k < 3; ++k) {
        const int j = (k + 1) % 3;
        if (s[k] == 0) add(f[k]);
        if ((s[k] < 0 && s[j] > 0) || (s[k] > 0 && s[j] < 0))
            add(f[k] + (f[j] - f[k]) * (s[k] / (s[k] - s[j])));
    }
    return {lo, hi};
}

// Two facets in (nearly) one plane: whether they overlap by more than the tolerance seen across
// it, by separating axes: two convex polygons whose insides are apart have a separating line
// along one of their edges.
bool overlapInPlane(const Facet& a, const Facet& b, const Point& n, double tolerance) {
    const Facet* both[2] = {&a, &b};
    for (const Facet* f : both) {
        for (int k = 0; k < 3; ++k) {
            const Point edge = (*f)[(k + 1) % 3] - (*f)[k];
            Point axis = solid::cross(n, edge);
            const double l = solid::length(axis);
            if (l == 0) continue;
            axis = axis * (1 / l);
            double loA = solid::dot(axis, a[0]), hiA = loA, loB = solid::dot(axis, b[0]), hiB = loB;
            for (int c = 1; c < 3; ++c) {
                loA = std::min(loA, solid::dot(axis, a[c]));
                hiA = std::max(hiA, solid::dot(axis, a[c]));
                loB = std::min(loB, solid::dot(axis, b[c]));
                hiB = std::max(hiB, solid::dot(axis, b[c]));
            }
            if (std::min(hiA, hiB) - std::max(loA, loB) <= tolerance) return false;
        }
    }
    return true;
}

int sharedCorners(const Facet& a, const Facet& b) {
    int shared = 0;
    for (const Point& p : a)
        for (const Point& q : b)
            if (p.x == q.x && p.y == q.y && p.z == q.z) ++shared;
    return shared;
}

}  // namespace

namespace {

// Whether two facets with these unit normals cross (SelfCrossing::cross).
bool crossWithNormals(const Facet& a, const Point& na, const Facet& b, const Point& nb, double tolerance) {
    if (solid::dot(na, na) == 0 || solid::dot(nb, nb) == 0) return false;
    double db[3], da[3];
    distances(a, na, b, db);
    const Side bSide = sideOf(db, tolerance);
    if (bSide == Side::apart) return false;
    distances(b, nb, a, da);
    const Side aSide = sideOf(da, tolerance);
    if (aSide == Side::apart) return false;

    const Point line = solid::cross(na, nb);
    const double sine = solid::length(line);
    if (bSide == Side::inPlane || aSide == Side::inPlane || sine < nearlyOnePlane)
        return overlapInPlane(a, b, na, tolerance);

    // Across each other: they meet only on the line where the planes do.
    const int shared = sharedCorners(a, b);
    if (shared >= 2) return false;  // along their shared edge, and nowhere else
    const Point direction = line * (1 / sine);
    const auto ia = interval(a, da, direction, tolerance);
    const auto ib = interval(b, db, direction, tolerance);
    return std::min(ia.second, ib.second) - std::max(ia.first, ib.first) > tolerance;
}

// A facet's box in x, y and z.
struct Bounds {
    double lo[3], hi[3];
};

}  // namespace

bool SelfCrossing::cross(const Facet& a, const Facet& b, double tolerance) {
    return crossWithNormals(a, unitNormal(a), b, unitNormal(b), tolerance);
}

std::optional<SelfCrossing::Crossing> SelfCrossing::find(const std::vector<ofVec3f>& vertices,
                                                         const std::vector<Triangle>& triangles) {
    const std::size_t n = triangles.size();
    if (n < 2) return std::nullopt;

    double lo[3] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity()};
    double hi[3] = {-lo[0], -lo[1], -lo[2]};
    for (const ofVec3f& v : vertices) {
        const double c[3] = {v.x, v.y, v.z};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], c[k]);
            hi[k] = std::max(hi[k], c[k]);
        }
    }
    const double size = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2], 1e-3});
    const double tolerance = size * 1e-7;

    // Each facet's corners, unit normal and box, worked out once: a facet meets a dozen others
    // or more in its cells.
    std::vector<Facet> facets(n);
    std::vector<Point> normals(n);
    std::vector<Bounds> bounds(n);
    for (std::size_t t = 0; t < n; ++t) {
        Facet& f = facets[t];
        for (int k = 0; k < 3; ++k) f[k] = solid::point(vertices[triangles[t][k]]);
        normals[t] = unitNormal(f);
        Bounds& b = bounds[t];
        b.lo[0] = std::min({f[0].x, f[1].x, f[2].x});
        b.hi[0] = std::max({f[0].x, f[1].x, f[2].x});
        b.lo[1] = std::min({f[0].y, f[1].y, f[2].y});
        b.hi[1] = std::max({f[0].y, f[1].y, f[2].y});
        b.lo[2] = std::min({f[0].z, f[1].z, f[2].z});
        b.hi[2] = std::max({f[0].z, f[1].z, f[2].z});
    }
    const CylinderGrid grid(facets, tolerance, false, 2, false);
    const auto& entries = grid.entries();

    // Two facets meet in several cells; a pair is tested once: in the first cell both cover,
    // or, where one of them wraps round the seam, the first time it comes up.
    std::unordered_set<std::uint64_t> testedAcrossSeam;
    auto firstSharedCell = [&](std::uint32_t s, std::uint32_t t, std::uint64_t key) {
        const CylinderGrid::Range &a = grid.range(s), &b = grid.range(t);
        return grid.key(std::max(a.angleLo, b.angleLo), std::max(a.rLo, b.rLo), std::max(a.yLo, b.yLo)) ==
               key;
    };
    auto boxesMeet = [&](std::uint32_t s, std::uint32_t t) {
        const Bounds &a = bounds[s], &b = bounds[t];
        for (int k = 0; k < 3; ++k)
            if (a.hi[k] < b.lo[k] - tolerance || b.hi[k] < a.lo[k] - tolerance) return false;
        return true;
    };

    for (std::size_t begin = 0; begin < entries.size();) {
        std::size_t end = begin;
        while (end < entries.size() && entries[end].first == entries[begin].first) ++end;
        for (std::size_t i = begin; i < end; ++i) {
            for (std::size_t j = i + 1; j < end; ++j) {
                const std::uint32_t s = std::min(entries[i].second, entries[j].second);
                const std::uint32_t t = std::max(entries[i].second, entries[j].second);
                if (grid.range(s).wraps || grid.range(t).wraps) {
                    if (!testedAcrossSeam.insert(static_cast<std::uint64_t>(s) << 32 | t).second) continue;
                } else if (!firstSharedCell(s, t, entries[begin].first)) {
                    continue;
                }
                if (!boxesMeet(s, t) || !crossWithNormals(facets[s], normals[s], facets[t], normals[t], tolerance))
                    continue;
                Crossing crossing;
                crossing.first = s;
                crossing.second = t;
                Point sum{};
                for (int k = 0; k < 3; ++k) sum = sum + facets[s][k] + facets[t][k];
                crossing.point = sum * (1.0 / 6);
                crossing.angle = solid::angleRoundRing(crossing.point);
                return crossing;
            }
        }
        begin = end;
    }
    return std::nullopt;
}
