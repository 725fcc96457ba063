#include "ring/RingMeasure.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <limits>

#include "ring/RingSweep.h"

namespace {

static_assert(RingMeasure::kSampleCount == RingSweep::kSampleCount, "one sample table for both");

struct SampleTable {
    std::array<double, RingMeasure::kSampleCount> cosTheta, sinTheta;
    SampleTable() {
        for (int i = 0; i < RingMeasure::kSampleCount; ++i) {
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
const double kSegmentBound2 = [] {
    const double c = std::cos(3.14159265358979323846 / 60.0);
    return c * c;
}();

}  // namespace

double RingMeasure::sampleCos(int sample) { return samples().cosTheta[sample]; }
double RingMeasure::sampleSin(int sample) { return samples().sinTheta[sample]; }

void RingMeasure::measure(const ofVec3f* const* strips) {
    const SampleTable& table = samples();
    double minY = std::numeric_limits<double>::infinity(), maxY = -minY;
    double minRho = minY, maxRho = maxY;
    throughAxis_ = false;
    for (int c = 0; c < 3; ++c) {
        const ofVec3f* v = strips[c];
        for (int i = 0; i < kSampleCount; ++i) {
            const ofVec3f& p = v[2 * i];
            // The vertex is (rho cos, h, rho sin): its dot with the sample's direction gives rho
            // back with its sign, which x^2 + z^2 would lose.
            const double rho = p.x * table.cosTheta[i] + p.z * table.sinTheta[i];
            rho_[c][i] = rho;
            minRho = std::min(minRho, rho);
            maxRho = std::max(maxRho, rho);
            minY = std::min(minY, static_cast<double>(p.y));
            maxY = std::max(maxY, static_cast<double>(p.y));
        }
    }
    throughAxis_ = minRho <= 0.0;
    bandHeight_ = maxY - minY;
    radialThickness_ = maxRho - minRho;

    double thinnest = std::numeric_limits<double>::infinity();
    for (int i = 0; i < kSampleCount; ++i) {
        const double r0 = rho_[0][i], r1 = rho_[1][i], r2 = rho_[2][i];
        const double h0 = strips[0][2 * i].y, h1 = strips[1][2 * i].y, h2 = strips[2][2 * i].y;
        const double twiceArea = std::fabs((r1 - r0) * (h2 - h0) - (r2 - r0) * (h1 - h0));
        const double side2 = std::max({(r1 - r0) * (r1 - r0) + (h1 - h0) * (h1 - h0),
                                       (r2 - r1) * (r2 - r1) + (h2 - h1) * (h2 - h1),
                                       (r0 - r2) * (r0 - r2) + (h0 - h2) * (h0 - h2)});
        const double altitude = side2 > 0.0 ? twiceArea / std::sqrt(side2) : 0.0;
        thinnest = std::min(thinnest, altitude);
    }
    thinnestWall_ = thinnest;
    innerDiameter_ = 2.0 * std::sqrt(smallestAxisDistance(strips));
}

// Squared. Strip s's triangles are (a_i, b_i, a_i+1) and (b_i, a_i+1, b_i+1), a its first
// corner (even vertices) and b its second (odd).
double RingMeasure::smallestAxisDistance(const ofVec3f* const* strips) const {
    double best = std::numeric_limits<double>::infinity();
    if (throughAxis_) {
        // The band reaches the axis or crosses it: the axis may pass through a face, so every
        // triangle is looked at whole.
        for (int s = 0; s < 3; ++s) {
            const ofVec3f* v = strips[s];
            for (int j = 0; j + 2 < 2 * kSampleCount; ++j) {
                const Point a = along(v[j]), b = along(v[j + 1]), c = along(v[j + 2]);
                if (containsAxis(a, b, c)) return 0.0;
                best = std::min({best, squaredDistanceToSegment(a, b), squaredDistanceToSegment(b, c),
                                 squaredDistanceToSegment(c, a)});
            }
        }
        return best;
    }

    // Every corner on the near side of the axis: no face can hold the axis and each radial edge
    // comes nearest at its nearer end, so the vertices and the edges between samples decide.
    double d2[3][kSampleCount];
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < kSampleCount; ++i) {
            d2[c][i] = squaredLength(along(strips[c][2 * i]));
            best = std::min(best, d2[c][i]);
        }
    }
    for (int s = 0; s < 3; ++s) {
        const int second = (s + 1) % 3;
        const ofVec3f* v = strips[s];
        for (int i = 0; i + 1 < kSampleCount; ++i) {
            assert(v[2 * i + 1] == strips[second][2 * i] && "neighbouring strips share their corners");
            // The chord of corner s, and the diagonal from corner `second` to the next sample of s.
            if (std::max(d2[s][i], d2[s][i + 1]) * kSegmentBound2 < best)
                best = std::min(best, squaredDistanceToSegment(along(v[2 * i]), along(v[2 * i + 2])));
            if (std::max(d2[second][i], d2[s][i + 1]) * kSegmentBound2 < best)
                best = std::min(best, squaredDistanceToSegment(along(v[2 * i + 1]), along(v[2 * i + 2])));
        }
    }
    return best;
}
