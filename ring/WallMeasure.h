#pragma once
// The thinnest wall of a closed, outward-turned triangle mesh, measured through the metal in
// three dimensions, and where it is. Millimetres, the ring's axis y; reads the mesh only, no GL.
//
// The wall behind a facet is how deep the metal goes straight behind it: the longest of the
// rays cast from points of the facet inward along its normal to the first facet they meet. The
// thinnest wall is the least of these over the facets. Why this measure: a ring's facets run
// across the band from one corner of its section to the next, and their normals lie across the
// band, so these rays cross the band where a caliper would, also where the band is tilted (a
// wave lifts the section round the ring, and its wall across the band is thinner than the
// section through the axis says). In a convex section the deepest ray from an edge reaches the
// opposite corner, its altitude, and the least altitude is the section's least width (a convex
// polygon's least width is taken with one side flush with an edge); a box gives its thinnest
// side, a torus its tube's diameter. The least distance from each point instead would go to
// nothing at every sharp corner of the section, which is no wall; so does the wall behind a
// facet too small to stand for a side (under 0.05 mm across), which casts no ray.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "kit/ofVec3f.h"
#include "ring/SolidGeometry.h"

class WallMeasure {
public:
    struct Wall {
        bool found = false;  // no facet cast a ray that met the mesh again (an open mesh)
        double thickness = 0;
        std::uint32_t facet = 0;  // the facet behind which the wall is thinnest
        solid::Point from, to;    // its deepest ray: on the facet, and where it meets the mesh
        double angle = 0;         // of the ray's middle round the ring, degrees (solid::angleRoundRing)
    };

    // Rays are cast from the facets whose corners are all below sourceVertices (all facets by
    // default), and meet any facet: so the facets of letters cut into a band can be left out as
    // sources, while the wall behind the band is still measured down to their floors.
    // A search whose abandon flag turns true stops soon after and finds no wall (a reader that
    // no longer wants it: the window's worker, overtaken by a newer design or closing).
    static Wall thinnest(const std::vector<ofVec3f>& vertices, const std::vector<solid::Triangle>& triangles,
                         std::uint32_t sourceVertices = std::numeric_limits<std::uint32_t>::max(),
                         const std::atomic<bool>* abandon = nullptr);
};
