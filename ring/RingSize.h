#pragma once
// Finger sizes of a ring, and the radius that fits a size. Sizes from the inner diameter in
// millimetres (ISO 8653: inner circumference; US and Canada; Japan; Switzerland). Pure
// arithmetic on the numbers and the solid handed in; weights are Metals'.

#include <string>

#include "ring/RingSolid.h"

class RingSize {
public:
    static constexpr int smallestIso = 41;
    static constexpr int largestIso = 76;
    // Above this inner diameter no finger fits: the ring is a bangle.
    static constexpr double bangleInnerDiameter = 25.0;  // mm

    static int iso(double innerDiameter);       // inner circumference in mm, to the whole size
    static double us(double innerDiameter);     // 0.458 + 0.032 x size inches, to a quarter size
    static int japanese(double innerDiameter);  // (n + 38) / 3 mm, to the whole size
    static int swiss(double innerDiameter);     // ISO - 40
    static bool bangle(double innerDiameter) { return innerDiameter > bangleInnerDiameter; }
    static double innerDiameterOfIso(int iso);   // mm
    static double innerDiameterOfUs(double us);  // mm

    // A US size as the readout writes it: "7", "7.25", "7.5", "7.75"; "-" below size 0.
    static std::string usText(double us);
    // The list item of ISO size n: "ISO 54  US 7".
    static std::string isoItem(int iso);

    // The radius ("radius(mm):") that gives the ring innerDiameter, for the solid that the
    // sweep made at ringRadius. In every shape mode the sweep places a corner at the radial
    // distance ringRadius + f, f depending on the corner, the sample and the shape but not on
    // the radius; so f is read off the solid and the radius solved in closed form: the largest
    // of the radii at which each vertex, and each edge of its triangles, comes to
    // innerDiameter / 2 from the axis.
    static double radiusForInnerDiameter(const RingSolid& solid, float ringRadius, double innerDiameter);
};
