#include "ring/RingLaying.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

// The design's y axis turned onto z; upside down, turned the other way about x.
ofVec3f turned(const ofVec3f& v, bool upsideDown) {
    return upsideDown ? ofVec3f(v.x, v.z, -v.y) : ofVec3f(v.x, -v.z, v.y);
}

double lowestZ(const std::vector<ofVec3f>& vertices) {
    double lowest = std::numeric_limits<double>::infinity();
    for (const ofVec3f& v : vertices) lowest = std::min(lowest, static_cast<double>(v.z));
    return lowest;
}

struct Segment {
    double from[2], to[2];  // the solid on the left, seen from above
};

// The section of the solid by the plane z = height as segments of its outline, each turned so
// that the solid is on its left seen from above.
std::vector<Segment> sectionAt(const std::vector<ofVec3f>& vertices, const std::vector<RingSolid::Triangle>& triangles,
                               double height) {
    std::vector<Segment> segments;
    for (const RingSolid::Triangle& t : triangles) {
        const ofVec3f* p[3] = {&vertices[t[0]], &vertices[t[1]], &vertices[t[2]]};
        // A corner on the plane counts as above it, so that every crossing triangle has exactly
        // two edges through the plane and neighbours agree on the points they share.
        bool above[3];
        int aboveCount = 0;
        for (int k = 0; k < 3; ++k) aboveCount += (above[k] = p[k]->z >= height) ? 1 : 0;
        if (aboveCount == 0 || aboveCount == 3) continue;
        double cut[2][2];
        int found = 0;
        for (int k = 0; k < 3 && found < 2; ++k) {
            const ofVec3f& a = *p[k];
            const ofVec3f& b = *p[(k + 1) % 3];
            if (above[k] == above[(k + 1) % 3]) continue;
            const double s = (height - a.z) / (static_cast<double>(b.z) - a.z);
            cut[found][0] = a.x + s * (static_cast<double>(b.x) - a.x);
            cut[found][1] = a.y + s * (static_cast<double>(b.y) - a.y);
            ++found;
        }
        // The outline runs along z x n (n the facet's outward normal, unnormalised).
        const double ux = static_cast<double>(p[1]->x) - p[0]->x, uy = static_cast<double>(p[1]->y) - p[0]->y,
                     uz = static_cast<double>(p[1]->z) - p[0]->z;
        const double vx = static_cast<double>(p[2]->x) - p[0]->x, vy = static_cast<double>(p[2]->y) - p[0]->y,
                     vz = static_cast<double>(p[2]->z) - p[0]->z;
        const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz;
        const double along = (cut[1][0] - cut[0][0]) * -ny + (cut[1][1] - cut[0][1]) * nx;
        const int from = along >= 0 ? 0 : 1, to = 1 - from;
        segments.push_back({{cut[from][0], cut[from][1]}, {cut[to][0], cut[to][1]}});
    }
    return segments;
}

double areaOf(const std::vector<Segment>& segments) {
    double twiceArea = 0;
    for (const Segment& s : segments) twiceArea += s.from[0] * s.to[1] - s.to[0] * s.from[1];
    return twiceArea / 2;
}

// The longest run inside the section along any of rayCount rays from the axis, equally spaced
// round it: where a ray crosses the outline it goes in or out, and the axis is outside (the
// bore), so the crossings sorted by distance pair into runs.
double widestRun(const std::vector<Segment>& segments) {
    constexpr int rayCount = 720;
    const double step = 2 * 3.14159265358979323846 / rayCount;
    // The rays' directions, worked out once.
    static const std::vector<std::array<double, 2>> rays = [step] {
        std::vector<std::array<double, 2>> out(rayCount);
        for (int k = 0; k < rayCount; ++k) out[k] = {std::cos(k * step), std::sin(k * step)};
        return out;
    }();
    std::vector<std::vector<double>> crossings(rayCount);
    for (const Segment& s : segments) {
        double a0 = std::atan2(s.from[1], s.from[0]) / step, a1 = std::atan2(s.to[1], s.to[0]) / step;
        if (a1 < a0) std::swap(a0, a1);
        // A segment spans the shorter way round between its ends.
        int first = static_cast<int>(std::ceil(a0)), last = static_cast<int>(std::floor(a1));
        if (a1 - a0 > rayCount / 2) first = static_cast<int>(std::ceil(a1)), last = static_cast<int>(std::floor(a0)) + rayCount;
        for (int k = first; k <= last; ++k) {
            const int ray = ((k % rayCount) + rayCount) % rayCount;
            const double ux = rays[ray][0], uy = rays[ray][1];
            const double dx = s.to[0] - s.from[0], dy = s.to[1] - s.from[1];
            const double across = ux * dy - uy * dx;
            if (across == 0) continue;
            const double t = -(ux * s.from[1] - uy * s.from[0]) / across;
            if (t < 0 || t >= 1) continue;
            const double distance = ux * (s.from[0] + t * dx) + uy * (s.from[1] + t * dy);
            if (distance > 0) crossings[ray].push_back(distance);
        }
    }
    double widest = 0;
    for (std::vector<double>& ray : crossings) {
        std::sort(ray.begin(), ray.end());
        for (std::size_t k = 0; k + 1 < ray.size(); k += 2) widest = std::max(widest, ray[k + 1] - ray[k]);
    }
    return widest;
}

}  // namespace

double RingLaying::sectionArea(const RingSolid& solid, double height) {
    return areaOf(sectionAt(solid.vertices, solid.triangles, height));
}

double RingLaying::widestRun(const RingSolid& solid, double height) {
    return ::widestRun(sectionAt(solid.vertices, solid.triangles, height));
}

RingLaying::Laying RingLaying::choose(const RingSolid& solid) {
    Laying laying;
    if (solid.vertices.empty()) return laying;
    double area[2], lowest[2], widest[2];
    std::vector<ofVec3f> turnedWay(solid.vertices.size());
    for (int way = 0; way < 2; ++way) {
        for (std::size_t v = 0; v < turnedWay.size(); ++v) turnedWay[v] = turned(solid.vertices[v], way == 1);
        lowest[way] = lowestZ(turnedWay);
        const std::vector<Segment> section = sectionAt(turnedWay, solid.triangles, lowest[way] + firstLayerCut);
        area[way] = areaOf(section);
        widest[way] = ::widestRun(section);
    }
    laying.upsideDown = area[1] > area[0] + 1e-6;
    const int way = laying.upsideDown ? 1 : 0;
    laying.bedArea = area[way];
    laying.bedWidth = widest[way];
    laying.otherBedWidth = widest[1 - way];
    laying.otherBedArea = area[1 - way];
    laying.lift = static_cast<float>(lowest[way]);
    return laying;
}

RingSolid RingLaying::laid(const RingSolid& solid, const Laying& laying) {
    RingSolid out = solid;
    for (ofVec3f& v : out.vertices) {
        v = turned(v, laying.upsideDown);
        v.z -= laying.lift;
    }
    return out;
}

RingSolid RingLaying::laid(const RingSolid& solid) { return laid(solid, choose(solid)); }

std::string RingLaying::line(const Laying& laying) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "laid: axis along z, on its %s face: %.1f mm^2 in the first layer, up to %.2f mm wide; %.1f mm^2 on "
                  "the %s",
                  laying.upsideDown ? "upper" : "lower", laying.bedArea, laying.bedWidth, laying.otherBedArea,
                  laying.upsideDown ? "lower" : "upper");
    return text;
}
