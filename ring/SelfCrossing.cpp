#include "ring/SelfCrossing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <unordered_set>
#include <utility>

#include "ring/CylinderGrid.h"
#include "ring/RingSolid.h"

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

// Which corners of two facets are the same point, asked as the test needs them: by their
// coordinates, or by the points' numbers (pointNumbers), which say the same faster.
//
// A corner of b that is a corner of a counts as at distance 0 from a's plane. Where a's own
// corners come out within the tolerance of its plane, as distances() works them out, a shared
// corner's worked distance is within the tolerance too, and within the tolerance is all that
// any use of the distances tells from 0: then which of b's corners are shared need not be
// asked (aKeepsCorners), and likewise for b (bKeepsCorners).
template <typename Corners>
struct SameCorners {
    const Corners &a, &b;
    bool aKeepsCorners = false, bKeepsCorners = false;
    // Bit j: corner j of b is a corner of a (or 0 where that changes nothing).
    unsigned ofSecond() const {
        if (aKeepsCorners) return 0;
        unsigned shared = 0;
        for (int j = 0; j < 3; ++j)
            shared |= (same(a[0], b[j]) | same(a[1], b[j]) | same(a[2], b[j])) << j;
        return shared;
    }
    // Bit i: corner i of a is a corner of b (or 0 where that changes nothing).
    unsigned ofFirst() const {
        if (bKeepsCorners) return 0;
        unsigned shared = 0;
        for (int i = 0; i < 3; ++i)
            shared |= (same(a[i], b[0]) | same(a[i], b[1]) | same(a[i], b[2])) << i;
        return shared;
    }
    // The pairs of corners that are the same point.
    int pairs() const {
        unsigned count = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) count += same(a[i], b[j]);
        return static_cast<int>(count);
    }
    // 1 for the same point, else 0.
    static unsigned same(const Point& p, const Point& q) { return p.x == q.x && p.y == q.y && p.z == q.z; }
    static unsigned same(std::uint32_t p, std::uint32_t q) { return p == q; }
};
using Numbers = std::array<std::uint32_t, 3>;

// Signed distances of b's corners from the plane of a (unit normal n through a[0]); corners of
// b that are corners of a (the bits of shared) get exactly 0.
void distances(const Facet& a, const Point& n, const Facet& b, unsigned shared, double d[3]) {
    for (int k = 0; k < 3; ++k) d[k] = (shared >> k & 1) != 0 ? 0 : solid::dot(n, b[k] - a[0]);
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

}  // namespace

namespace {

// Whether two facets with these unit normals cross (SelfCrossing::cross), neither of no area;
// same: which of their corners are the same point.
template <typename Same>
inline bool crossWithNormals(const Facet& a, const Point& na, const Facet& b, const Point& nb,
                             const Same& same, double tolerance) {
    double db[3], da[3];
    distances(a, na, b, same.ofSecond(), db);
    const Side bSide = sideOf(db, tolerance);
    if (bSide == Side::apart) return false;
    distances(b, nb, a, same.ofFirst(), da);
    const Side aSide = sideOf(da, tolerance);
    if (aSide == Side::apart) return false;

    const Point line = solid::cross(na, nb);
    const double sine = solid::length(line);
    if (bSide == Side::inPlane || aSide == Side::inPlane || sine < nearlyOnePlane)
        return overlapInPlane(a, b, na, tolerance);

    // Across each other: they meet only on the line where the planes do.
    if (same.pairs() >= 2) return false;  // along their shared edge, and nowhere else
    const Point direction = line * (1 / sine);
    const auto ia = interval(a, da, direction, tolerance);
    const auto ib = interval(b, db, direction, tolerance);
    return std::min(ia.second, ib.second) - std::max(ia.first, ib.first) > tolerance;
}

// Each vertex's number among the mesh's distinct points: two vertices get the same number
// exactly when their coordinates compare equal (-0 and 0 do), the lowest index among them. False,
// and no numbers, when a coordinate is not a number (a point then equals no point, itself included).
bool pointNumbers(const std::vector<ofVec3f>& vertices, std::vector<std::uint32_t>& number) {
    for (const ofVec3f& v : vertices)
        if (std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z)) return false;
    std::size_t size = 16;
    while (size < 2 * vertices.size()) size *= 2;
    constexpr std::uint32_t empty = ~std::uint32_t{0};
    std::vector<std::uint32_t> table(size, empty);
    number.resize(vertices.size());
    auto bits = [](float f) {
        std::uint32_t b;
        const float plus = f + 0.0f;  // -0 becomes 0
        std::memcpy(&b, &plus, sizeof b);
        return b;
    };
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        const ofVec3f& p = vertices[v];
        std::uint64_t h = bits(p.x) * 0x9E3779B97F4A7C15ull;
        h = (h ^ bits(p.y)) * 0x9E3779B97F4A7C15ull;
        h = (h ^ bits(p.z)) * 0x9E3779B97F4A7C15ull;
        for (std::size_t slot = (h >> 32) & (size - 1);; slot = (slot + 1) & (size - 1)) {
            if (table[slot] == empty) {
                table[slot] = static_cast<std::uint32_t>(v);
                number[v] = static_cast<std::uint32_t>(v);
                break;
            }
            const ofVec3f& q = vertices[table[slot]];
            if (p.x == q.x && p.y == q.y && p.z == q.z) {
                number[v] = table[slot];
                break;
            }
        }
    }
    return true;
}

