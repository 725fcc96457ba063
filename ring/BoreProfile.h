#pragma once
// The inside a ring is worn on: "as drawn" (the triangle's own side), "flat" (a cylinder of the
// ring's size over the band's height) or "comfort" (that cylinder domed toward the finger, the
// size at the dome's crown, as ISO 8653 takes the largest cylinder that fits). For one section of
// the ring, placed round the axis by the shape mode, it gives the smallest convex shape holding
// the triangle and the bore's profile, always with the same corners in the same order, so that
// the sections sweep into one closed solid. Plain arithmetic in millimetres; no GL.

#include <vector>

class BoreProfile {
public:
    enum class Kind { asDrawn, flat, comfort };
    static constexpr int kindCount = 3;
    // The names the panel lists and the command line takes, by kind.
    static const char* panelName(Kind kind);
    static const char* optionName(Kind kind);
    // The kind a design's stored number stands for: a number outside the kinds is the nearest one.
    static Kind kindOf(int number);

    static constexpr double smallestDome = 0.2, largestDome = 0.6, defaultDome = 0.3;  // mm

    // The bore's ends stand this far inside the band's top and bottom, so that a corner of the
    // triangle on the bore never meets the bore's end in one point (a facet of no area): far
    // below the file's tolerance, far above float rounding.
    static constexpr double endInset = 0.001;  // mm

    struct Shape {
        Kind kind = Kind::asDrawn;
        double radius = 0;  // mm from the axis to the crown: the largest cylinder inside
        double dome = 0;    // mm the crown stands out from the bore's ends (comfort)
    };

    // Corners on the bore's profile, from its bottom up: 2 for flat, for comfort as many as keep
    // the arc's chords within tolerance (mm) of it for band heights from lowest to highest (mm).
    static int profileCorners(const Shape& shape, double lowest, double highest, double tolerance);

    // Which corner of a triangle is its highest, middle and lowest (of two at one height, the
    // one nearer the axis is the top or the bottom). The shape modes that keep a section's turn
    // keep these, so the sweep takes them once from the section as drawn.
    struct Roles {
        int top = 0, middle = 1, bottom = 2;
    };
    static Roles roles(const double rho[3], const double h[3]);

    // One section: the triangle's corners (distance from the axis rho, height h; clockwise, as the
    // sweep takes them) and the bore at distance vertexRadius (its corners there; the sweep puts
    // them a little outside the shape's radius, so that its chords between samples touch it).
    // Writes sectionCorners(profile, ends) corners into outRho, outH, clockwise: the bore's
    // corners from the bottom up (less the ends left out), then the triangle's top corner, its middle one and
    // its bottom one (roles). A corner that the convex shape does not need (the triangle's middle corner on
    // its inner side, dome corners inside the shape) is kept on the shape's outline at its own height, where
    // it bends nothing. A triangle's top (or bottom) corner on the bore, or nearer to it than mergeGap at
    // every sample, takes the place of the bore's end there: a bore's end beside it would make a side a
    // micron wide.
    static constexpr double mergeGap = 0.05;  // mm
    struct Ends {
        bool top = false, bottom = false;  // the bore's end left out for the corner
    };
    static int sectionCorners(int profile, const Ends& ends);
    static void section(const double rho[3], const double h[3], const Roles& roles, const Shape& shape,
                        double vertexRadius, int profile, const Ends& ends, double* outRho, double* outH);

    // The comfort dome's distance from the axis at height h for a band from bottom to top
    // (heights in mm), crown at radius; flat: radius.
    static double profileRadius(const Shape& shape, double radius, double bottom, double top, double h);
};
