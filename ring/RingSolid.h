#pragma once
// The ring as one closed solid of any size: indexed vertices (millimetres, the ring's axis y)
// and triangles turned outward, with what produced them. The sweep makes it, and the measures,
// the finger sizes, the readout, the exporter and the pictures read it; it holds no GL, no panel.

#include <array>
#include <cstdint>
#include <vector>

#include "kit/ofVec3f.h"

class RingSolid {
public:
    using Triangle = std::array<std::uint32_t, 3>;

    // What an edge count of the triangles found; a closed, consistently turned solid has every
    // edge in exactly two triangles that run along it in opposite directions.
    struct Closedness {
        int edgeCount = 0;
        int openEdges = 0;            // edges in one triangle only
        int overSharedEdges = 0;      // edges in more than two triangles
        int sameDirectionEdges = 0;   // edges whose two triangles run along them the same way
        int degenerateTriangles = 0;  // triangles of zero area
        bool closed() const { return openEdges == 0 && overSharedEdges == 0 && sameDirectionEdges == 0; }
    };

    std::vector<ofVec3f> vertices;
    std::vector<Triangle> triangles;  // counter-clockwise seen from outside

    // What produced the swept part: vertex corners * i + c is corner c of the section at sample i,
    // for i below samples, at angle sampleAngles[i] (radians about the axis, as the sweep turns);
    // tolerance is the largest distance, in mm, that the sampling was chosen to keep the file
    // from the designed surface (0 when it was not chosen for one, as for the screen's ring).
    // deviation is the largest distance found between the file and that surface.
    int samples = 0;
    int corners = 0;
    double tolerance = 0;
    double deviation = 0;
    std::vector<float> sampleAngles;

    // Whether the triangles are exactly those that join the sections sample after sample, in the
    // order the sweep joins them (SweptSolid::joinSections): every strip between neighbouring
    // corners, closed round the ring.
    bool joinedSections() const;
    // Unit normal of triangle t from its corners, (0, 0, 0) for a triangle of zero area.
    ofVec3f facetNormal(std::size_t t) const;
    // By the divergence theorem over the triangles, in double; positive when they face outward.
    double signedVolume() const;
    Closedness checkClosedness() const;
};