// What the pair loop reads of a facet filed in one cell, gathered once for the cell so that
// its pairs are tried on data side by side.
struct Filed {
    Facet corners;
    Point normal;
    // The facet's box in x, y, z: its high corner, and its low corner less the tolerance.
    double hi[3], loLess[3];
    std::array<std::uint32_t, 3> points;  // the corners' point numbers
    std::uint32_t facet;                  // its number in the mesh
    // Whether the cell is the facet's first in angle (bit 0), distance (bit 1) and height
    // (bit 2): two facets of one cell first share it where one of them starts in each
    // coordinate; bit 3, the facet wraps round the seam.
    std::uint8_t flags;
    bool keepsCorners;  // its corners are within the tolerance of its plane (SameCorners)
};

// What the search keeps of a facet: its cells as the grid gave them, its box in x, y, z (its
// corners' floats, exactly), whether it keeps its corners (SameCorners) and has an area.
struct Span {
    std::uint32_t facet;
    std::int32_t angleLo, angleHi, rLo, rHi, yLo, yHi;
    float lo[3], hi[3];
    bool wraps, keepsCorners, flat;
};

// The mesh's size (its box's largest side, at least a micron) and the tolerance the pair test
// takes for it: 1e-7 of the size, above the float rounding of the coordinates.
struct Scale {
    double size, tolerance;
};
Scale scaleOf(const std::vector<ofVec3f>& vertices) {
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
    return {size, size * 1e-7};
}

