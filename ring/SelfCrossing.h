#pragma once
// Whether a closed triangle mesh passes through itself: two facets that cross, wherever they
// are, including neighbours that share a corner or fold flat onto each other along an edge. A
// solid that crosses itself is no solid (its volume and inside are undefined), though slicers
// and mesh checkers accept it. Millimetres, the axis y; reads the mesh only, no GL.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "kit/ofVec3f.h"
#include "ring/SolidGeometry.h"

class RingSolid;

class SelfCrossing {
public:
    struct Crossing {
        std::uint32_t first = 0, second = 0;  // the two facets
        solid::Point point;                   // a point of both, millimetres
        double angle = 0;                     // of point round the ring, degrees (solid::angleRoundRing)
    };

    // The first crossing found, or none. Only facets filed in one cell of a grid in the ring's
    // own coordinates (CylinderGrid) are tried against each other. Vertices in the same place
    // count as one, whatever their index.
    static std::optional<Crossing> find(const std::vector<ofVec3f>& vertices,
                                        const std::vector<solid::Triangle>& triangles);
    // The same answer for a solid, found sooner where it is a swept band (its facets joining the
    // sections sample after sample, RingSolid::joinedSections) that crosses nothing: then only
    // facets a few sections apart round the ring are tried.
    static std::optional<Crossing> find(const RingSolid& solid);

    // Whether two facets cross: they have points in common beyond the corners they share (a
    // corner is shared when it is the same point). Those sharing one corner cross if they overlap
    // anywhere beyond it, those sharing an edge only if they lie folded flat onto each other, a
    // facet given twice crosses its copy, and so does one laid on another in the same plane. "Beyond" is by
    // more than tolerance (millimetres; the search takes 1e-7 of the mesh's size, above the float rounding of
    // its coordinates), so facets that merely touch do not cross. Two facets within a thousandth of a radian
    // of one plane that overlap seen across it count as crossing: they are then within microns of each other,
    // a fold no maker could tell from a crossing. Facets of no area cross nothing.
    static bool cross(const std::array<solid::Point, 3>& a, const std::array<solid::Point, 3>& b,
                      double tolerance);
};
