#include "ring/SelfCrossing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_set>
#include <utility>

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

// A facet's place in the ring's coordinates: angle about the axis (radians, from atan2, with
// its range possibly past pi when it spans the seam), distance from the axis and height.
struct CylinderBox {
    double angleLo, angleHi;  // angleHi - angleLo >= 2 pi: every angle
    double rLo, rHi, yLo, yHi;
};

// Least distance from the origin to the triangle p0 p1 p2 of the plane (x, z).
double distanceToOrigin2d(const double px[3], const double pz[3]) {
    const double area = (px[1] - px[0]) * (pz[2] - pz[0]) - (px[2] - px[0]) * (pz[1] - pz[0]);
    if (area != 0) {
        bool inside = true;
        for (int k = 0; k < 3; ++k) {
            const int j = (k + 1) % 3;
            const double side = (px[j] - px[k]) * (0 - pz[k]) - (pz[j] - pz[k]) * (0 - px[k]);
            if (side * area < 0) inside = false;
        }
        if (inside) return 0;
    }
    double best = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 3; ++k) {
        const int j = (k + 1) % 3;
        const double ex = px[j] - px[k], ez = pz[j] - pz[k];
        const double e2 = ex * ex + ez * ez;
        double t = e2 > 0 ? -(px[k] * ex + pz[k] * ez) / e2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double qx = px[k] + t * ex, qz = pz[k] + t * ez;
        best = std::min(best, std::sqrt(qx * qx + qz * qz));
    }
    return best;
}