// Whether the facets of a swept band (RingSolid::joinedSections) are shown to cross nothing
// without the grid: true only where no pair of its facets crosses (crossWithNormals, with the
// normals, corners and tolerance the general search gives it), false where that could not be
// shown or a pair crosses (the general search then decides, and reports its own first pair).
//
// Why the pairs left untried cannot cross. Every corner of section i lies at an angle about the
// axis within [lo_i, hi_i] (atan2 of the float corners, widened by far more than its rounding),
// and these intervals come strictly one after another once round the ring, so the facets
// joining sections w and w + 1 lie in the wedge [lo_w, hi_w+1] (convex: under a quarter turn).
// No point of them is nearer the axis than R, the least distance of a corner from it times the
// cosine of half the widest wedge, so points of two wedges g radians apart are at least
// R sin(min(g, pi / 2)) apart. The pair test calls two facets crossing only where they have
// points within `reach` of each other, own being the farthest a facet's corner lies from its
// plane as its normal is worked out, and t the tolerance plus twice own:
// - across each other, the planes' sine at least 1e-3: each has a point within t of the other's
//   plane where their intervals on the planes' line overlap; two such points at one place along
//   the line are within 2 t / sine <= 2000 t of each other;
// - seen across the first one's plane their outlines overlap (separating axes), and either one
//   lies within t of the other's plane, so the points seen across each other are within
//   t / cos of each other (cos >= 0.9997: a facet at least 100 t high lies within 2 t / height
//   of its plane's tilt), or the planes' sine is under 1e-3 and each facet meets the other's
//   plane, so those points are within 1e-3 of the longest edge plus t of each other.
// Only facets of wedges within K of each other are tried, K the least for which the wedges
// further apart are farther than asin(reach / R) round the axis, each pair with the box test
// and the pair test the general search uses and in its order (the lower facet first): any pair
// the general search could report is one of them.
bool sweepCrossesNothing(const RingSolid& solid) {
    const std::vector<ofVec3f>& vertices = solid.vertices;
    const std::vector<Triangle>& triangles = solid.triangles;
    if (solid.samples < 8 || solid.corners < 2) return false;
    const auto samples = static_cast<std::size_t>(solid.samples), corners = static_cast<std::size_t>(solid.corners);
    if (vertices.size() < samples * corners || !solid.joinedSections()) return false;
    const std::size_t n = triangles.size(), perWedge = 2 * corners;

    // The tolerance and the points' numbers as the general search takes them.
    const Scale scale = scaleOf(vertices);
    const double size = scale.size, tolerance = scale.tolerance;
    std::vector<std::uint32_t> number;
    if (!pointNumbers(vertices, number)) return false;

    // Each section's angles, unwrapped along the sweep from its first corner's, turned to
    // increase, widened by 1e-12 radians (atan2 is good to a few parts in 1e16).
    constexpr double slack = 1e-12;
    auto wrapped = [](double d) {
        if (d > ofPi) d -= 2 * ofPi;
        if (d <= -ofPi) d += 2 * ofPi;
        return d;
    };
    std::vector<double> sectionLo(samples), sectionHi(samples);
    double nearest = std::numeric_limits<double>::infinity();
    double firstAngle = 0, unwrappedFirst = 0;
    for (std::size_t i = 0; i < samples; ++i) {
        double sLo = std::numeric_limits<double>::infinity(), sHi = -sLo, angleHere = 0, here = 0;
        for (std::size_t c = 0; c < corners; ++c) {
            const ofVec3f& v = vertices[i * corners + c];
            if (!std::isfinite(v.x) || !std::isfinite(v.z)) return false;
            const double x = v.x, z = v.z;
            nearest = std::min(nearest, std::sqrt(x * x + z * z));
            const double angle = std::atan2(z, x);
            if (c == 0) {
                angleHere = angle;
                here = i == 0 ? angle : unwrappedFirst + wrapped(angle - firstAngle);
            }
            const double u = here + wrapped(angle - angleHere);
            sLo = std::min(sLo, u);
            sHi = std::max(sHi, u);
        }
        firstAngle = angleHere;
        unwrappedFirst = here;
        sectionLo[i] = sLo - slack;
        sectionHi[i] = sHi + slack;
    }
    if (!(nearest > 0)) return false;
    if (sectionLo[1] < sectionLo[0])
        for (std::size_t i = 0; i < samples; ++i) {
            const double l = sectionLo[i];
            sectionLo[i] = -sectionHi[i];
            sectionHi[i] = -l;
        }
    // Section j for any j >= 0: the same, a turn further per time round.
    auto lowAt = [&](std::size_t j) { return sectionLo[j % samples] + 2 * ofPi * static_cast<double>(j / samples); };
    auto highAt = [&](std::size_t j) { return sectionHi[j % samples] + 2 * ofPi * static_cast<double>(j / samples); };
    double widest = 0;
    for (std::size_t i = 0; i < samples; ++i) {
        if (!(highAt(i) < lowAt(i + 1))) return false;
        widest = std::max(widest, highAt(i + 1) - lowAt(i));
    }
    if (!(widest < ofPi / 2)) return false;

    // Each facet's normal and how true to its plane its corners are; the longest edge and the
    // least height.
    std::vector<Point> normals(n);
    std::vector<std::uint8_t> keeps(n);
    double own = 0, longest = 0, lowest = std::numeric_limits<double>::infinity();
    for (std::size_t t = 0; t < n; ++t) {
        const Facet f = {solid::point(vertices[triangles[t][0]]), solid::point(vertices[triangles[t][1]]),
                         solid::point(vertices[triangles[t][2]])};
        normals[t] = unitNormal(f);
        if (solid::dot(normals[t], normals[t]) == 0) continue;  // no area: crosses nothing
        double d[3];
        distances(f, normals[t], f, 0, d);
        keeps[t] = std::fabs(d[1]) <= tolerance && std::fabs(d[2]) <= tolerance;
        own = std::max({own, std::fabs(d[1]), std::fabs(d[2])});
        const double edge = std::max({solid::length(f[1] - f[0]), solid::length(f[2] - f[1]), solid::length(f[0] - f[2])});
        longest = std::max(longest, edge);
        lowest = std::min(lowest, solid::length(solid::cross(f[1] - f[0], f[2] - f[0])) / edge);
    }
    const double near = tolerance + 2 * own;
    if (!(lowest >= 100 * near)) return false;  // slivers: their planes are too blurred to bound
    const double reach = 1.01 * std::max(2000 * near, 1e-3 * longest + near) + 1e-12 * size;
    const double axisDistance = nearest * (1 - 1e-9) * std::cos(widest / 2);
    if (!(reach < 0.5 * axisDistance)) return false;
    const double apart = std::asin(reach / axisDistance) + slack;

    // The window: wedge w is tried against wedges w + 1 to w + K, each pair of wedges once. A
    // twist of cycle 12 (18 544 samples) takes 6: 26 ms against the grid's 34, each wedge more
    // about 2.4 ms, so past 8 the grid is left to answer.
    constexpr std::size_t widestWindow = 8;
    std::size_t window = 1;
    for (std::size_t w = 0; w < samples; ++w)
        while (!(lowAt(w + window + 1) - highAt(w + 1) > apart))
            if (++window > widestWindow || 2 * window >= samples) return false;

    // The wedges' facets, window + 1 wedges at a time, gathered as the general search gathers a cell's.
    const std::size_t held = window + 1;
    std::vector<Filed> wedges(held * perWedge);
    // Their normals again coordinate by coordinate, for the loop over a wedge's facets below.
    std::vector<double> normalX(held * perWedge), normalY(held * perWedge), normalZ(held * perWedge);
    // The wedge at place p round the ring (p from 0 to samples + window) goes to slot p % held.
    auto load = [&](std::size_t p) {
        const std::size_t wedge = p % samples;
        Filed* f = &wedges[(p % held) * perWedge];
        for (std::size_t s = 0; s < corners; ++s)
            for (std::size_t e = 0; e < 2; ++e, ++f) {
                const std::size_t t = 2 * (s * samples + wedge) + e;
                const Triangle& tri = triangles[t];
                for (int k = 0; k < 3; ++k) {
                    const ofVec3f& v = vertices[tri[k]];
                    f->corners[k] = solid::point(v);
                    f->points[k] = number[tri[k]];
                }
                const ofVec3f &c0 = vertices[tri[0]], &c1 = vertices[tri[1]], &c2 = vertices[tri[2]];
                const float boxLo[3] = {std::min({c0.x, c1.x, c2.x}), std::min({c0.y, c1.y, c2.y}),
                                        std::min({c0.z, c1.z, c2.z})};
                const float boxHi[3] = {std::max({c0.x, c1.x, c2.x}), std::max({c0.y, c1.y, c2.y}),
                                        std::max({c0.z, c1.z, c2.z})};
                for (int k = 0; k < 3; ++k) {
                    f->hi[k] = boxHi[k];
                    f->loLess[k] = static_cast<double>(boxLo[k]) - tolerance;
                }
                f->normal = normals[t];
                const std::size_t at = static_cast<std::size_t>(f - wedges.data());
                normalX[at] = normals[t].x;
                normalY[at] = normals[t].y;
                normalZ[at] = normals[t].z;
                f->facet = static_cast<std::uint32_t>(t);
                f->flags = solid::dot(normals[t], normals[t]) == 0 ? 1 : 0;
                f->keepsCorners = keeps[t] != 0;
            }
    };
    auto crosses = [&](const Filed& p, const Filed& q) {
        if (p.flags != 0 || q.flags != 0) return false;
        for (int k = 0; k < 3; ++k)
            if (p.hi[k] < q.loLess[k] || q.hi[k] < p.loLess[k]) return false;
        const Filed &a = p.facet < q.facet ? p : q, &b = p.facet < q.facet ? q : p;
        return crossWithNormals(a.corners, a.normal, b.corners, b.normal,
                                SameCorners<Numbers>{a.points, b.points, a.keepsCorners, b.keepsCorners},
                                tolerance);
    };
    // Facets of wedges two or more apart share no corner (their sections' angles differ), so the
    // pair test's first step on them is where each corner of the one lies against the other's
    // plane: each facet's plane is put to the window's sections' corners once, by the same
    // arithmetic (distances), and a facet of the window wholly on one side of it is passed over
    // as the pair test would pass it.
    std::vector<std::uint8_t> side(window * corners);
    std::vector<double> sines(perWedge);
    // Across each other (a sine of at least 1e-3) two facets cross only within 2 t / sine of each
    // other, or t / 0.9997 where one lies within t of the other's plane: for wedges w and w + k,
    // at least `floor` apart (sin g >= g - g^3 / 6), the sine above which a pair of them is too far
    // apart to cross, squared and a little raised.
    std::vector<double> steeper(window >= 2 ? samples * (window - 1) : 0);
    for (std::size_t w = 0; w < samples && window >= 2; ++w)
        for (std::size_t k = 2; k <= window; ++k) {
            const double gap = std::min(lowAt(w + k) - highAt(w + 1), ofPi / 2);
            const double floor = (axisDistance * (gap - gap * gap * gap / 6) * (1 - 1e-9) - 1e-12 * size) / 1.01;
            const double sine = std::max(nearlyOnePlane, 2 * near / floor);
            steeper[w * (window - 1) + k - 2] =
                floor > 1.0004 * near ? sine * sine * (1 + 1e-9) : std::numeric_limits<double>::infinity();
        }
    for (std::size_t w = 0; w <= window; ++w) load(w);
    for (std::size_t w = 0; w < samples; ++w) {
        const Filed* here = &wedges[(w % held) * perWedge];
        const Filed* next = &wedges[((w + 1) % held) * perWedge];
        for (std::size_t i = 0; i < perWedge; ++i) {
            for (std::size_t j = i + 1; j < perWedge; ++j)
                if (crosses(here[i], here[j])) return false;
            for (std::size_t j = 0; j < perWedge; ++j)
                if (crosses(here[i], next[j])) return false;
        }
        for (std::size_t i = 0; i < perWedge && window >= 2; ++i) {
            const Filed& p = here[i];
            if (p.flags != 0) continue;
            // Bit 0: above the plane by more than the tolerance, bit 1: below.
            for (std::size_t j = 0; j < window; ++j) {
                const std::size_t section = w + 2 + j < samples ? w + 2 + j : w + 2 + j - samples;
                for (std::size_t c = 0; c < corners; ++c) {
                    const double d =
                        solid::dot(p.normal, solid::point(vertices[section * corners + c]) - p.corners[0]);
                    side[j * corners + c] = static_cast<std::uint8_t>((d > tolerance ? 1 : 0) | (d < -tolerance ? 2 : 0));
                }
            }
            for (std::size_t k = 2; k <= window; ++k) {
                const std::size_t slot = ((w + k) % held) * perWedge;
                const Filed* there = &wedges[slot];
                const std::uint8_t* at = &side[(k - 2) * corners];
                const std::uint8_t* to = at + corners;
                const double steep = steeper[w * (window - 1) + k - 2];
                // Passed over as well: a pair whose planes' sine (as the pair test works it out,
                // solid::cross and solid::dot, here squared and compared with a margin) says they
                // are farther apart than the pair test reaches across each other.
                const double* qx = &normalX[slot];
                const double* qy = &normalY[slot];
                const double* qz = &normalZ[slot];
                const Point& n = p.normal;
                for (std::size_t j = 0; j < perWedge; ++j) {
                    const double lx = n.y * qz[j] - n.z * qy[j], ly = n.z * qx[j] - n.x * qz[j],
                                 lz = n.x * qy[j] - n.y * qx[j];
                    sines[j] = lx * lx + ly * ly + lz * lz;
                }
                for (std::size_t c = 0; c < corners; ++c) {
                    const std::size_t b = c + 1 < corners ? c + 1 : 0;
                    // The strip's two facets: corners (c, b) here and c beyond, and b here, b and c beyond.
                    const unsigned first = at[c] | at[b] | to[c], second = at[b] | to[b] | to[c];
                    if ((first == 0 || (first == 3 && !(sines[2 * c] > steep))) && crosses(p, there[2 * c]))
                        return false;
                    if ((second == 0 || (second == 3 && !(sines[2 * c + 1] > steep))) &&
                        crosses(p, there[2 * c + 1]))
                        return false;
                }
            }
        }
        load(w + held);
    }
    return true;
}

}  // namespace

