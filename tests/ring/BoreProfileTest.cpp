// The bore's section worked by hand (the corners a flat or comfort bore gives a triangle, the
// triangle's middle corner inside the shape, a dome cut short by a corner nearer the axis than
// its end), and the bored sweep: one closed, outward solid whose largest inner cylinder is the
// bore's, whose volume is the section's by Pappus, in every mode that keeps the section's turn.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/ofConstants.h"
#include "ring/BoreProfile.h"
#include "ring/BoredSweep.h"
#include "ring/RingMeasure.h"
#include "ring/SelfCrossing.h"
#include "ring/WallMeasure.h"

namespace {

using Kind = BoreProfile::Kind;

struct Section {
    std::vector<double> rho, h;
};

Section sectionOf(const double rho[3], const double h[3], const BoreProfile::Shape& shape,
                  double vertexRadius, int profile) {
    Section s;
    s.rho.resize(profile + 3);
    s.h.resize(profile + 3);
    BoreProfile::section(rho, h, BoreProfile::roles(rho, h), shape, vertexRadius, profile, {}, s.rho.data(),
                         s.h.data());
    return s;
}

// Clockwise and convex: every turn to the right or straight, (x radial, y height).
bool clockwiseConvex(const Section& s) {
    const std::size_t n = s.rho.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n, k = (i + 2) % n;
        const double cross =
            (s.rho[j] - s.rho[i]) * (s.h[k] - s.h[j]) - (s.h[j] - s.h[i]) * (s.rho[k] - s.rho[j]);
        if (cross > 1e-12) return false;
    }
    return true;
}

TEST(BoreProfile, FlatBoreSectionsWorkedByHand) {
    const double inset = BoreProfile::endInset;
    const BoreProfile::Shape flat = {Kind::flat, 9, 0};
    {
        SCOPED_TRACE("the middle corner outside: bore, top, middle, bottom");
        const double rho[3] = {10, 10, 13}, h[3] = {-2, 2, 0.5};
        const Section s = sectionOf(rho, h, flat, 9, 2);
        const double wantRho[5] = {9, 9, 10, 13, 10}, wantH[5] = {-2 + inset, 2 - inset, 2, 0.5, -2};
        for (int k = 0; k < 5; ++k) {
            EXPECT_DOUBLE_EQ(s.rho[k], wantRho[k]) << k;
            EXPECT_DOUBLE_EQ(s.h[k], wantH[k]) << k;
        }
        EXPECT_TRUE(clockwiseConvex(s));
    }
    {
        SCOPED_TRACE("the middle corner inside the shape: kept on the outer side at its height");
        const double rho[3] = {12, 10, 12}, h[3] = {-2, 0, 2};
        const Section s = sectionOf(rho, h, flat, 9.5, 2);
        const double wantRho[5] = {9.5, 9.5, 12, 12, 12}, wantH[5] = {-2 + inset, 2 - inset, 2, 0, -2};
        for (int k = 0; k < 5; ++k) {
            EXPECT_DOUBLE_EQ(s.rho[k], wantRho[k]) << k;
            EXPECT_DOUBLE_EQ(s.h[k], wantH[k]) << k;
        }
    }
    {
        SCOPED_TRACE("two corners at the top: the one nearer the axis is the top");
        const double rho[3] = {10, 13, 10}, h[3] = {-2, 2, 2};
        const BoreProfile::Roles r = BoreProfile::roles(rho, h);
        EXPECT_EQ(r.top, 2);
        EXPECT_EQ(r.middle, 1);
        EXPECT_EQ(r.bottom, 0);
        EXPECT_TRUE(clockwiseConvex(sectionOf(rho, h, flat, 9, 2)));
    }
}

