// The readout's three lines for rings worked by hand, each obstacle in its order, and the
// length that fits the panel. Runs without a display.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ring/RingReadout.h"
#include "tests/ring/ScreenSolid.h"

namespace {

struct ReadoutCase {
    const char* name;
    int mode;
    float radius, cycle, width;
    std::vector<float> x, y;
    const char* lines[3];
};

// 1 January 2000, Mercury, Venus, Earth at scale 10 (clockwise), radius 30: inner edge at
// 30 - 9.70721 on the chords, 2 x 20.29279 x cos(pi / 128) = 40.576 mm; band 7.18861 - 1.46210
// high, 4.42135 + 9.70721 thick; the wall 80.4536 mm^2 (twice the area) over the longest side
// 14.1290; the volume by Pappus over the 128-gon, 128 sin(2 pi / 128) x 28.28406 x 40.2268 =
// 7146 mm^3, 74.3 g of silver. At radius 18.3: inner 2 x 8.59279 x cos(pi / 128) = 17.183 mm,
// circumference 53.98, 0.6765 in (US 6.83); 4190 mm^3, 43.6 g.
const float triangleX[3] = {4.42135f, 0.13804f, -9.70721f};
const float triangleY[3] = {-1.46210f, -7.18861f, -1.56803f};

const ReadoutCase cases[] = {
    {"default ring, a bangle",
     0,
     30,
     1,
     1,
     {triangleX[0], triangleX[1], triangleX[2]},
     {triangleY[0], triangleY[1], triangleY[2]},
     {"inner 40.6 mm  bangle", "band 5.7 x 14.1 mm  wall 5.69 mm", "ready to print, ~74.3 g silver"}},
    {"default triangle at a finger size",
     0,
     18.3f,
     1,
     1,
     {triangleX[0], triangleX[1], triangleX[2]},
     {triangleY[0], triangleY[1], triangleY[2]},
     {"inner 17.2 mm  ISO 54  US 6.75", "band 5.7 x 14.1 mm  wall 5.69 mm",
      "ready to print, ~43.6 g silver"}},
    // The same body twice is the worst: it outranks the axis, which the band also touches here.
    {"two equal bodies across the axis",
     0,
     5,
     1,
     1,
     {-6, -6, 2},
     {0, 0, 3},
     {"inner 0.0 mm  ISO 0  US -", "band 3.0 x 8.0 mm  wall 0.00 mm", "no triangle: two bodies the same"}},
    {"corners in a row",
     0,
     20,
     1,
     1,
     {0, 1, 2},
     {0, 1, 2},
     {"inner 40.0 mm  bangle", "band 2.0 x 2.0 mm  wall 0.00 mm", "no triangle: bodies in a line"}},
    // Axis before wall: the wall, 0.5 x 6 / 6.0208, is too thin as well.
    {"thin band across the axis",
     0,
     3,
     1,
     1,
     {-6, -6, 0},
     {0, 0.5f, 0},
     {"inner 0.0 mm  ISO 0  US -", "band 0.5 x 6.0 mm  wall 0.50 mm", "band touches/crosses the axis"}},
    {"thin wall",
     0,
     9,
     1,
     1,
     {0, 0, 6},
     {0, 0.5f, 0},
     {"inner 18.0 mm  ISO 57  US 7.75", "band 0.5 x 6.0 mm  wall 0.50 mm", "wall under 0.8 mm: too thin"}},
};

TEST(RingReadout, LinesOfRingsWorkedByHand) {
    RingReadout readout;
    for (const ReadoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        readout.update(screenSolid(c.mode, c.radius, c.x.data(), c.y.data(), c.cycle, c.width));
        for (int k = 0; k < 3; ++k) EXPECT_EQ(readout.line(k), c.lines[k]) << "line " << k;
    }
}

// Neptune, Uranus and Saturn at scale 20 make a ring of metres: the lines still fit.
TEST(RingReadout, LinesFitThePanelForTheLargestRings) {
    const float x[3] = {598.0f, -380.0f, 150.0f}, y[3] = {-10.0f, 260.0f, -190.0f};
    RingReadout readout;
    for (int mode = 0; mode <= 4; ++mode) {
        for (float radius : {0.0f, 50.0f}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " radius " << radius);
            readout.update(screenSolid(mode, radius, x, y, 16, 30));
            for (int k = 0; k < 3; ++k)
                EXPECT_LE(readout.line(k).size(), RingReadout::lineLength) << readout.line(k);
        }
    }
}

}  // namespace
