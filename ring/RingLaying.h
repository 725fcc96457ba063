#pragma once
// How the ring lies in its file: as a maker prints it, the axis along z through the origin and
// the band resting on z = 0, on whichever of its two faces gives the larger first layer. The
// design holds the ring with its axis y (the views, the measures and the pictures read it so);
// only the files are laid. Plain arithmetic on the solid, no GL.

#include <string>

#include "ring/RingSolid.h"

class RingLaying {
public:
    // Where a slicer cuts the first layer: half of PrusaSlicer's default first layer of 0.35 mm
    // (`prusa-slicer --help-fff`, --first-layer-height). What the solid holds at this height above
    // its lowest point is what the printer lays down first.
    static constexpr double firstLayerCut = 0.175;  // mm

    struct Laying {
        // false: on its lower face (the design's +y up, which the file's +z is); true: turned
        // over about x, on its upper face.
        bool upsideDown = false;
        // The area of the solid's section firstLayerCut above the bed, mm^2, the way chosen and
        // the other.
        double bedArea = 0;
        double otherBedArea = 0;
        // The widest that section is across the band (widestRun), the way chosen and the other.
        double bedWidth = 0;
        double otherBedWidth = 0;
        // The lowest height of the turned solid, which laying takes away so that it rests on
        // z = 0, mm.
        float lift = 0;
    };

    // The way up with the larger section at the first layer's cut; on its lower face when both
    // are the same within a millionth of a square millimetre.
    static Laying choose(const RingSolid& solid);
    // The solid turned and lowered as laying says: (x, y, z) to (x, -z, y - lift) on its lower
    // face, (x, z, -y - lift) on its upper face. Both are turns, so the triangles stay
    // counter-clockwise seen from outside; the sweep's record (samples, angles) is kept.
    static RingSolid laid(const RingSolid& solid, const Laying& laying);
    // choose, then laid.
    static RingSolid laid(const RingSolid& solid);
    // The area of the section of a closed, outward-turned solid by the plane z = height, mm^2,
    // from the triangles that cross it: each gives a segment along the section's outline, turned
    // so that the solid is on its left seen from above, and the outline's area is the sum of the
    // segments' shoelace terms (holes, such as the bore, count negatively).
    static double sectionArea(const RingSolid& solid, double height);
    // The longest run inside that section along rays from the axis, at 720 angles round it: how
    // wide the first layer is across the band where it is widest, mm.
    static double widestRun(const RingSolid& solid, double height);
    // The line --info gives: "laid: axis along z, on its lower face: 41.2 mm^2 in the first
    // layer, up to 0.65 mm wide; 12.3 mm^2 on the upper".
    static std::string line(const Laying& laying);
};
