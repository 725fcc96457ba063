#pragma once
// What a jeweller reads off the ring, measured on the strips as they are drawn (RingSweep's
// layout, millimetres, y the axis): inner diameter with the facets, band height and radial
// thickness, the thinnest wall, and what stands in the way of making it. Reads the strips only.

#include "kit/ofVec3f.h"

class RingMeasure {
public:
    static constexpr int samplesPerStrip = 129;       // samples per strip, the last closing the turn
    static constexpr double thinnestMetalWall = 0.8;  // mm: thinner walls neither cast nor print
    // A section whose altitude is below this is a line: two equal bodies or corners in a row. Far
    // below any wall that could be made, far above the float rounding of the corners.
    static constexpr double noTriangleAltitude = 1e-4;  // mm

    // Measures strips[0..2], each 2 * samplesPerStrip vertices: corner s of sample i at strips[s][2i].
    void measure(const ofVec3f* const* strips);

    // Diameter of the largest cylinder about the axis that fits inside the ring, facets
    // included: twice the least distance from the axis to any triangle of the three strips.
    double innerDiameter() const { return innerDiameter_; }
    double bandHeight() const { return bandHeight_; }  // max y - min y
    // Max - min of the signed radial distance: the band's thickness also where it crosses the axis.
    double radialThickness() const { return radialThickness_; }
    // The least altitude of a section (the three corners at one sample), over all samples.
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
    double radialDistance(int corner, int sample) const { return rho_[corner][sample]; }

private:
    double distanceThroughTheAxis(const ofVec3f* const* strips) const;
    double nearestEdge(const ofVec3f* const* strips, double nearest2) const;

    double rho_[3][samplesPerStrip] = {};
    double height_[3][samplesPerStrip] = {};
    double axisDistance2_[3][samplesPerStrip] = {};  // x^2 + z^2
    double innerDiameter_ = 0, bandHeight_ = 0, radialThickness_ = 0, thinnestWall_ = 0;
    bool throughAxis_ = false, equalCorners_ = false;
};