TEST(BoreProfile, ComfortDomeIsAnArcWithItsCrownAtTheSize) {
    const double dome = 0.4, tolerance = 0.005, vertexRadius = 9;
    const BoreProfile::Shape comfort = {Kind::comfort, vertexRadius, dome};
    const double rho[3] = {10, 10, 13}, h[3] = {-2, 2, 0.5};
    const int profile = BoreProfile::profileCorners(comfort, 4, 4, tolerance);
    ASSERT_GE(profile, 3);
    const Section s = sectionOf(rho, h, comfort, vertexRadius, profile);
    EXPECT_TRUE(clockwiseConvex(s));
    // The arc over the bore's height c (4 less the two insets) with sagitta d: radius
    // (c^2 / 4 + d^2) / (2 d), centre on the band's middle height, d + radius out from the crown.
    const double chord = 4 - 2 * BoreProfile::endInset;
    const double arc = (chord * chord / 4 + dome * dome) / (2 * dome);
    for (int k = 0; k < profile; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(std::hypot(s.rho[k] - (vertexRadius + arc), s.h[k]), arc, 1e-9);
        EXPECT_NEAR(s.rho[k], BoreProfile::profileRadius(comfort, vertexRadius, -2, 2, s.h[k]), 1e-9);
        if (k + 1 < profile) {
            // The chord to the next corner strays from the arc by at most the tolerance.
            const double half = std::hypot(s.rho[k + 1] - s.rho[k], s.h[k + 1] - s.h[k]) / 2;
            EXPECT_LE(arc - std::sqrt(arc * arc - half * half), tolerance);
        }
    }
    EXPECT_NEAR(s.rho[0], vertexRadius + dome, 1e-9);
    EXPECT_NEAR(s.rho[profile - 1], vertexRadius + dome, 1e-9);
    // The crown: the least distance from the axis, at the middle height.
    double least = 1e9;
    for (int k = 0; k < profile; ++k) least = std::min(least, s.rho[k]);
    EXPECT_NEAR(least, vertexRadius, 1e-3);
}

TEST(BoreProfile, ADomeCutShortByACornerStaysConvex) {
    // The top corner at 9.1 from the axis, inside the dome's end (9.5): the shape runs straight
    // from the dome to it, and the dome's corners above are kept on that line.
    const BoreProfile::Shape comfort = {Kind::comfort, 9, 0.5};
    const double rho[3] = {11, 9.1, 13}, h[3] = {-2, 2, 0};
    const int profile = BoreProfile::profileCorners(comfort, 4, 4, 0.005);
    const Section s = sectionOf(rho, h, comfort, 9, profile);
    EXPECT_TRUE(clockwiseConvex(s));
    for (int k = 0; k < profile; ++k)
        EXPECT_LE(s.rho[k], BoreProfile::profileRadius(comfort, 9, -2, 2, s.h[k]) + 1e-12) << k;
    EXPECT_LT(s.rho[profile - 1], 9.5);
}

// The sweep's input for a section, in a shape mode.
SweepInput input(int mode, const float* x, const float* y) {
    SweepInput in;
    in.shapeMode = mode;
    in.ringRadius = 10;
    in.waveCycle = 3;
    in.waveWidth = 1;
    in.cornerCount = 3;
    in.cornerX = x;
    in.cornerY = y;
    return in;
}

