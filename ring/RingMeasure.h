#pragma once
// What a jeweller reads off the ring, measured on its swept solid (millimetres, y the axis):
// inner diameter with the facets, band height and radial thickness, the thinnest wall, and what
// stands in the way of making it. Reads the solid only.

#include <vector>

#include "ring/RingSolid.h"

class RingMeasure {
public:
    static constexpr double thinnestMetalWall = 0.8;  // mm: thinner walls neither cast nor print
    // A section whose altitude is below this is a line: two equal bodies or corners in a row. Far
    // below any wall that could be made, far above the float rounding of the corners.
    static constexpr double noTriangleAltitude = 1e-4;  // mm

    // Measures a swept solid: vertex corners * i + c is corner c of the section at sample i.
    void measure(const RingSolid& solid);

    // Diameter of the largest cylinder about the axis that fits inside the ring, facets
    // included: twice the least distance from the axis to any of its triangles.
    double innerDiameter() const { return innerDiameter_; }
    double bandHeight() const { return bandHeight_; }  // max y - min y
    // Max - min of the signed radial distance: the band's thickness also where it crosses the axis.
    double radialThickness() const { return radialThickness_; }
    // The least width of a section (its corners at one sample) over all samples: for a
    // triangle, its least altitude.
    double thinnestWall() const { return thinnestWall_; }

    bool noTriangle() const { return thinnestWall_ < noTriangleAltitude; }
    // Two corners of the section in one place (the same body chosen twice): a kind of noTriangle.
    bool equalCorners() const { return equalCorners_; }
    // Some corner lies at a radial distance <= 0 before the revolution: on the axis or across it.
    bool throughAxis() const { return throughAxis_; }
    bool wallTooThin() const { return thinnestWall_ < thinnestMetalWall; }
    // Nothing of the above: the ring can be made.
    bool printable() const { return !noTriangle() && !throughAxis() && !wallTooThin(); }

    // The signed radial distance of corner c at sample i, as the sweep placed it (its x and z
    // are that times the sample's cosine and sine): negative across the axis.
    // Vertex v of the solid is corner v % corners of sample v / corners.
    double radialDistance(std::size_t vertex) const { return rho_[vertex]; }
    // The same for every vertex of a swept solid, without the rest of the measure.
    static void radialDistances(const RingSolid& solid, std::vector<double>& rho);

private:
    double distanceThroughTheAxis(const RingSolid& solid) const;
    double nearestEdge(const RingSolid& solid, double nearest2) const;

    std::vector<double> rho_, height_;
    std::vector<double> axisDistance2_;  // x^2 + z^2
    double innerDiameter_ = 0, bandHeight_ = 0, radialThickness_ = 0, thinnestWall_ = 0;
    bool throughAxis_ = false, equalCorners_ = false;
};
