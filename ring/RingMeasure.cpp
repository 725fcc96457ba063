#include "ring/RingMeasure.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>

#include "kit/ofConstants.h"

namespace {

struct Point {
    double x, z;  // the vertex seen along the axis
};

Point along(const ofVec3f& v) { return {v.x, v.z}; }

double squaredLength(const Point& p) { return p.x * p.x + p.z * p.z; }

// Squared distance from the axis (the origin of the xz plane) to the segment pq.
double squaredDistanceToSegment(const Point& p, const Point& q) {
    const double dx = q.x - p.x, dz = q.z - p.z;
    const double length2 = dx * dx + dz * dz;
    if (length2 == 0.0) return squaredLength(p);
    const double t = std::min(1.0, std::max(0.0, -(p.x * dx + p.z * dz) / length2));
    const Point foot = {p.x + t * dx, p.z + t * dz};
    return squaredLength(foot);
}

double crossZ(const Point& a, const Point& b, const Point& c) {
    return (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
}

// Whether the axis passes through the triangle abc seen along it (edges included).
bool containsAxis(const Point& a, const Point& b, const Point& c) {
    const Point o = {0.0, 0.0};
    const double u = crossZ(a, b, o), v = crossZ(b, c, o), w = crossZ(c, a, o);
    if (crossZ(a, b, c) == 0.0) return false;  // a line: its edges tell the distance
    return (u >= 0 && v >= 0 && w >= 0) || (u <= 0 && v <= 0 && w <= 0);
}

// Two neighbouring samples are 2 pi / N apart; a segment between points that far apart in angle
// comes no nearer the axis than cos(2 pi / N) times its farther end (its foot is inside it only
// when both of its angles at the ends are acute). Taken for an angle a sixteenth wider, so the
// float placement of the vertices cannot slip under the bound.
double segmentBound2(int samples) {
    const double c = std::cos(2.0 * ofPi / samples * (64.0 / 60.0));
    return c * c;
}

}  // namespace

void RingMeasure::radialDistances(const RingSolid& solid, std::vector<double>& rho) {
    const int corners = solid.corners;
    rho.resize(solid.vertices.size());
    for (int i = 0; i < solid.samples; ++i) {
        // The vertex is (rho cos, h, rho sin): its dot with the sample's direction gives rho
        // back with its sign, which x^2 + z^2 would lose.
        const double cosTheta = std::cos(solid.sampleAngles[i]);
        const double sinTheta = std::sin(solid.sampleAngles[i]);
        for (int c = 0; c < corners; ++c) {
            const std::size_t v = static_cast<std::size_t>(i) * corners + c;
            const ofVec3f& p = solid.vertices[v];
            const double x = p.x, z = p.z;
            rho[v] = x * cosTheta + z * sinTheta;
        }
    }
}

void RingMeasure::measure(const RingSolid& solid) {
    assert(solid.corners >= 3 && solid.samples >= 3 && "the measure reads a swept solid");
    const std::size_t count = solid.vertices.size();
    const int corners = solid.corners;
    radialDistances(solid, rho_);
    height_.resize(count);
    axisDistance2_.resize(count);
    double minY = std::numeric_limits<double>::infinity(), maxY = -minY;
    double minRho = minY, maxRho = maxY, nearest2 = minY;
    const std::size_t swept = static_cast<std::size_t>(solid.samples) * corners;  // the sections' corners
    for (std::size_t v = 0; v < swept; ++v) {
        const ofVec3f& p = solid.vertices[v];
        const double x = p.x, z = p.z, y = p.y;
        height_[v] = y;
        axisDistance2_[v] = x * x + z * z;
        minRho = std::min(minRho, rho_[v]);
        maxRho = std::max(maxRho, rho_[v]);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        nearest2 = std::min(nearest2, axisDistance2_[v]);
    }
    throughAxis_ = minRho <= 0.0;
    bandHeight_ = maxY - minY;
    radialThickness_ = maxRho - minRho;

    // A section's width: over its edges, the farthest corner from the edge's line; the least of
    // those. Compared as squares, (cross product)^2 / edge^2, without a root per edge.
    double thinnestNum = std::numeric_limits<double>::infinity(), thinnestDen = 1.0;
    double shortest2 = thinnestNum;
    for (int i = 0; i < solid.samples; ++i) {
        const double* r = &rho_[static_cast<std::size_t>(i) * corners];
        const double* h = &height_[static_cast<std::size_t>(i) * corners];
        for (int e = 0; e < corners; ++e) {
            const int f = (e + 1) % corners;
            const double dr = r[f] - r[e], dh = h[f] - h[e];
            const double edge2 = dr * dr + dh * dh;
            shortest2 = std::min(shortest2, edge2);
            // An edge of no length says nothing of the width.
            if (edge2 == 0.0) continue;
            double farthest2 = 0.0;
            for (int k = 0; k < corners; ++k) {
                const double crossed = dr * (h[k] - h[e]) - (r[k] - r[e]) * dh;
                farthest2 = std::max(farthest2, crossed * crossed);
            }
            if (farthest2 * thinnestDen < thinnestNum * edge2) {
                thinnestNum = farthest2;
                thinnestDen = edge2;
            }
        }
    }
    if (!std::isfinite(thinnestNum)) thinnestNum = 0.0;  // every edge of no length: a point
    thinnestWall_ = std::sqrt(thinnestNum / thinnestDen);
    equalCorners_ = shortest2 < noTriangleAltitude * noTriangleAltitude;
    innerDiameter_ =
        2.0 * std::sqrt(throughAxis_ ? distanceThroughTheAxis(solid) : nearestEdge(solid, nearest2));
}

// Squared, as the functions below. The band reaches the axis or crosses it: the axis may pass
// through a face, so every triangle is looked at whole.
double RingMeasure::distanceThroughTheAxis(const RingSolid& solid) const {
    double best = std::numeric_limits<double>::infinity();
    for (const RingSolid::Triangle& t : solid.triangles) {
        const Point a = along(solid.vertices[t[0]]), b = along(solid.vertices[t[1]]),
                    c = along(solid.vertices[t[2]]);
        if (containsAxis(a, b, c)) return 0.0;
        best = std::min({best, squaredDistanceToSegment(a, b), squaredDistanceToSegment(b, c),
                         squaredDistanceToSegment(c, a)});
    }
    return best;
}

// Every corner on the near side of the axis: no face can hold the axis, so the vertices (nearest2
// the closest of them) and the edges decide.
double RingMeasure::nearestEdge(const RingSolid& solid, double nearest2) const {
    double best = nearest2;
    const double bound2 = segmentBound2(solid.samples);
    const auto& d2 = axisDistance2_;
    const std::uint32_t corners = static_cast<std::uint32_t>(solid.corners);
    for (const RingSolid::Triangle& t : solid.triangles) {
        for (int e = 0; e < 3; ++e) {
            const std::uint32_t p = t[e], q = t[(e + 1) % 3];
            // An edge within a section lies along one ray up to the float rounding of its ends,
            // which the bound does not allow for: it is measured whole.
            if (p / corners == q / corners || std::max(d2[p], d2[q]) * bound2 < best)
                best = std::min(best, squaredDistanceToSegment(along(solid.vertices[p]), along(solid.vertices[q])));
        }
    }
    return best;
}