TEST(BoredSweep, ClosedOutwardAndOfTheBoresSizeInEveryModeThatTakesOne) {
    // Corners (rho 10 + x): (12, -2), (10, 0), (12, 2), the middle one nearest the axis.
    const float x[3] = {2, 0, 2}, y[3] = {-2, 0, 2};
    const double tolerance = 0.005;
    for (int mode = 0; mode < 5; ++mode) {
        if (!BoredSweep::takesBore(mode)) {
            EXPECT_EQ(mode, 2) << "only twist turns the section";
            continue;
        }
        for (Kind kind : {Kind::flat, Kind::comfort}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << BoreProfile::panelName(kind));
            const SweepInput in = input(mode, x, y);
            RingMeasure drawn;
            drawn.measure(SweptSolid::sweepWithin(in, tolerance));
            const BoreProfile::Shape shape = {kind, drawn.innerDiameter() / 2, 0.3};
            SweptBore bore;
            const RingSolid solid = BoredSweep::sweepWithin(in, shape, tolerance, &bore);
            const RingSolid::Closedness closed = solid.checkClosedness();
            EXPECT_TRUE(closed.closed());
            EXPECT_EQ(closed.degenerateTriangles, 0);
            EXPECT_GT(solid.signedVolume(), 0);
            EXPECT_FALSE(SelfCrossing::find(solid.vertices, solid.triangles).has_value());
            RingMeasure bored;
            bored.measure(solid);
            EXPECT_NEAR(bored.innerDiameter(), drawn.innerDiameter(), 2e-4);
            // Flat: always a cylinder; comfort: a surface of revolution only where the band's
            // top and bottom keep their heights (normal, sun).
            const bool revolution = kind == Kind::flat || mode == 0 || mode == 3;
            EXPECT_EQ(bore.samples > 0, revolution);
            if (bore.samples > 0) {
                for (int i = 0; i < solid.samples; i += 7) {
                    for (int c : bore.boreCorners) {
                        const ofVec3f& v = solid.vertices[static_cast<std::size_t>(i) * solid.corners + c];
                        EXPECT_NEAR(std::hypot(v.x, v.z), bore.radius(v.y), 1e-4);
                    }
                }
            }
        }
    }
}

TEST(BoredSweep, ACornerOnTheBoreTakesThePlaceOfItsEnd) {
    // The top corner (10, 2) is the nearest the axis: the flat bore runs from its bottom end
    // straight up to that corner, four corners a section, with no side a micron wide between
    // the bore's end and the corner; the bore, its end and the corner, is of revolution in wave
    // all, which keeps the corners' distances from the axis.
    const float x[3] = {1, 0, 3}, y[3] = {-2, 2, 0};
    const SweepInput in = input(1, x, y);
    RingMeasure drawn;
    drawn.measure(SweptSolid::sweepWithin(in, 0.005));
    SweptBore bore;
    const RingSolid solid =
        BoredSweep::sweepWithin(in, {Kind::flat, drawn.innerDiameter() / 2, 0}, 0.005, &bore);
    EXPECT_EQ(solid.corners, 4);
    EXPECT_TRUE(solid.checkClosedness().closed());
    EXPECT_EQ(solid.checkClosedness().degenerateTriangles, 0);
    ASSERT_GT(bore.samples, 0);
    ASSERT_EQ(bore.boreCorners.size(), 2u);
    EXPECT_EQ(bore.boreCorners[1], 1) << "the top corner, after the bore's bottom end";
    const WallMeasure::Wall wall = WallMeasure::thinnest(solid.vertices, solid.triangles);
    EXPECT_GT(wall.thickness, 1.0);
}

TEST(BoredSweep, AFlatBoreFillsTheSectionToAPappusVolume) {
    // The middle corner (10, 0) is nearest the axis; the flat bore through it fills the section
    // to the rectangle 10..12 x -2..2, area 8 about its centroid at 11: 2 pi 11 * 8 = 552.92 mm^3
    // revolved, less the sampling's (sin(2 pi / n) / (2 pi / n)) and the two corner insets.
    const float x[3] = {2, 0, 2}, y[3] = {-2, 0, 2};
    const SweepInput in = input(0, x, y);
    RingMeasure drawn;
    const RingSolid asDrawn = SweptSolid::sweepWithin(in, 0.005);
    drawn.measure(asDrawn);
    const RingSolid solid =
        BoredSweep::sweepWithin(in, {Kind::flat, drawn.innerDiameter() / 2, 0}, 0.005, nullptr);
    const double n = solid.samples;
    const double expected = 2 * ofPi * 11 * 8 * std::sin(2 * ofPi / n) / (2 * ofPi / n);
    EXPECT_NEAR(solid.signedVolume(), expected, expected * 1e-3);
    // The triangle alone: area 4 about its centroid at 11.33.
    EXPECT_NEAR(asDrawn.signedVolume(), 2 * ofPi * (34.0 / 3) * 4, 2 * ofPi * (34.0 / 3) * 4 * 1e-3);
}

}  // namespace
