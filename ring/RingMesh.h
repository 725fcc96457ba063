#pragma once
// The ring as one closed solid: the three strips welded into shared vertices (128 samples x 3
// corners) and 768 triangles turned outward, with the solid's signed volume in mm^3. Owns copies
// of the positions it was built from; reads the strips only, never the ring object, GL or panel.

#include <array>
#include <cstdint>

#include "kit/ofVec3f.h"

class RingMesh {
public:
    static constexpr int sampleCount = 128;  // distinct samples: the strips' sample 128 is sample 0
    static constexpr int cornerCount = 3;
    static constexpr int weldedVertexCount = sampleCount * cornerCount;
    static constexpr int triangleCount = 2 * sampleCount * cornerCount;
    // Vertices in each strip: two corners at 129 samples.
    static constexpr int stripVertexCount = 2 * (sampleCount + 1);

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

    RingMesh();

    // strips[s] holds strip s's 258 vertices: corner s at even indices, corner s + 1 (mod 3) at
    // odd ones, sample i at 2i and 2i + 1. Corner c of sample i becomes vertex 3i + c.
    void build(const ofVec3f* const* strips);

    const std::array<ofVec3f, weldedVertexCount>& vertices() const { return vertices_; }
    // Counter-clockwise seen from outside the solid when the section's corners run clockwise,
    // as the ring's winding puts them.
    static const std::array<Triangle, triangleCount>& triangles();

    // Unit normal of triangle t from its corners, (0, 0, 0) for a triangle of zero area.
    ofVec3f facetNormal(int t) const;
    // By the divergence theorem over the triangles, in double; positive when they face outward.
    double signedVolume() const;
    Closedness checkClosedness() const;

private:
    std::array<ofVec3f, weldedVertexCount> vertices_;
};
