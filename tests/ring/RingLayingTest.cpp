// How the files lie: hand-worked solids of a triangle swept at 128 samples, whose sections at the
// first layer's cut are annuli between regular 128-gons (area 64 sin(2 pi / 128) (R^2 - r^2) for
// circumradii R and r), laid on whichever face gives the larger first layer.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ring/RingLaying.h"
#include "ring/SweptSolid.h"

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int samples = 128;

RingSolid swept(const float x[3], const float y[3]) {
    SweepInput in;
    in.shapeMode = 0;
    in.ringRadius = 30;
    in.cornerCount = 3;
    in.cornerX = x;
    in.cornerY = y;
    return SweptSolid::sweep(in, samples);
}

// The area between two regular 128-gons of these circumradii.
double annulus(double outer, double inner) {
    return samples / 2.0 * std::sin(2 * pi / samples) * (outer * outer - inner * inner);
}

}  // namespace

TEST(RingLaying, TheFlatterFaceGoesOnTheBed) {
    const double cut = RingLaying::firstLayerCut;
    struct Case {
        const char* name;
        float x[3], y[3];
        bool upsideDown;
        float lift;  // the turned solid's lowest height
        double bedArea, otherBedArea, bedWidth;
    };
    // Radius 30 and a right triangle of legs 10: one face is the flat annulus from 30 to 40, cut
    // 0.175 mm up from 30 to 39.825 by the slope; the other end is the sharp edge at radius 30,
    // cut from 30 to 30.175. An isosceles section has a sharp edge at both ends: the same either
    // way, so it stays on its lower face.
    const Case cases[] = {
        {"flat below", {0, 0, 10}, {0, 10, 0}, false, 0, annulus(40 - cut, 30), annulus(30 + cut, 30), 10 - cut},
        {"flat above", {0, 10, 0}, {10, 10, 0}, true, -10, annulus(40 - cut, 30), annulus(30 + cut, 30), 10 - cut},
        {"edge both ways", {0, 0, 10}, {0, 10, 5}, false, 0, annulus(30 + 2 * cut, 30), annulus(30 + 2 * cut, 30),
         2 * cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RingSolid solid = swept(c.x, c.y);
        ASSERT_GT(solid.signedVolume(), 0.0);
        const RingLaying::Laying laying = RingLaying::choose(solid);
        EXPECT_EQ(laying.upsideDown, c.upsideDown);
        EXPECT_FLOAT_EQ(laying.lift, c.lift);
        EXPECT_NEAR(laying.bedArea, c.bedArea, 1e-3);
        EXPECT_NEAR(laying.otherBedArea, c.otherBedArea, 1e-3);
        // Rays at every half degree meet the 128-gons' corners every 2.8125 degrees (0, 45, 90, ...).
        EXPECT_NEAR(laying.bedWidth, c.bedWidth, 1e-4);

        const RingSolid laid = RingLaying::laid(solid, laying);
        ASSERT_EQ(laid.vertices.size(), solid.vertices.size());
        EXPECT_EQ(laid.triangles, solid.triangles);
        // Turned, not mirrored: the same volume, still facing outward; on z = 0, 10 mm high,
        // the axis along z through the origin.
        EXPECT_NEAR(laid.signedVolume(), solid.signedVolume(), 1e-6 * solid.signedVolume());
        EXPECT_TRUE(laid.checkClosedness().closed());
        float lowest = 1e9f, highest = -1e9f;
        double nearest = 1e9, farthest = 0;
        for (std::size_t v = 0; v < laid.vertices.size(); ++v) {
            const ofVec3f& p = laid.vertices[v];
            const ofVec3f& d = solid.vertices[v];
            lowest = std::min(lowest, p.z);
            highest = std::max(highest, p.z);
            nearest = std::min(nearest, std::hypot(double(p.x), double(p.y)));
            farthest = std::max(farthest, std::hypot(double(p.x), double(p.y)));
            EXPECT_FLOAT_EQ(std::hypot(p.x, p.y), std::hypot(d.x, d.z));
        }
        EXPECT_EQ(lowest, 0.0f);
        EXPECT_FLOAT_EQ(highest, 10.0f);
        EXPECT_NEAR(nearest, 30, 1e-5);
        EXPECT_NEAR(farthest, 40, 1e-5);
        // What the bed holds is measured on the laid solid as choose measured it.
        EXPECT_NEAR(RingLaying::sectionArea(laid, cut), laying.bedArea, 1e-6 * laying.bedArea);
    }
}

TEST(RingLaying, TheSectionsAreaCountsTheBoreAsAHole) {
    // Halfway up the flat-below ring: between 30 and 35.
    const float x[3] = {0, 0, 10}, y[3] = {0, 10, 0};
    const RingSolid laid = RingLaying::laid(swept(x, y));
    EXPECT_NEAR(RingLaying::sectionArea(laid, 5), annulus(35, 30), 1e-3);
    EXPECT_NEAR(RingLaying::widestRun(laid, 5), 5, 1e-4);
    // Above and below the solid there is nothing.
    EXPECT_EQ(RingLaying::sectionArea(laid, 10.5), 0.0);
    EXPECT_EQ(RingLaying::sectionArea(laid, -0.5), 0.0);
}

TEST(RingLaying, TheLineSaysTheFaceAndBothAreas) {
    RingLaying::Laying laying;
    laying.upsideDown = true;
    laying.bedArea = 41.24;
    laying.otherBedArea = 12.3;
    laying.bedWidth = 0.654;
    EXPECT_EQ(RingLaying::line(laying),
              "laid: axis along z, on its upper face: 41.2 mm^2 in the first layer, up to 0.65 mm wide; 12.3 mm^2 on "
              "the lower");
}
