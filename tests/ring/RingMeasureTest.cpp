// The ring's measures on swept solids at the screen's 128 samples: triangles worked by hand in each case that matters (the
// facets' chords, the axis, a collapsed section, the scale mode's half-size section, the sun
// mode's lobes). Runs without a display.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/ofConstants.h"
#include "ring/RingMeasure.h"
#include "tests/ring/ScreenSolid.h"

namespace {

const double midChord = std::cos(ofPi / 128);  // a chord between neighbouring samples, at its middle

struct MeasureCase {
    const char* name;
    int mode;
    float radius, cycle, width;
    std::vector<float> x, y;  // the section's corners, clockwise
    double innerDiameter, bandHeight, radialThickness, thinnestWall;
    bool noTriangle, throughAxis, wallTooThin;
};

// The distance from the axis to the chord between a point at r0 and one at r1, pi / 64 further
// round, when the foot of the perpendicular lies between them: r0 r1 sin(d) / |p1 - p0|.
double chordDistance(double r0, double r1) {
    const double d = ofPi / 64;
    return r0 * r1 * std::sin(d) / std::sqrt(r0 * r0 + r1 * r1 - 2 * r0 * r1 * std::cos(d));
}

const MeasureCase cases[] = {
    // Legs 3 and 4 along x and y: band 4 high and 3 thick, the wall the altitude onto the
    // hypotenuse, 3 * 4 / 5. The inner edge x = 0 lies at 20 at every sample, so the inner
    // cylinder touches the chords between them, at 20 cos(pi / 128).
    {"right triangle", 0, 20, 1, 1, {0, 0, 3}, {0, 4, 0}, 40 * midChord, 4, 3, 2.4, false, false, false},
    // The vertices alone would say 17.0 (ISO 53.4); the chords make it 16.99 (ISO 53.4 - 0.02).
    {"inner edge on the chords",
     0,
     8.5f,
     1,
     1,
     {0, 0, 2},
     {0, 2, 0},
     17 * midChord,
     2,
     2,
     std::sqrt(2.0),
     false,
     false,
     false},
    // Wave all lifts the whole section by W cos(2 theta): the band's height grows by 2 W, the
    // sizes stay.
    {"wave all", 1, 20, 2, 1.5f, {0, 0, 3}, {0, 4, 0}, 40 * midChord, 4 + 3, 3, 2.4, false, false, false},
    // Sun, C = 2, W = 1: the inner edge at 20 + cos(2 theta) is deepest, 19, at sample 32, and
    // its neighbours lie 1 - cos(pi / 32) further out, close enough for the chords to come nearer
    // than 19.
    {"sun lobes",
     3,
     20,
     2,
     1,
     {0, 0, 3},
     {0, 4, 0},
     2 * chordDistance(19, 19 + (1 - std::cos(ofPi / 32))),
     4,
     3 + 2,
     2.4,
     false,
     false,
     false},
    // Deeper lobes (C = 4, W = 2): the neighbours of the deepest sample, 18, lie
    // 2 (1 - cos(pi / 16)) = 0.038 further out, beyond 18 / cos(pi / 64): the vertex decides.
    {"sun, deep lobes", 3, 20, 4, 2, {0, 0, 3}, {0, 4, 0}, 36, 4, 3 + 4, 2.4, false, false, false},
    // Scale: 1 + 0.5 sin(theta), half size at sample 32 (the thinnest wall, 1.2), one and a half
    // at sample 96 (the band 6 high, 4.5 thick). Corner (0, 0) stays on the centre circle.
    {"scale at half size",
     4,
     20,
     1,
     0,
     {0, 0, 3},
     {0, 4, 0},
     40 * midChord,
     6,
     4.5,
     1.2,
     false,
     false,
     false},
    {"scale: too thin at half size",
     4,
     20,
     1,
     0,
     {0, 0, 1.5f},
     {0, 2, 0},
     40 * midChord,
     3,
     2.25,
     0.6,
     false,
     false,
     true},
    // Twist, C = 1: the section turns about its origin by theta. Corner (0, 4) sweeps radial
    // distances 20 - 4 sin(theta) and heights 4 cos(theta): innermost, 16, at sample 96, its
    // neighbours 4 (1 - cos(pi / 64)) further out; the band spans -4 to 4 and 16 to 24.
    {"twist",
     2,
     20,
     1,
     0,
     {0, 0, 3},
     {0, 4, 0},
     2 * chordDistance(16, 16 + 4 * (1 - std::cos(ofPi / 64))),
     8,
     8,
     2.4,
     false,
     false,
     false},
    // Corner (-3, 0) at R = 1 lies 2 across the axis: the strip from it to (0, 2) passes
    // through the axis. The section's longest side is its base, 5, under a height of 2.
    {"band through the axis", 0, 1, 1, 1, {-3, 0, 2}, {0, 2, 0}, 0, 2, 5, 2, false, true, false},
    // Corner (-3, 0) at R = 3 lies on the axis.
    {"band touching the axis", 0, 3, 1, 1, {-3, 0, 2}, {0, 2, 0}, 0, 2, 5, 2, false, true, false},
    // The same body twice: corners 0 and 1 coincide and the section is a line.
    {"two equal bodies", 0, 20, 1, 1, {1, 1, 4}, {1, 1, 0}, 2 * 21 * midChord, 1, 3, 0, true, false, true},
    {"corners in a row", 0, 20, 1, 1, {0, 1, 2}, {0, 1, 2}, 40 * midChord, 2, 2, 0, true, false, true},
    {"thin wall",
     0,
     20,
     1,
     1,
     {0, 0, 6},
     {0, 0.5f, 0},
     40 * midChord,
     0.5,
     6,
     3 / std::sqrt(36.25),
     false,
     false,
     true},
};

TEST(RingMeasure, TrianglesWorkedByHand) {
    RingMeasure measure;
    for (const MeasureCase& c : cases) {
        SCOPED_TRACE(c.name);
        measure.measure(screenSolid(c.mode, c.radius, c.x.data(), c.y.data(), c.cycle, c.width));
        EXPECT_NEAR(measure.innerDiameter(), c.innerDiameter, 2e-5);
        EXPECT_NEAR(measure.bandHeight(), c.bandHeight, 2e-5);
        EXPECT_NEAR(measure.radialThickness(), c.radialThickness, 2e-5);
        EXPECT_NEAR(measure.thinnestWall(), c.thinnestWall, 2e-5);
        EXPECT_EQ(measure.noTriangle(), c.noTriangle);
        EXPECT_EQ(measure.throughAxis(), c.throughAxis);
        EXPECT_EQ(measure.wallTooThin(), c.wallTooThin);
        EXPECT_EQ(measure.printable(), !c.noTriangle && !c.throughAxis && !c.wallTooThin);
    }
}

// The facets, not the vertices, decide: the vertices of the inner edge lie at 17, the cylinder
// that fits is 17 cos(pi / 128) in diameter, 0.0049 mm less.
TEST(RingMeasure, FacetMinimumLiesBelowTheVertexMinimum) {
    float x[3] = {0, 0, 2}, y[3] = {0, 2, 0};
    const RingSolid solid = screenSolid(0, 8.5f, x, y, 1, 1);
    double vertexMinimum = 1e9;
    for (const ofVec3f& v : solid.vertices) vertexMinimum = std::min(vertexMinimum, std::hypot(double(v.x), v.z));
    RingMeasure measure;
    measure.measure(solid);
    EXPECT_NEAR(2 * vertexMinimum, 17.0, 1e-5);
    EXPECT_NEAR(17.0 - measure.innerDiameter(), 17.0 * (1 - midChord), 2e-5);
}

TEST(RingMeasure, RadialDistanceKeepsItsSignAcrossTheAxis) {
    float x[3] = {-3, 0, 2}, y[3] = {0, 2, 0};
    RingMeasure measure;
    measure.measure(screenSolid(0, 1, x, y, 1, 1));
    for (int i : {0, 1, 32, 64, 100, 127}) {
        SCOPED_TRACE(testing::Message() << "sample " << i);
        EXPECT_NEAR(measure.radialDistance(3 * i + 0), -2, 1e-5);
        EXPECT_NEAR(measure.radialDistance(3 * i + 1), 1, 1e-5);
        EXPECT_NEAR(measure.radialDistance(3 * i + 2), 3, 1e-5);
    }
}

// A lobe of the sun mode that pushes the section across the axis at a few samples only: the
// band comes within a hair of the axis between two samples, not at a vertex.
TEST(RingMeasure, SunLobeAcrossTheAxisAtSomeSamples) {
    float x[3] = {0, 0, 3}, y[3] = {0, 4, 0};
    RingMeasure measure;
    // The inner edge at 5 + 6 cos(theta): -1 at theta = pi.
    measure.measure(screenSolid(3, 5, x, y, 1, 6));
    EXPECT_TRUE(measure.throughAxis());
    EXPECT_NEAR(measure.radialDistance(3 * 64), -1, 1e-5);
    EXPECT_LT(measure.innerDiameter(), 0.1);
}

// An outside check on the facets: every edge of every triangle walked in small steps, in every
// shape mode, at the screen's sampling and at a file's; the measure must agree to the walk's step.
TEST(RingMeasure, InnerDiameterAgreesWithAWalkAlongEveryEdge) {
    const float x[3] = {4.42135f, 0.13804f, -9.70721f}, y[3] = {-1.46210f, -7.18861f, -1.56803f};
    const struct {
        int mode;
        float cycle, width;
    } shapes[] = {{0, 3, 3}, {1, 3, 3}, {2, 3, 3}, {3, 3, 3}, {3, 2, 0.5f}, {4, 3, 3}, {2, 16, 0}};
    RingMeasure measure;
    for (const auto& shape : shapes) {
        for (int samples : {128, 700}) {
        SCOPED_TRACE(testing::Message() << "mode " << shape.mode << " C " << shape.cycle << " W " << shape.width
                                        << ", " << samples << " samples");
        SweepInput in;
        in.shapeMode = shape.mode;
        in.ringRadius = 20;
        in.waveCycle = shape.cycle;
        in.waveWidth = shape.width;
        in.cornerCount = 3;
        in.cornerX = x;
        in.cornerY = y;
        const RingSolid solid = SweptSolid::sweep(in, samples);
        measure.measure(solid);
        double walked = 1e9;
        const int steps = samples == 128 ? 400 : 80;
        for (const RingSolid::Triangle& tri : solid.triangles) {
            for (int e = 0; e < 3; ++e) {
                const ofVec3f& p = solid.vertices[tri[e]];
                const ofVec3f& q = solid.vertices[tri[(e + 1) % 3]];
                for (int k = 0; k <= steps; ++k) {
                    const double t = double(k) / steps;
                    // In double: a float difference of the ends bends an edge along a ray off it.
                    const double dx = double(q.x) - p.x, dz = double(q.z) - p.z;
                    walked = std::min(walked, std::hypot(p.x + t * dx, p.z + t * dz));
                }
            }
        }
        // A step along a 1 mm chord is 2.5 um; the distance is flat at its minimum, so the walk
        // lands within a few nanometres of it.
        EXPECT_LE(measure.innerDiameter(), 2 * walked + 1e-9);
        EXPECT_NEAR(measure.innerDiameter(), 2 * walked, 1e-6);
        }
    }
}

}  // namespace
