#include "ring/RingMeasure.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>

#include "kit/ofConstants.h"
#include "ring/RingSweep.h"

namespace {

static_assert(RingMeasure::samplesPerStrip == RingSweep::samplesPerStrip, "one sample table for both");

struct SampleTable {
    std::array<double, RingMeasure::samplesPerStrip> cosTheta, sinTheta;
    SampleTable() {
        for (int i = 0; i < RingMeasure::samplesPerStrip; ++i) {
            const float theta = RingSweep::sampleAngle(i);
            cosTheta[i] = std::cos(theta);
            sinTheta[i] = std::sin(theta);
        }
    }
};

const SampleTable& samples() {
    static const SampleTable table;
    return table;
}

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

// Two neighbouring samples are pi/64 apart; a segment between points that far apart in angle
// comes no nearer the axis than cos(pi/64) times its farther end (its foot is inside it only
// when both of its angles at the ends are acute). Taken for a slightly wider angle, so the
// float placement of the vertices cannot slip under the bound.
const double segmentBound2 = [] {
    const double c = std::cos(ofPi / 60.0);
    return c * c;
}();

}  // namespace

void RingMeasure::measure(const ofVec3f* const* strips) {
    const SampleTable& table = samples();
    double minY = std::numeric_limits<double>::infinity(), maxY = -minY;
    double minRho = minY, maxRho = maxY, nearest2 = minY;
    for (int c = 0; c < 3; ++c) {
        const ofVec3f* v = strips[c];
        for (int i = 0; i < samplesPerStrip; ++i) {
            const ofVec3f& p = v[2 * i];
            const double x = p.x, z = p.z, y = p.y;
            // The vertex is (rho cos, h, rho sin): its dot with the sample's direction gives rho
            // back with its sign, which x^2 + z^2 would lose.
            const double rho = x * table.cosTheta[i] + z * table.sinTheta[i];
            rho_[c][i] = rho;
            height_[c][i] = y;
            axisDistance2_[c][i] = x * x + z * z;
            minRho = std::min(minRho, rho);
            maxRho = std::max(maxRho, rho);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            nearest2 = std::min(nearest2, axisDistance2_[c][i]);
        }
    }
    throughAxis_ = minRho <= 0.0;
    bandHeight_ = maxY - minY;
    radialThickness_ = maxRho - minRho;

    // The least altitude 2A / longest side, compared as the fraction (2A)^2 / longest^2 without
    // a division or root per sample.
    double thinnestNum = std::numeric_limits<double>::infinity(), thinnestDen = 1.0;
    double shortest2 = thinnestNum;
    for (int i = 0; i < samplesPerStrip; ++i) {
        const double r0 = rho_[0][i], r1 = rho_[1][i], r2 = rho_[2][i];
        const double h0 = height_[0][i], h1 = height_[1][i], h2 = height_[2][i];
        const double twiceArea = (r1 - r0) * (h2 - h0) - (r2 - r0) * (h1 - h0);
        const double a2 = (r1 - r0) * (r1 - r0) + (h1 - h0) * (h1 - h0);
        const double b2 = (r2 - r1) * (r2 - r1) + (h2 - h1) * (h2 - h1);
        const double c2 = (r0 - r2) * (r0 - r2) + (h0 - h2) * (h0 - h2);
        const double longest2 = std::max(a2, std::max(b2, c2));
        shortest2 = std::min(shortest2, std::min(a2, std::min(b2, c2)));
        const double num = longest2 > 0.0 ? twiceArea * twiceArea : 0.0;
        const double den = longest2 > 0.0 ? longest2 : 1.0;
        if (num * thinnestDen < thinnestNum * den) {
            thinnestNum = num;
            thinnestDen = den;
        }
    }
    thinnestWall_ = std::sqrt(thinnestNum / thinnestDen);
    equalCorners_ = shortest2 < noTriangleAltitude * noTriangleAltitude;
    innerDiameter_ =
        2.0 * std::sqrt(throughAxis_ ? distanceThroughTheAxis(strips) : nearestEdge(strips, nearest2));
}

// Squared, as the functions below. Strip s's triangles are (a_i, b_i, a_i+1) and
// (b_i, a_i+1, b_i+1), a its first corner (even vertices) and b its second (odd).
//
// The band reaches the axis or crosses it: the axis may pass through a face, so every triangle
// is looked at whole.
double RingMeasure::distanceThroughTheAxis(const ofVec3f* const* strips) const {
    double best = std::numeric_limits<double>::infinity();
    for (int s = 0; s < 3; ++s) {
        const ofVec3f* v = strips[s];
        for (int j = 0; j + 2 < 2 * samplesPerStrip; ++j) {
            const Point a = along(v[j]), b = along(v[j + 1]), c = along(v[j + 2]);
            if (containsAxis(a, b, c)) return 0.0;
            best = std::min({best, squaredDistanceToSegment(a, b), squaredDistanceToSegment(b, c),
                             squaredDistanceToSegment(c, a)});
        }
    }
    return best;
}

// Every corner on the near side of the axis: no face can hold the axis and each radial edge
// comes nearest at its nearer end, so the vertices (nearest2 the closest of them) and the
// edges between samples decide.
double RingMeasure::nearestEdge(const ofVec3f* const* strips, double nearest2) const {
    double best = nearest2;
    const auto& d2 = axisDistance2_;
    for (int s = 0; s < 3; ++s) {
        const int second = (s + 1) % 3;
        const ofVec3f* v = strips[s];
        for (int i = 0; i + 1 < samplesPerStrip; ++i) {
            assert(v[2 * i + 1] == strips[second][2 * i] && "neighbouring strips share their corners");
            // The chord of corner s, and the diagonal from corner `second` to the next sample of s.
            if (std::max(d2[s][i], d2[s][i + 1]) * segmentBound2 < best)
                best = std::min(best, squaredDistanceToSegment(along(v[2 * i]), along(v[2 * i + 2])));
            if (std::max(d2[second][i], d2[s][i + 1]) * segmentBound2 < best)
                best = std::min(best, squaredDistanceToSegment(along(v[2 * i + 1]), along(v[2 * i + 2])));
        }
    }
    return best;
}
