#pragma once
// Double-precision points and the few operations the solid's checks share (the self-crossing
// search, the wall measure), and the angle round the ring by which they say where a fault is.
// Millimetres, the ring's axis y, as the solid's vertices are; plain arithmetic, no GL.

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kit/ofConstants.h"
#include "kit/ofVec3f.h"

namespace solid {

using Triangle = std::array<std::uint32_t, 3>;

struct Point {
    double x = 0, y = 0, z = 0;
};

inline Point point(const ofVec3f& v) { return {v.x, v.y, v.z}; }
inline Point operator+(const Point& a, const Point& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Point operator-(const Point& a, const Point& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Point operator*(const Point& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Point cross(const Point& a, const Point& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(const Point& a) { return std::sqrt(dot(a, a)); }

// The angle round the ring of a point, in degrees from 0 to 360, counted the way the sweep
// turns: the sweep places sample i of n at the angle -2 pi i / n about y (from x towards z), so
// sample i is at 360 i / n degrees here, as the user reads the ring sample by sample.
inline double angleRoundRing(const Point& p) {
    double degrees = -std::atan2(p.z, p.x) * ofRadToDeg;
    if (degrees < 0) degrees += 360;
    if (degrees >= 360) degrees -= 360;
    return degrees;
}

}  // namespace solid
