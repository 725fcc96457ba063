#pragma once
// Closed triangle meshes whose geometry is known by hand, for the solid's checks: a box, a torus
// and a polygon swept round the y axis (with a height wave and a chosen angle per sample), each
// turned outward, with the ring's axis y as the program's solids have it. Test-only.

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "kit/ofConstants.h"
#include "kit/ofVec3f.h"
#include "ring/SolidGeometry.h"

struct TestSolid {
    std::vector<ofVec3f> vertices;
    std::vector<solid::Triangle> triangles;

    // Adds another solid's facets, as a second part of this one.
    void add(const TestSolid& other) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
        for (const solid::Triangle& t : other.triangles)
            triangles.push_back({t[0] + base, t[1] + base, t[2] + base});
    }
};

// The box [x0, x1] x [y0, y1] x [z0, z1], twelve facets.
inline TestSolid box(double x0, double y0, double z0, double x1, double y1, double z1) {
    TestSolid s;
    for (int k = 0; k < 8; ++k)
        s.vertices.emplace_back(static_cast<float>(k & 1 ? x1 : x0), static_cast<float>(k & 2 ? y1 : y0),
                                static_cast<float>(k & 4 ? z1 : z0));
    // Each face as a quad a b c d, counter-clockwise seen from outside.
    const int quads[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    for (const auto& q : quads) {
        s.triangles.push_back({std::uint32_t(q[0]), std::uint32_t(q[1]), std::uint32_t(q[2])});
        s.triangles.push_back({std::uint32_t(q[0]), std::uint32_t(q[2]), std::uint32_t(q[3])});
    }
    return s;
}

// A polygon section (x radial, y height, corners clockwise in the (x, y) plane, as the ring's
// sections run) swept round the y axis at `samples` samples: sample i at angle
// angleOf(i) (radians, from x towards z; the program's sweep turns the other way, which only
// mirrors the ring), its corners lifted by lift(i). Corner c of sample i is vertex corners * i + c.
inline TestSolid sweptPolygon(
    const std::vector<std::array<double, 2>>& section, int samples, const std::function<double(int)>& angleOf,
    const std::function<double(int)>& lift = [](int) { return 0.0; }) {
    TestSolid s;
    const int corners = static_cast<int>(section.size());
    for (int i = 0; i < samples; ++i) {
        const double a = angleOf(i);
        for (const auto& c : section)
            s.vertices.emplace_back(static_cast<float>(c[0] * std::cos(a)),
                                    static_cast<float>(c[1] + lift(i)),
                                    static_cast<float>(c[0] * std::sin(a)));
    }
    for (int i = 0; i < samples; ++i) {
        const int j = (i + 1) % samples;
        for (int c = 0; c < corners; ++c) {
            const int d = (c + 1) % corners;
            const auto v = [&](int sample, int corner) {
                return static_cast<std::uint32_t>(sample * corners + corner);
            };
            // Seen from outside, with the section clockwise and the angle growing from x to z.
            s.triangles.push_back({v(i, c), v(j, d), v(i, d)});
            s.triangles.push_back({v(i, c), v(j, c), v(j, d)});
        }
    }
    return s;
}

inline TestSolid sweptPolygon(const std::vector<std::array<double, 2>>& section, int samples) {
    return sweptPolygon(section, samples, [samples](int i) { return 2 * ofPi * i / samples; });
}

// A torus about the y axis: centre circle of radius major at height y, tube radius minor, as a
// swept regular polygon of tubeCorners corners.
inline TestSolid torus(double major, double minor, double y, int samples, int tubeCorners) {
    std::vector<std::array<double, 2>> section;
    for (int c = 0; c < tubeCorners; ++c) {
        const double a = -2 * ofPi * c / tubeCorners;  // clockwise
        section.push_back({major + minor * std::cos(a), y + minor * std::sin(a)});
    }
    return sweptPolygon(section, samples);
}

// The solid moved by (dx, dy, dz) and turned by a quarter turn about x first when asked, so a
// second torus can be linked through the first.
inline TestSolid moved(TestSolid s, double dx, double dy, double dz, bool quarterTurnAboutX = false) {
    for (ofVec3f& v : s.vertices) {
        if (quarterTurnAboutX) v = ofVec3f(v.x, -v.z, v.y);
        v = ofVec3f(static_cast<float>(v.x + dx), static_cast<float>(v.y + dy), static_cast<float>(v.z + dz));
    }
    return s;
}
