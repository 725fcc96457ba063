// The triangle of three bodies without a window: winding and scaling on the positions of
// 1 January 2000 and on triangles worked by hand. Runs without a display.

#include <gtest/gtest.h>

#include "design/PlanetTriangle.h"
#include "ephemeris/Planet.h"

namespace {

struct WindingCase {
    const char* name;
    int bodies[3];
    double doubleArea;  // twice the signed area of the unscaled triangle, astronomical units^2
    int order[3];
};

class PlanetTriangleOnNewYear2000 : public testing::Test {
protected:
    void SetUp() override { Planet().getCoordinates(2000, 1, 1, 0, 0, positions); }
    double positions[10][3] = {};
};

TEST_F(PlanetTriangleOnNewYear2000, WindsTheCornersClockwiseFromTheFirstBody) {
    const WindingCase cases[] = {
        {"Mercury, Venus, Earth already clockwise", {1, 2, 3}, -0.804536, {1, 2, 3}},
        {"Mercury, Earth, Venus turned round", {1, 3, 2}, 0.804536, {1, 2, 3}},
        {"Sun, Earth, Jupiter", {0, 3, 5}, -4.371539, {0, 3, 5}},
        {"Sun twice: no area, (b0, b2, b1)", {0, 0, 3}, 0, {0, 3, 0}},
        {"one body three times", {2, 2, 2}, 0, {2, 2, 2}},
    };
    const PlanetTriangle triangle(positions);
    for (const WindingCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(triangle.doubleSignedArea(c.bodies), c.doubleArea, 2e-6);
        int order[3] = {-1, -1, -1};
        triangle.windingOrder(c.bodies, order);
        for (int k = 0; k < 3; k++) EXPECT_EQ(order[k], c.order[k]) << "entry " << k;
    }
}

TEST_F(PlanetTriangleOnNewYear2000, DefaultBodiesAtScaleTenGiveTheRingsCorners) {
    const int bodies[3] = {1, 2, 3};
    int order[3];
    float x[3], y[3];
    PlanetTriangle(positions).build(bodies, 10, order, x, y);
    const float expected[3][2] = {{4.42135f, -1.46210f}, {0.13804f, -7.18861f}, {-9.70721f, -1.56803f}};
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(x[k], expected[k][0], 5e-5) << "corner " << k;
        EXPECT_NEAR(y[k], expected[k][1], 5e-5) << "corner " << k;
    }
}

// Corners by hand: a right triangle with legs along x and y, in both windings.
TEST(PlanetTriangle, RightTriangleByHand) {
    double positions[10][3] = {};
    positions[4][0] = 2;  // (2, 0)
    positions[5][1] = 1;  // (0, 1)
    const PlanetTriangle triangle(positions);
    const int counterClockwise[3] = {0, 4, 5};  // (0,0), (2,0), (0,1): area +1
    EXPECT_EQ(triangle.doubleSignedArea(counterClockwise), 2.0f);
    int order[3];
    triangle.windingOrder(counterClockwise, order);
    EXPECT_EQ(order[0], 0);
    EXPECT_EQ(order[1], 5);
    EXPECT_EQ(order[2], 4);
    const int clockwise[3] = {4, 0, 5};
    EXPECT_EQ(triangle.doubleSignedArea(clockwise), -2.0f);
    triangle.windingOrder(clockwise, order);
    EXPECT_EQ(order[1], 0);
    EXPECT_EQ(order[2], 5);

    float x[3], y[3];
    triangle.scaledCorners(order, 2.5f, x, y);  // (5, 0), (0, 0), (0, 2.5)
    EXPECT_EQ(x[0], 5.0f);
    EXPECT_EQ(y[0], 0.0f);
    EXPECT_EQ(x[1], 0.0f);
    EXPECT_EQ(y[2], 2.5f);
}

// The product is formed in double from the float scale and rounded once; rounding the position to
// float first and multiplying in float gives 0.113239698 for this one, a unit in the last place off.
TEST(PlanetTriangle, ScalesInDoubleAndRoundsOnce) {
    double positions[10][3] = {};
    positions[1][0] = 0.5661984475;
    positions[1][1] = -0.5661984475;
    // 0.5661984475 * 0.20000000298023224 (the float nearest 0.2) = 0.11323969118740...
    const float want = 0.113239691f;
    ASSERT_NE(static_cast<float>(positions[1][0]) * 0.2f, want) << "the case must tell the roundings apart";
    const int order[3] = {1, 1, 1};
    float x[3], y[3];
    PlanetTriangle(positions).scaledCorners(order, 0.2f, x, y);
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(x[k], want) << "corner " << k;
        EXPECT_EQ(y[k], -want) << "corner " << k;
    }
}

}  // namespace