bool SelfCrossing::cross(const Facet& a, const Facet& b, double tolerance) {
    const Point na = unitNormal(a), nb = unitNormal(b);
    if (solid::dot(na, na) == 0 || solid::dot(nb, nb) == 0) return false;
    return crossWithNormals(a, na, b, nb, SameCorners<Facet>{a, b}, tolerance);
}

std::optional<SelfCrossing::Crossing> SelfCrossing::find(const std::vector<ofVec3f>& vertices,
                                                         const std::vector<Triangle>& triangles) {
    const std::size_t n = triangles.size();
    if (n < 2) return std::nullopt;

    const double tolerance = scaleOf(vertices).tolerance;

    const CylinderGrid grid(vertices, triangles, tolerance, false, 2, false, false);
    const std::int64_t angleBins = grid.angleBins();

    // The search's own order of the facets: by their first angle bin, each bin's in the mesh's
    // order, so that the facets of one slab of the grid round the axis lie side by side.
    std::vector<std::uint32_t> order(n), place(n);
    {
        std::vector<std::uint32_t> at(static_cast<std::size_t>(angleBins) + 1, 0);
        for (std::size_t t = 0; t < n; ++t) ++at[static_cast<std::size_t>(grid.range(t).angleLo) + 1];
        for (std::size_t a = 0; a < static_cast<std::size_t>(angleBins); ++a) at[a + 1] += at[a];
        for (std::size_t t = 0; t < n; ++t) {
            place[t] = at[static_cast<std::size_t>(grid.range(t).angleLo)]++;
            order[place[t]] = static_cast<std::uint32_t>(t);
        }
    }

    // Each facet's cells, unit normal, box and corners, in that order, worked out once: a facet
    // meets a dozen others or more in its cells. Which corners of two facets are the same point
    // is read from the points' numbers where every coordinate is a number.
    std::vector<std::uint32_t> number;
    const bool numbered = pointNumbers(vertices, number);
    std::vector<Span> spans(n);
    std::vector<Point> normals(n);
    std::vector<std::array<std::uint32_t, 3>> corners(n), points(numbered ? n : 0);
    std::int64_t yBins = 1;
    for (std::size_t p = 0; p < n; ++p) {
        const std::uint32_t t = order[p];
        const CylinderGrid::Range& c = grid.range(t);
        yBins = std::max<std::int64_t>(yBins, c.yHi + 1);
        corners[p] = triangles[t];
        if (numbered)
            for (int k = 0; k < 3; ++k) points[p][k] = number[triangles[t][k]];
        const ofVec3f &u = vertices[triangles[t][0]], &v = vertices[triangles[t][1]], &w = vertices[triangles[t][2]];
        const Facet f = {solid::point(u), solid::point(v), solid::point(w)};
        normals[p] = unitNormal(f);
        double own[3];
        distances(f, normals[p], f, 0, own);
        spans[p] = {t,
                    c.angleLo,
                    c.angleHi,
                    c.rLo,
                    c.rHi,
                    c.yLo,
                    c.yHi,
                    {std::min({u.x, v.x, w.x}), std::min({u.y, v.y, w.y}), std::min({u.z, v.z, w.z})},
                    {std::max({u.x, v.x, w.x}), std::max({u.y, v.y, w.y}), std::max({u.z, v.z, w.z})},
                    c.wraps,
                    std::fabs(own[1]) <= tolerance && std::fabs(own[2]) <= tolerance,
                    solid::dot(normals[p], normals[p]) == 0};
    }
    auto boxesMeet = [](const Filed& a, const Filed& b) {
        for (int k = 0; k < 3; ++k)
            if (a.hi[k] < b.loLess[k] || b.hi[k] < a.loLess[k]) return false;
        return true;
    };

    // The facets of each slab, by their places in that order, in the mesh's order.
    std::vector<std::uint32_t> slabStart(static_cast<std::size_t>(angleBins) + 1, 0);
    for (std::size_t p = 0; p < n; ++p) {
        const Span& c = spans[p];
        for (std::int64_t a = c.angleLo; a <= c.angleHi; ++a)
            ++slabStart[static_cast<std::size_t>(a < angleBins ? a : a - angleBins) + 1];
    }
    for (std::size_t a = 0; a < static_cast<std::size_t>(angleBins); ++a) slabStart[a + 1] += slabStart[a];
    std::vector<std::uint32_t> slabFacets(slabStart.back());
    {
        std::vector<std::uint32_t> at(slabStart.begin(), slabStart.end() - 1);
        for (std::size_t t = 0; t < n; ++t) {
            const std::uint32_t p = place[t];
            const Span& c = spans[p];
            for (std::int64_t a = c.angleLo; a <= c.angleHi; ++a)
                slabFacets[at[static_cast<std::size_t>(a < angleBins ? a : a - angleBins)]++] = p;
        }
    }

    // Two facets meet in several cells; a pair is tested once: in the first cell both cover,
    // or, where one of them wraps round the seam, the first time it comes up. The cells come in
    // order (angle, then distance, then height) and a cell's facets in the mesh's order, so the
    // crossing found first is always the same one.
    struct InCell {
        std::uint64_t cell;  // distance bin * yBins + height bin
        std::uint32_t facet, at;
        std::uint8_t firsts;
    };
    auto before = [](const InCell& p, const InCell& q) {
        return p.cell < q.cell || (p.cell == q.cell && p.facet < q.facet);
    };
    std::unordered_set<std::uint64_t> testedAcrossSeam;
    std::vector<InCell> slab, sorted;
    std::vector<std::uint32_t> count;
    std::vector<Filed> cell;
    for (std::int64_t a = 0; a < angleBins; ++a) {
        const std::uint32_t first = slabStart[static_cast<std::size_t>(a)];
        const std::uint32_t last = slabStart[static_cast<std::size_t>(a) + 1];
        if (last - first < 2) continue;
        slab.clear();
        for (std::uint32_t e = first; e < last; ++e) {
            const std::uint32_t p = slabFacets[e];
            const Span& c = spans[p];
            const unsigned angleFirst = c.angleLo == a ? 1 : 0;
            for (std::int64_t r = c.rLo; r <= c.rHi; ++r)
                for (std::int64_t y = c.yLo; y <= c.yHi; ++y)
                    slab.push_back({static_cast<std::uint64_t>(r * yBins + y), c.facet, p,
                                    static_cast<std::uint8_t>(angleFirst | (r == c.rLo ? 2 : 0) |
                                                              (y == c.yLo ? 4 : 0))});
        }
        // By cell, each cell's facets staying in the mesh's order: counted into place where the
        // slab's cells are few, as a ring's are.
        std::uint64_t lowest = slab[0].cell, highest = slab[0].cell;
        for (const InCell& e : slab) {
            lowest = std::min(lowest, e.cell);
            highest = std::max(highest, e.cell);
        }
        if (highest - lowest < 256) {
            count.assign(static_cast<std::size_t>(highest - lowest) + 2, 0);
            for (const InCell& e : slab) ++count[static_cast<std::size_t>(e.cell - lowest) + 1];
            for (std::size_t k = 1; k < count.size(); ++k) count[k] += count[k - 1];
            sorted.resize(slab.size());
            for (const InCell& e : slab) sorted[count[static_cast<std::size_t>(e.cell - lowest)]++] = e;
            slab.swap(sorted);
        } else {
            std::sort(slab.begin(), slab.end(), before);
        }
        for (std::size_t begin = 0; begin < slab.size();) {
            std::size_t end = begin;
            while (end < slab.size() && slab[end].cell == slab[begin].cell) ++end;
            // The cell's facets go into the slots kept from the cells before: a new slot would be
            // zeroed first, and every field of a slot is set anyway.
            std::size_t filed = 0;
            for (std::size_t e = begin; e < end && end - begin > 1; ++e) {
                const std::uint32_t at = slab[e].at;
                const Span& span = spans[at];
                // A facet of no area crosses nothing.
                if (span.flat) continue;
                if (filed == cell.size()) cell.emplace_back();
                Filed& f = cell[filed++];
                for (int k = 0; k < 3; ++k) f.corners[k] = solid::point(vertices[corners[at][k]]);
                for (int k = 0; k < 3; ++k) {
                    f.hi[k] = span.hi[k];
                    f.loLess[k] = static_cast<double>(span.lo[k]) - tolerance;
                }
                f.normal = normals[at];
                if (numbered) f.points = points[at];
                f.facet = slab[e].facet;
                f.flags = static_cast<std::uint8_t>(slab[e].firsts | (span.wraps ? 8 : 0));
                f.keepsCorners = span.keepsCorners;
            }
            begin = end;
            for (std::size_t i = 0; i < filed; ++i) {
                for (std::size_t j = i + 1; j < filed; ++j) {
                    const Filed &p = cell[i], &q = cell[j];
                    const unsigned flags = p.flags | q.flags;
                    if (flags & 8) {
                        if (!testedAcrossSeam.insert(static_cast<std::uint64_t>(p.facet) << 32 | q.facet)
                                 .second)
                            continue;
                    } else if (flags != 7) {
                        continue;
                    }
                    if (!boxesMeet(p, q)) continue;
                    const Facet &fp = p.corners, &fq = q.corners;
                    if (numbered ? !crossWithNormals(fp, p.normal, fq, q.normal,
                                                     SameCorners<Numbers>{p.points, q.points, p.keepsCorners,
                                                                          q.keepsCorners},
                                                     tolerance)
                                 : !crossWithNormals(
                                       fp, p.normal, fq, q.normal,
                                       SameCorners<Facet>{fp, fq, p.keepsCorners, q.keepsCorners}, tolerance))
                        continue;
                    Crossing crossing;
                    crossing.first = p.facet;
                    crossing.second = q.facet;
                    Point sum{};
                    for (int k = 0; k < 3; ++k) sum = sum + fp[k] + fq[k];
                    crossing.point = sum * (1.0 / 6);
                    crossing.angle = solid::angleRoundRing(crossing.point);
                    return crossing;
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<SelfCrossing::Crossing> SelfCrossing::find(const RingSolid& solid) {
    if (sweepCrossesNothing(solid)) return std::nullopt;
    return find(solid.vertices, solid.triangles);
}
