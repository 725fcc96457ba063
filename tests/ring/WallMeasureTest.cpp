// The thinnest wall in three dimensions on solids worked out by hand: boxes, a torus, straight
// bands of rectangular and triangular section, and a band tilted by a wave, whose wall across
// the band is thinner than the section through the axis says.

#include <gtest/gtest.h>

#include <cmath>

#include "ring/WallMeasure.h"
#include "tests/ring/TestSolids.h"

namespace {

TEST(WallMeasure, SolidsWorkedByHand) {
    const int n = 720;
    const double halfStep = std::cos(ofPi / n);  // a facet's middle lies this much inside its corners' circle
    struct Case {
        const char* what;
        TestSolid solid;
        double wall, tolerance;
    } cases[] = {
        {"a box 1 x 2 x 3", box(0, 0, 0, 1, 2, 3), 1, 1e-6},
        {"a box 5 x 0.7 x 3 off the axis", box(10, -1, 2, 15, -0.3, 5), 0.7, 1e-6},
        // Across the tube of 32 sides, flat to flat: twice its apothem.
        {"a torus, tube radius 1.5", torus(10, 1.5, 0, 256, 32), 3 * std::cos(ofPi / 32), 2e-3},
        {"a band 1.2 thick and 5 high", sweptPolygon({{8, -2.5}, {8, 2.5}, {9.2, 2.5}, {9.2, -2.5}}, n),
         1.2 * halfStep, 1e-4},
        {"a band 6 thick and 0.9 high", sweptPolygon({{8, -0.45}, {8, 0.45}, {14, 0.45}, {14, -0.45}}, n),
         0.9, 1e-4},
        // Altitudes 3 (from the inner side to the outer corner), 3.58 and 3.07.
        {"a band of triangular section", sweptPolygon({{8, -2}, {8, 2}, {11, 0.5}}, n), 3 * halfStep, 1e-4},
        // Corners (8,-2), (8,1), (13,3): sides 3, 5.39 and 7.07, twice the area 15; the least
        // altitude, to the longest side, is 15 / 7.07 = 2.121 (the angle at (8,1) is obtuse).
        {"a band of obtuse triangular section", sweptPolygon({{8, -2}, {8, 1}, {13, 3}}, n),
         15 / std::sqrt(50.0) * halfStep, 2e-3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WallMeasure::Wall wall = WallMeasure::thinnest(c.solid.vertices, c.solid.triangles);
        ASSERT_TRUE(wall.found);
        EXPECT_NEAR(wall.thickness, c.wall, c.tolerance);
        EXPECT_NEAR(solid::length(wall.to - wall.from), wall.thickness, 1e-9);
    }
}

TEST(WallMeasure, ABandTiltedByAWaveIsThinnerAcrossThanAlongTheAxis) {
    // A band of rectangular section, 1 mm out from the axis (11 to 12) and 0.6 high, lifted by
    // 2 cos(6 a) round the ring. Its top and bottom then slope by 12 / r at distance r where the
    // wave is steepest (6 a = 90 degrees, and every 30 degrees on), and the band is
    // 0.6 / sqrt(1 + (12 / r)^2) thick across there: 0.405 at the inside, 0.424 at the outside.
    // The deepest ray behind a facet of the top runs at its outer end: 0.424. The section
    // through the axis says 0.6.
    const int n = 2400;
    const TestSolid band = sweptPolygon(
        {{11, -0.3}, {11, 0.3}, {12, 0.3}, {12, -0.3}}, n, [n](int i) { return 2 * ofPi * i / n; },
        [n](int i) { return 2 * std::cos(6 * 2 * ofPi * i / n); });
    const WallMeasure::Wall wall = WallMeasure::thinnest(band.vertices, band.triangles);
    ASSERT_TRUE(wall.found);
    EXPECT_NEAR(wall.thickness, 0.6 / std::sqrt(2.0), 3e-3);
    EXPECT_NEAR(std::fmod(wall.angle, 30.0), 15, 1.0);
}

TEST(WallMeasure, OnlyFacetsBelowTheSourceVerticesCastRays) {
    // The first box (vertices 0 to 7) is 2 thick at its thinnest, the second 0.3.
    TestSolid two = box(10, 0, 0, 12, 3, 4);
    two.add(box(20, 0, 0, 20.3, 3, 4));
    EXPECT_NEAR(WallMeasure::thinnest(two.vertices, two.triangles).thickness, 0.3, 1e-6);
    EXPECT_NEAR(WallMeasure::thinnest(two.vertices, two.triangles, 8).thickness, 2, 1e-6);
}

TEST(WallMeasure, AnEmptyMeshHasNoWall) { EXPECT_FALSE(WallMeasure::thinnest({}, {}).found); }

}  // namespace