CylinderBox cylinderBox(const Facet& f, double tolerance) {
    CylinderBox box{};
    double px[3], pz[3], angle[3];
    box.yLo = box.yHi = f[0].y;
    box.rHi = 0;
    for (int k = 0; k < 3; ++k) {
        px[k] = f[k].x;
        pz[k] = f[k].z;
        box.yLo = std::min(box.yLo, f[k].y);
        box.yHi = std::max(box.yHi, f[k].y);
        box.rHi = std::max(box.rHi, std::sqrt(px[k] * px[k] + pz[k] * pz[k]));
        angle[k] = std::atan2(pz[k], px[k]);
    }
    box.rLo = distanceToOrigin2d(px, pz);
    if (box.rLo <= tolerance) {
        // Round the axis or on it: every angle.
        box.rLo = 0;
        box.angleLo = -ofPi;
        box.angleHi = 3 * ofPi;
        return box;
    }
    // The facet seen from the axis spans less than half a turn: its angles are its corners'.
    double lo = 0, hi = 0;
    for (int k = 1; k < 3; ++k) {
        double d = angle[k] - angle[0];
        if (d > ofPi) d -= 2 * ofPi;
        if (d < -ofPi) d += 2 * ofPi;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    box.angleLo = angle[0] + lo;
    box.angleHi = angle[0] + hi;
    if (box.angleLo < -ofPi) {
        box.angleLo += 2 * ofPi;
        box.angleHi += 2 * ofPi;
    }
    return box;
}

struct CellRange {
    std::int64_t angleLo, angleHi;  // angleHi may pass the last bin: the seam, read modulo
    std::int64_t rLo, rHi, yLo, yHi;
    bool wraps;  // covers the seam or every angle
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

}  // namespace

bool SelfCrossing::cross(const Facet& a, const Facet& b, double tolerance) {
    const Point na = unitNormal(a), nb = unitNormal(b);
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

    std::vector<Facet> facets(n);
    std::vector<CylinderBox> boxes(n);
    std::vector<double> angleSpan, rSpan, ySpan;
    angleSpan.reserve(n);
    rSpan.reserve(n);
    ySpan.reserve(n);
    for (std::size_t t = 0; t < n; ++t) {
        for (int k = 0; k < 3; ++k) facets[t][k] = solid::point(vertices[triangles[t][k]]);
        boxes[t] = cylinderBox(facets[t], tolerance);
        if (boxes[t].angleHi - boxes[t].angleLo < 2 * ofPi)
            angleSpan.push_back(boxes[t].angleHi - boxes[t].angleLo);
        rSpan.push_back(boxes[t].rHi - boxes[t].rLo);
        ySpan.push_back(boxes[t].yHi - boxes[t].yLo);
    }

    // Cells about twice a typical facet's extent in each coordinate, so that most facets cover
    // one to eight cells; never so small that a cell holds less than a hundred-thousandth of the
    // ring, and grown while the facets would fill more than eight cells each on average.
    double cellAngle = std::clamp(2 * median(angleSpan), 2 * ofPi / (1 << 20), 2 * ofPi);
    double cellR = std::max(2 * median(rSpan), size * 1e-5);
    double cellY = std::max(2 * median(ySpan), size * 1e-5);
    const double rBase = 0, yBase = lo[1];
    std::vector<CellRange> ranges(n);
    std::int64_t angleBins = 1, rBins = 1, yBins = 1;
    for (;;) {
        angleBins = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(2 * ofPi / cellAngle)));
        cellAngle = 2 * ofPi / static_cast<double>(angleBins);
        std::int64_t cells = 0;
        for (std::size_t t = 0; t < n; ++t) {
            const CylinderBox& b = boxes[t];
            CellRange& c = ranges[t];
            if (b.angleHi - b.angleLo >= 2 * ofPi - cellAngle) {
                c.angleLo = 0;
                c.angleHi = angleBins - 1;
            } else {
                c.angleLo = static_cast<std::int64_t>(std::floor((b.angleLo + ofPi) / cellAngle));
                c.angleHi = static_cast<std::int64_t>(std::floor((b.angleHi + ofPi) / cellAngle));
                c.angleLo = std::clamp<std::int64_t>(c.angleLo, 0, angleBins - 1);
                c.angleHi = std::max(c.angleLo, std::min(c.angleHi, c.angleLo + angleBins - 1));
            }
            c.wraps = c.angleHi >= angleBins || (c.angleLo == 0 && c.angleHi == angleBins - 1);
            c.rLo = static_cast<std::int64_t>(std::floor((b.rLo - rBase) / cellR));
            c.rHi = static_cast<std::int64_t>(std::floor((b.rHi - rBase) / cellR));
            c.yLo = static_cast<std::int64_t>(std::floor((b.yLo - yBase) / cellY));
            c.yHi = static_cast<std::int64_t>(std::floor((b.yHi - yBase) / cellY));
            rBins = std::max(rBins, c.rHi + 1);
            yBins = std::max(yBins, c.yHi + 1);
            cells += (c.angleHi - c.angleLo + 1) * (c.rHi - c.rLo + 1) * (c.yHi - c.yLo + 1);
        }
        if (cells <= 8 * static_cast<std::int64_t>(n) + 4096) break;
        cellAngle *= 2;
        cellR *= 2;
        cellY *= 2;
    }

    // Every (cell, facet) pair, sorted by cell: the facets of a cell are then one run.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> entries;
    for (std::size_t t = 0; t < n; ++t) {
        const CellRange& c = ranges[t];
        for (std::int64_t a = c.angleLo; a <= c.angleHi; ++a)
            for (std::int64_t r = c.rLo; r <= c.rHi; ++r)
                for (std::int64_t y = c.yLo; y <= c.yHi; ++y) {
                    const std::uint64_t key =
                        (static_cast<std::uint64_t>(a % angleBins) * static_cast<std::uint64_t>(rBins) +
                         static_cast<std::uint64_t>(r)) *
                            static_cast<std::uint64_t>(yBins) +
                        static_cast<std::uint64_t>(y);
                    entries.emplace_back(key, static_cast<std::uint32_t>(t));
                }
    }
    std::sort(entries.begin(), entries.end());

    // Two facets meet in several cells; a pair is tested once: in the first cell both cover,
    // or, where one of them wraps round the seam, the first time it comes up.
    std::unordered_set<std::uint64_t> testedAcrossSeam;
    auto firstSharedCell = [&](std::uint32_t s, std::uint32_t t, std::uint64_t key) {
        const CellRange &a = ranges[s], &b = ranges[t];
        const std::uint64_t first =
            (static_cast<std::uint64_t>(std::max(a.angleLo, b.angleLo)) * static_cast<std::uint64_t>(rBins) +
             static_cast<std::uint64_t>(std::max(a.rLo, b.rLo))) *
                static_cast<std::uint64_t>(yBins) +
            static_cast<std::uint64_t>(std::max(a.yLo, b.yLo));
        return first == key;
    };
    auto boxesMeet = [&](std::uint32_t s, std::uint32_t t) {
        for (int k = 0; k < 3; ++k) {
            auto coord = [k](const Point& p) { return k == 0 ? p.x : (k == 1 ? p.y : p.z); };
            const Facet &a = facets[s], &b = facets[t];
            const double aLo = std::min({coord(a[0]), coord(a[1]), coord(a[2])});
            const double aHi = std::max({coord(a[0]), coord(a[1]), coord(a[2])});
            const double bLo = std::min({coord(b[0]), coord(b[1]), coord(b[2])});
            const double bHi = std::max({coord(b[0]), coord(b[1]), coord(b[2])});
            if (aHi < bLo - tolerance || bHi < aLo - tolerance) return false;
        }
        return true;
    };

    for (std::size_t begin = 0; begin < entries.size();) {
        std::size_t end = begin;
        while (end < entries.size() && entries[end].first == entries[begin].first) ++end;
        for (std::size_t i = begin; i < end; ++i) {
            for (std::size_t j = i + 1; j < end; ++j) {
                const std::uint32_t s = std::min(entries[i].second, entries[j].second);
                const std::uint32_t t = std::max(entries[i].second, entries[j].second);
                if (ranges[s].wraps || ranges[t].wraps) {
                    if (!testedAcrossSeam.insert(static_cast<std::uint64_t>(s) << 32 | t).second) continue;
                } else if (!firstSharedCell(s, t, entries[begin].first)) {
                    continue;
                }
                if (!boxesMeet(s, t) || !cross(facets[s], facets[t], tolerance)) continue;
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
