#pragma once
// A plain band for tests and tools: a section of a bore profile and a rectangle's outer corners
// swept round the axis y at evenly spaced samples, welded and turned outward, laid out as the
// sweep lays out its solids (corner c of sample i is vertex corners * i + c), with the
// description of its bore that an inscription is cut into. Also a binary STL writer for it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/ofVec3f.h"
#include "ring/InscriptionCut.h"

struct TestBand {
    std::vector<ofVec3f> vertices;
    std::vector<std::array<std::uint32_t, 3>> triangles;
    SweptBore bore;

    // A bore of radius innerRadius over height (mm, y from 0 up), domed toward the axis by dome
    // at its middle (0: a cylinder), its profile in boreCorners corners; the outside a cylinder
    // of radius outerRadius.
    static TestBand make(double innerRadius, double outerRadius, double height, double dome, int samples,
                         int boreCorners);

    double signedVolume() const;
    // Edges in other than two triangles, or twice in one direction: 0 for a closed, consistently
    // turned surface.
    int faultyEdges() const;
    bool writeStl(const std::string& path) const;
};
