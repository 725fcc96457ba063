#pragma once
// Cuts a laid-out inscription into the bore of a swept ring solid: the bore's quads under the
// letters are replaced by the bore with the letters as holes, the letters' walls to the depth
// and their floors, all joined to the solid's other vertices so that it stays one closed,
// outward part. The bore must be a surface of revolution about the axis y (the "flat" or
// "comfort" bore); every triangle made stays within the tolerance of it or of its floor.
// Millimetres; works on the solid's arrays only.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/ofVec3f.h"
#include "ring/InscriptionLayout.h"

// The bore as the sweep made it: corner c of the section at sample i is vertex corners * i + c,
// the sample at sweep angle sampleAngles[i] (radians; a point at radius r lies at
// (r cos a, y, r sin a)); boreCorners are the section's corners on the bore from its lowest up,
// joined sample to sample by quads of two triangles. radius, when given, is the designed
// surface (its distance from the axis at height y), which the letters then follow between the
// corners; without it, or where the corners leave it, they follow the corners' profile.
struct SweptBore {
    int samples = 0;
    int corners = 0;
    std::vector<float> sampleAngles;
    std::vector<int> boreCorners;
    std::function<double(double)> radius;
};

struct InscriptionPlacement {
    // Degrees about the axis by the right-hand rule about +y, 0 at +z: the side that faces the
    // viewer of "Ring:front". The letters are centred there and on the bore's middle height, and
    // read the right way round from the axis, looking out at them with +y up.
    double angle = 0;
    double depth = 0.3;        // mm, into the metal, square to the bore
    double tolerance = 0.005;  // mm

    static constexpr double shallowestDepth = 0.1;  // mm
    static constexpr double deepestDepth = 0.5;     // mm
};

class InscriptionCut {
public:
    using Triangle = std::array<std::uint32_t, 3>;

    // The bore kept above and below the letters' ink, and beyond the ends of the line: the
    // space the line's two ends keep between them is one letter height.
    static constexpr double edgeMargin = 0.2;  // mm

    // What the cut found and made.
    struct Figures {
        double area = 0;             // mm^2 of ink
        double referenceRadius = 0;  // mm: the bore's radius at the letters' middle height
        double boreHeight = 0;       // mm: the bore's least height under the letters
        int trianglesRemoved = 0, trianglesAdded = 0, verticesAdded = 0;
        // The letters' edges where the walls meet the bore, one closed loop per outline (outers
        // and holes), through the same points as the walls' top edges: what a view draws of
        // the letters.
        std::vector<std::vector<ofVec3f>> outlines;
    };

    // Whether layout fits a bore of boreHeight (mm, the least under the letters) and
    // circumference (mm, at the letters' middle height); "" when it does, else why, with the
    // most that fits ("fits 23 characters at 1.6 mm", "fits letters up to 2.1 mm high").
    static std::string fitProblem(const InscriptionLayout& layout, double boreHeight, double circumference);

    // The bore's height (mm) at the sample nearest angle (degrees, as InscriptionPlacement's).
    static double boreHeightAt(const std::vector<ofVec3f>& vertices, const SweptBore& bore, double angle);

    // Cuts layout into the bore of the solid (vertices, triangles). False with why, the solid
    // untouched, when the letters do not fit the bore or the bore is not the surface described.
    static bool cut(std::vector<ofVec3f>& vertices, std::vector<Triangle>& triangles, const SweptBore& bore,
                    const InscriptionLayout& layout, const InscriptionPlacement& placement, std::string& why,
                    Figures* figures = nullptr);
};
