#pragma once
// A ring of triangular section, the sweep's kind of solid, for the picture and sheet tests: the
// section's corners (radial distance, height in mm) at each of `samples` angles 2 pi i / samples
// about the y axis, corner c of sample i vertex 3 i + c, triangles counter-clockwise from outside.

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kit/ofConstants.h"
#include "kit/ofVec3f.h"
#include "views/RingPicture.h"

struct TestRingMesh {
    std::vector<ofVec3f> vertices;
    std::vector<std::array<std::uint32_t, 3>> triangles;

    explicit TestRingMesh(int samples = 96, std::array<double, 3> radial = {8.5, 11.5, 9.0},
                          std::array<double, 3> height = {-2.0, 0.5, 2.5}) {
        for (int i = 0; i < samples; ++i) {
            double a = 2 * ofPi * i / samples;
            for (int c = 0; c < 3; ++c)
                vertices.emplace_back(float(radial[c] * std::cos(a)), float(height[c]), float(-radial[c] * std::sin(a)));
        }
        for (int i = 0; i < samples; ++i) {
            std::uint32_t j = std::uint32_t((i + 1) % samples);
            for (std::uint32_t c = 0; c < 3; ++c) {
                std::uint32_t d = (c + 1) % 3, a0 = i * 3 + c, a1 = i * 3 + d, b0 = j * 3 + c, b1 = j * 3 + d;
                triangles.push_back({a0, b0, b1});
                triangles.push_back({a0, b1, a1});
            }
        }
    }
    PictureMesh mesh() const { return {vertices.data(), vertices.size(), triangles.data(), triangles.size()}; }
};
