// Finger sizes from an inner diameter against the size systems' own definitions, weights, and
// the radius that fits a size: solved for every ISO size in every shape mode, then swept and
// measured again. Runs without a display.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kit/ofConstants.h"
#include "ring/RingMeasure.h"
#include "ring/RingSize.h"
#include "tests/ring/ScreenSolid.h"

namespace {

struct SizeCase {
    double innerDiameter;  // mm
    int iso;
    double us;
    int japanese, swiss;
};

TEST(RingSize, SizeSystemsFromTheInnerDiameter) {
    const SizeCase cases[] = {
        // US 7 is 0.458 + 7 x 0.032 = 0.682 in = 17.3228 mm; its circumference 54.42 mm; Japan
        // 3 x 17.3228 - 38 = 13.97.
        {17.3228, 54, 7, 14, 14},
        // ISO 50 = 15.915 mm = 0.62658 in: US (0.62658 - 0.458) / 0.032 = 5.27, a quarter: 5.25;
        // Japan 9.75; Swiss 10.
        {50 / ofPi, 50, 5.25, 10, 10},
        // Japan 1 is 13 mm: circumference 40.84, 0.5118 in, US 1.69 -> 1.75.
        {13.0, 41, 1.75, 1, 1},
        // US 0: 0.458 in = 11.6332 mm, circumference 36.55 (ISO 37), Japan -3.1.
        {11.6332, 37, 0, -3, -3},
        // 22 mm: 69.12 mm round, 0.86614 in, US 12.75; Japan 28.
        {22.0, 69, 12.75, 28, 29},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.innerDiameter << " mm");
        EXPECT_EQ(RingSize::iso(c.innerDiameter), c.iso);
        EXPECT_EQ(RingSize::us(c.innerDiameter), c.us);
        EXPECT_EQ(RingSize::japanese(c.innerDiameter), c.japanese);
        EXPECT_EQ(RingSize::swiss(c.innerDiameter), c.swiss);
    }
    EXPECT_NEAR(RingSize::innerDiameterOfIso(54), 17.18873, 1e-5);
    EXPECT_NEAR(RingSize::innerDiameterOfUs(7), 17.3228, 1e-9);
    EXPECT_FALSE(RingSize::bangle(25.0));
    EXPECT_TRUE(RingSize::bangle(25.1));
}

TEST(RingSize, TextsOfSizes) {
    EXPECT_EQ(RingSize::usText(7), "7");
    EXPECT_EQ(RingSize::usText(6.75), "6.75");
    EXPECT_EQ(RingSize::usText(10.5), "10.5");
    EXPECT_EQ(RingSize::usText(-0.25), "-");
    // ISO 54: 17.189 mm, 0.67672 in, US 6.835 -> 6.75; ISO 76: 24.192 mm, 0.95243 in, US 15.45 -> 15.5.
    EXPECT_EQ(RingSize::isoItem(54), "ISO 54  US 6.75");
    EXPECT_EQ(RingSize::isoItem(41), "ISO 41  US 1.75");
    EXPECT_EQ(RingSize::isoItem(76), "ISO 76  US 15.5");
}

// The triangle of 1 January 2000 (Mercury, Venus, Earth at scale 10), wound clockwise.
const float triangleX[3] = {4.42135f, 0.13804f, -9.70721f};
const float triangleY[3] = {-1.46210f, -7.18861f, -1.56803f};

struct ShapeCase {
    const char* name;
    int mode;
    float cycle, width;
};

const ShapeCase shapes[] = {
    {"normal", 0, 3, 3},
    {"wave all", 1, 3, 3},
    {"twist", 2, 3, 3},
    {"sun", 3, 3, 3},
    {"sun, wide lobes", 3, 5, 4},
    {"scale", 4, 3, 3},
    {"twist, 16 turns", 2, 16, 0},
};

TEST(RingSize, FitToEverySizeInEveryModeReadsBackThatSize) {
    RingMeasure measure;
    for (const ShapeCase& shape : shapes) {
        for (int iso = RingSize::smallestIso; iso <= RingSize::largestIso; ++iso) {
            SCOPED_TRACE(testing::Message() << shape.name << ", ISO " << iso);
            const double wanted = RingSize::innerDiameterOfIso(iso);
            const float radius = static_cast<float>(RingSize::radiusForInnerDiameter(
                screenSolid(shape.mode, 30, triangleX, triangleY, shape.cycle, shape.width), 30, wanted));
            ASSERT_GT(radius, 0);
            ASSERT_LT(radius, 50);
            measure.measure(screenSolid(shape.mode, radius, triangleX, triangleY, shape.cycle, shape.width));
            EXPECT_EQ(RingSize::iso(measure.innerDiameter()), iso);
            EXPECT_NEAR(measure.innerDiameter(), wanted, 2e-5);
        }
    }
}

// In mode 0 the inner edge is the corner of least x, at R + x at every sample, and the cylinder
// touches its chords: R = d / (2 cos(pi / 128)) - x.
TEST(RingSize, RadiusForASizeInTheNormalModeIsTheChordsClosedForm) {
    const RingSolid solid = screenSolid(0, 12, triangleX, triangleY, 1, 1);
    for (int iso : {41, 54, 76}) {
        SCOPED_TRACE(testing::Message() << "ISO " << iso);
        const double d = iso / ofPi;
        EXPECT_NEAR(RingSize::radiusForInnerDiameter(solid, 12, d),
                    d / (2 * std::cos(ofPi / 128)) + 9.70721, 2e-5);
    }
}

// The solve reads the shape off the solid at whatever radius they were swept with, also one
// that puts the band across the axis; and a size far beyond the slider's reach comes out so.
TEST(RingSize, RadiusForASizeFromARingThroughTheAxis) {
    // Corner 2 at 2 - 9.7: across the axis.
    const double d = RingSize::innerDiameterOfIso(60);
    EXPECT_NEAR(RingSize::radiusForInnerDiameter(screenSolid(0, 2, triangleX, triangleY, 1, 1), 2, d),
                d / (2 * std::cos(ofPi / 128)) + 9.70721, 2e-5);
    const float far[3] = {-60, -60, -50}, farY[3] = {0, 2, 0};
    EXPECT_GT(RingSize::radiusForInnerDiameter(screenSolid(0, 30, far, farY, 1, 1), 30, d), 50);
}

// A swept solid's edges are solved once each, the other way round left out as it gives the same
// radius; the same triangles in another order (which that shortcut does not take, each edge then
// solved both ways round) give the same radius to the bit, in every mode.
TEST(RingSize, EachEdgeSolvedOnceGivesWhatBothWaysGive) {
    for (const ShapeCase& shape : shapes) {
        for (int samples : {128, 1000}) {
            SCOPED_TRACE(testing::Message() << shape.name << ", " << samples << " samples");
            const RingSolid swept = screenSolid(shape.mode, 30, triangleX, triangleY, shape.cycle, shape.width, samples);
            ASSERT_TRUE(swept.joinedSections());
            RingSolid reordered = swept;
            std::reverse(reordered.triangles.begin(), reordered.triangles.end());
            ASSERT_FALSE(reordered.joinedSections());
            for (int iso : {41, 54, 76}) {
                const double d = RingSize::innerDiameterOfIso(iso);
                const double once = RingSize::radiusForInnerDiameter(swept, 30, d);
                const double bothWays = RingSize::radiusForInnerDiameter(reordered, 30, d);
                EXPECT_EQ(std::memcmp(&once, &bothWays, sizeof once), 0) << "ISO " << iso << ": " << once << " against " << bothWays;
            }
        }
    }
}

}  // namespace
