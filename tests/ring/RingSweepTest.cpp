// The ring's geometry without GL: storage, the sweep in every shape mode and the strip normals.
// Runs without a display.
// Expected positions are worked from the placement formulas at exact angles (-i*pi/64); sample
// 32, 64 and 96 fall on quarter turns, so most figures are plain sums.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kit/ofConstants.h"
#include "ring/RingSweep.h"
#include "ring/ShapeModes.h"

namespace {

const float positionTolerance = 1e-4f;  // millimetres; float rounding of angles and products

struct Vec {
    double x, y, z;
};

void expectNear(const ofVec3f& got, const Vec& want, double tolerance, const char* what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

std::unique_ptr<RingSweep> built(int mode, float radius, float offsetY, std::vector<float> x,
                                 std::vector<float> y, float cycle, float width) {
    auto ring = std::make_unique<RingSweep>();
    ring->rebuild(mode, radius, offsetY, x.data(), y.data(), cycle, width);
    return ring;
}

// ---------------------------------------------------------------------------------------------
// Construction

TEST(RingStorage, ConstructsThreeStripsOfZeros) {
    RingSweep ring;
    EXPECT_EQ(RingSweep::stripsPerRing, 3);
    EXPECT_EQ(RingSweep::stripVertexCount, 258);
    EXPECT_EQ(RingSweep::sampleAngleStep, 2.8125);
    for (int s = 0; s < RingSweep::stripsPerRing; ++s) {
        for (int k = 0; k < RingSweep::stripVertexCount; ++k) {
            EXPECT_EQ(ring.vertices[s][k], ofVec3f(0, 0, 0));
            EXPECT_EQ(ring.normals[s][k], ofVec3f(0, 0, 0));
        }
    }
}

TEST(RingStorage, RebuildKeepsItsStorageInPlace) {
    RingSweep ring;
    const ofVec3f* before[3] = {ring.vertices[0], ring.vertices[1], ring.vertices[2]};
    const ofFloatColor* colorsBefore = ring.colors[1];
    const ofVec3f* normalsBefore = ring.normals[2];
    float x[3] = {3, 0, 8}, y[3] = {4, 10, -6};
    ring.rebuild(0, 30, 5, x, y, 1, 1);
    ring.rebuild(4, 20, 0, x, y, 3, 2);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(ring.vertices[s], before[s]);
    EXPECT_EQ(ring.colors[1], colorsBefore);
    EXPECT_EQ(ring.normals[2], normalsBefore);
}

// ---------------------------------------------------------------------------------------------
// The sweep. Triangle (3,4), (0,10), (8,-6), R = 30, H = 5; strip 0 joins (3,4) and (0,10).

struct SweepCase {
    const char* name;
    int mode;
    float cycle;  // C
    float width;  // W
    int strip;
    int sample;
    Vec first, second;  // vertices 2i and 2i+1
};

// cos(pi/64) = 0.99879546, sin(pi/64) = 0.04906767: sample 1 turns towards negative z.
const SweepCase sweepCases[] = {
    // Mode 0 "normal": (x+R, y+H) revolved.
    {"normal", 0, 2, 1.5f, 0, 0, {33, 9, 0}, {30, 15, 0}},
    {"normal", 0, 2, 1.5f, 0, 1, {32.96025, 9, -1.619233}, {29.963864, 15, -1.47203}},
    {"normal", 0, 2, 1.5f, 0, 32, {0, 9, -33}, {0, 15, -30}},
    {"normal", 0, 2, 1.5f, 0, 64, {-33, 9, 0}, {-30, 15, 0}},
    {"normal", 0, 2, 1.5f, 0, 96, {0, 9, 33}, {0, 15, 30}},
    {"normal", 0, 2, 1.5f, 0, 128, {33, 9, 0}, {30, 15, 0}},
    // Strips 1 and 2 take corners (1,2) and (2,0).
    {"normal strip 1", 0, 2, 1.5f, 1, 0, {30, 15, 0}, {38, -1, 0}},
    {"normal strip 1", 0, 2, 1.5f, 1, 32, {0, 15, -30}, {0, -1, -38}},
    {"normal strip 2", 0, 2, 1.5f, 2, 0, {38, -1, 0}, {33, 9, 0}},
    {"normal strip 2", 0, 2, 1.5f, 2, 96, {0, -1, 38}, {0, 9, 33}},
    // Mode 1 "wave all": h + W cos(C theta); C = 2 gives +W, -W, +W, -W, +W at the quarters.
    {"wave all", 1, 2, 1.5f, 0, 0, {33, 10.5, 0}, {30, 16.5, 0}},
    {"wave all", 1, 2, 1.5f, 0, 1, {32.96025, 10.492777, -1.619233}, {29.963864, 16.492777, -1.47203}},
    {"wave all", 1, 2, 1.5f, 0, 32, {0, 7.5, -33}, {0, 13.5, -30}},
    {"wave all", 1, 2, 1.5f, 0, 64, {-33, 10.5, 0}, {-30, 16.5, 0}},
    {"wave all", 1, 2, 1.5f, 0, 96, {0, 7.5, 33}, {0, 13.5, 30}},
    {"wave all", 1, 2, 1.5f, 0, 128, {33, 10.5, 0}, {30, 16.5, 0}},
    // Mode 3 "sun": rho + W cos(C theta).
    {"sun", 3, 2, 1.5f, 0, 0, {34.5, 9, 0}, {31.5, 15, 0}},
    {"sun", 3, 2, 1.5f, 0, 1, {34.451229, 9, -1.69248}, {31.454843, 15, -1.545277}},
    {"sun", 3, 2, 1.5f, 0, 32, {0, 9, -31.5}, {0, 15, -28.5}},
    {"sun", 3, 2, 1.5f, 0, 64, {-34.5, 9, 0}, {-31.5, 15, 0}},
    {"sun", 3, 2, 1.5f, 0, 96, {0, 9, 31.5}, {0, 15, 28.5}},
    {"sun", 3, 2, 1.5f, 0, 128, {34.5, 9, 0}, {31.5, 15, 0}},
    // Mode 2 "twist", C = 1: the section turns by theta; at sample 64 by half a turn, so the
    // corner (0,10) sits at H - 10.
    {"twist", 2, 1, 1.5f, 0, 0, {33, 9, 0}, {30, 15, 0}},
    {"twist", 2, 1, 1.5f, 0, 1, {33.152675, 8.847979, -1.628686}, {30.453949, 14.987955, -1.496107}},
    {"twist", 2, 1, 1.5f, 0, 32, {0, 2, -34}, {0, 5, -40}},
    {"twist", 2, 1, 1.5f, 0, 64, {-27, 1, 0}, {-30, -5, 0}},
    {"twist", 2, 1, 1.5f, 0, 96, {0, 8, 26}, {0, 5, 20}},
    {"twist", 2, 1, 1.5f, 0, 128, {33, 9, 0}, {30, 15, 0}},
    {"twist strip 2", 2, 1, 1.5f, 2, 64, {-22, 11, 0}, {-27, 1, 0}},
    // Mode 4 "scale", C = 1: sizes 1, 0.5, 1, 1.5 at samples 0, 32, 64, 96.
    {"scale", 4, 1, 1.5f, 0, 0, {33, 9, 0}, {30, 15, 0}},
    {"scale", 4, 1, 1.5f, 0, 1, {32.886737, 8.901865, -1.615622}, {29.963864, 14.754662, -1.47203}},
    {"scale", 4, 1, 1.5f, 0, 32, {0, 7, -31.5}, {0, 10, -30}},
    {"scale", 4, 1, 1.5f, 0, 64, {-33, 9, 0}, {-30, 15, 0}},
    {"scale", 4, 1, 1.5f, 0, 96, {0, 11, 34.5}, {0, 20, 30}},
    {"scale", 4, 1, 1.5f, 0, 128, {33, 9, 0}, {30, 15, 0}},
    {"scale strip 2", 4, 1, 1.5f, 2, 96, {0, -4, 42}, {0, 11, 34.5}},
    // waveWidth 0: modes 1 and 3 are mode 0.
    {"wave all W0", 1, 2, 0, 0, 1, {32.96025, 9, -1.619233}, {29.963864, 15, -1.47203}},
    {"wave all W0", 1, 2, 0, 0, 32, {0, 9, -33}, {0, 15, -30}},
    {"sun W0", 3, 2, 0, 0, 1, {32.96025, 9, -1.619233}, {29.963864, 15, -1.47203}},
    {"sun W0", 3, 2, 0, 0, 96, {0, 9, 33}, {0, 15, 30}},
    // waveWidth has no effect in modes 2 and 4.
    {"twist W0", 2, 1, 0, 0, 1, {33.152675, 8.847979, -1.628686}, {30.453949, 14.987955, -1.496107}},
    {"twist W7", 2, 1, 7, 0, 32, {0, 2, -34}, {0, 5, -40}},
    {"scale W0", 4, 1, 0, 0, 1, {32.886737, 8.901865, -1.615622}, {29.963864, 14.754662, -1.47203}},
    {"scale W7", 4, 1, 7, 0, 96, {0, 11, 34.5}, {0, 20, 30}},
    // waveCycle 0: mode 1 lifts everything by W, mode 3 widens by W, modes 2 and 4 are mode 0.
    {"wave all C0", 1, 0, 1.5f, 0, 1, {32.96025, 10.5, -1.619233}, {29.963864, 16.5, -1.47203}},
    {"wave all C0", 1, 0, 1.5f, 0, 32, {0, 10.5, -33}, {0, 16.5, -30}},
    {"wave all C0", 1, 0, 1.5f, 0, 64, {-33, 10.5, 0}, {-30, 16.5, 0}},
    {"sun C0", 3, 0, 1.5f, 0, 1, {34.458443, 9, -1.692835}, {31.462057, 15, -1.545632}},
    {"sun C0", 3, 0, 1.5f, 0, 32, {0, 9, -34.5}, {0, 15, -31.5}},
    {"sun C0", 3, 0, 1.5f, 0, 96, {0, 9, 34.5}, {0, 15, 31.5}},
    {"twist C0", 2, 0, 1.5f, 0, 1, {32.96025, 9, -1.619233}, {29.963864, 15, -1.47203}},
    {"twist C0", 2, 0, 1.5f, 0, 64, {-33, 9, 0}, {-30, 15, 0}},
    {"scale C0", 4, 0, 1.5f, 0, 1, {32.96025, 9, -1.619233}, {29.963864, 15, -1.47203}},
    {"scale C0", 4, 0, 1.5f, 0, 96, {0, 9, 33}, {0, 15, 30}},
};

TEST(RingSweep, PlacesCornersByShapeModeAtQuarterTurns) {
    float x[3] = {3, 0, 8}, y[3] = {4, 10, -6};
    RingSweep ring;
    for (const SweepCase& c : sweepCases) {
        SCOPED_TRACE(testing::Message() << c.name << " sample " << c.sample);
        ring.rebuild(c.mode, 30, 5, x, y, c.cycle, c.width);
        expectNear(ring.vertices[c.strip][2 * c.sample], c.first, positionTolerance, "first corner");
        expectNear(ring.vertices[c.strip][2 * c.sample + 1], c.second, positionTolerance, "second corner");
    }
}

TEST(RingSweep, SampleOneTurnsTowardsNegativeZ) {
    float x[3] = {3, 0, 8}, y[3] = {4, 10, -6};
    RingSweep ring;
    for (int mode = 0; mode <= 4; ++mode) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        ring.rebuild(mode, 30, 5, x, y, 1, 1);
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(ring.vertices[s][0].z, 0.0f);  // sample 0 at angle 0 exactly
            EXPECT_LT(ring.vertices[s][2].z, 0.0f);
            EXPECT_LT(ring.vertices[s][3].z, 0.0f);
        }
    }
}

TEST(RingSweep, EveryStripClosesOnItselfInEveryMode) {
    float x[3] = {4.42135f, 0.13804f, -9.70721f}, y[3] = {-1.46210f, -7.18861f, -1.56803f};
    for (int mode = 0; mode <= 4; ++mode) {
        for (float cycle : {0.0f, 1.0f, 3.0f, 16.0f}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " C " << cycle);
            auto ring = built(mode, 25, 2, {x[0], x[1], x[2]}, {y[0], y[1], y[2]}, cycle, 3);
            for (int s = 0; s < 3; ++s) {
                const ofVec3f* v = ring->vertices[s];
                for (int c = 0; c < 2; ++c) {
                    EXPECT_NEAR(v[256 + c].x, v[c].x, positionTolerance);
                    EXPECT_NEAR(v[256 + c].y, v[c].y, positionTolerance);
                    EXPECT_NEAR(v[256 + c].z, v[c].z, positionTolerance);
                }
            }
        }
    }
}

TEST(RingSweep, CornerAtSectionOriginStaysOnCentreCircle) {
    // Corner 0 is the section origin: strip 0's first corner and strip 2's second.
    for (int mode : {0, 2, 4}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        auto ring = built(mode, 30, 5, {0, 0, 8}, {0, 10, -6}, 3, 2);
        for (int i = 0; i <= 128; ++i) {
            for (const ofVec3f& v : {ring->vertices[0][2 * i], ring->vertices[2][2 * i + 1]}) {
                EXPECT_NEAR(std::hypot(v.x, v.z), 30.0, positionTolerance) << "sample " << i;
                EXPECT_NEAR(v.y, 5.0, positionTolerance) << "sample " << i;
            }
        }
    }
}

TEST(RingSweep, EqualCornersCollapseTheirStripToALine) {
    // The same body twice: corners 1 and 2 coincide, so strip 1 is a single circle.
    for (int mode = 0; mode <= 4; ++mode) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        auto ring = built(mode, 30, 5, {3, 7, 7}, {4, -2, -2}, 2, 1.5f);
        for (int i = 0; i <= 128; ++i) EXPECT_EQ(ring->vertices[1][2 * i], ring->vertices[1][2 * i + 1]);
        EXPECT_NE(ring->vertices[0][2], ring->vertices[0][3]);
    }
}

TEST(RingSweep, EveryRebuildPaintsAllVerticesOpaqueWhite) {
    float x[3] = {3, 0, 8}, y[3] = {4, 10, -6};
    RingSweep ring;
    for (int mode : {0, 2, shapeModeCount(), -1}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        for (int s = 0; s < 3; ++s)
            for (int k = 0; k < 258; ++k) ring.colors[s][k].set(0.2f, 0.3f, 0.4f, 0.5f);
        ring.rebuild(mode, 30, 5, x, y, 1, 1);
        for (int s = 0; s < 3; ++s)
            for (int k = 0; k < 258; ++k)
                EXPECT_EQ(ring.colors[s][k], ofFloatColor(1, 1, 1, 1)) << s << "/" << k;
    }
}

TEST(RingSweep, OutOfRangeModeKeepsPositionsAndRecomputesNormals) {
    // The first number past the table's last row, and a negative one.
    for (int badMode : {shapeModeCount(), -1}) {
        SCOPED_TRACE(testing::Message() << "mode " << badMode);
        RingSweep ring;
        float x[3] = {3, 0, 8}, y[3] = {4, 10, -6};
        ring.rebuild(0, 30, 5, x, y, 1, 1);
        std::vector<ofVec3f> positions, normals;
        for (int s = 0; s < 3; ++s) {
            positions.insert(positions.end(), ring.vertices[s], ring.vertices[s] + 258);
            normals.insert(normals.end(), ring.normals[s], ring.normals[s] + 258);
            for (int k = 0; k < 258; ++k) ring.normals[s][k].set(0, 0, 0);
        }
        float otherX[3] = {-5, 1, 2}, otherY[3] = {9, 9, -9};
        ring.rebuild(badMode, 12, -3, otherX, otherY, 4, 6);
        for (int s = 0; s < 3; ++s) {
            for (int k = 0; k < 258; ++k) {
                EXPECT_EQ(ring.vertices[s][k], positions[s * 258 + k]) << s << "/" << k;
                EXPECT_EQ(ring.normals[s][k], normals[s * 258 + k]) << s << "/" << k;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Normals. The reference triangle: (0,0), (0,10), (10,0) clockwise, R = 30, H = 0, mode 0.
// The pair of sample i belongs to the face at the middle angle phi = -(i + 1/2) pi/64.

class ReferenceTriangleNormals : public testing::Test {
protected:
    void SetUp() override { ring.rebuild(0, 30, 0, x, y, 1, 1); }
    static double phi(int sample) { return -(sample + 0.5) * ofPi / 64; }
    // Strip 0, the inner edge, faces the axis; strip 1, the slanted edge, faces out and up at
    // the cone's slope: horizontal 1/sqrt(1 + c^2), vertical c/sqrt(1 + c^2), c = cos(pi/128).
    static Vec inner(int i) { return {-std::cos(phi(i)), 0, -std::sin(phi(i))}; }
    static Vec slanted(int i) {
        const double c = std::cos(ofPi / 128), across = 1 / std::sqrt(1 + c * c);
        return {across * std::cos(phi(i)), c * across, across * std::sin(phi(i))};
    }
    static Vec bottom(int) { return {0, -1, 0}; }

    float x[3] = {0, 0, 10}, y[3] = {0, 10, 0};
    RingSweep ring;
};

TEST_F(ReferenceTriangleNormals, MatchTheFiguresOfTheReferenceCase) {
    expectNear(ring.normals[0][0], {-0.99970, 0, 0.02454}, 1e-5, "strip 0 first pair");
    expectNear(ring.normals[0][128], {0.99970, 0, -0.02454}, 1e-5, "strip 0 pair of sample 64");
    expectNear(ring.normals[1][0], {0.70700, 0.70700, -0.01736}, 1e-5, "strip 1 first pair");
    for (int k = 0; k < 256; k += 2) expectNear(ring.normals[2][k], {0, -1, 0}, 1e-6, "strip 2");
}

TEST_F(ReferenceTriangleNormals, EveryPairHasTheNormalOfTheFaceThatFollowsIt) {
    Vec (*const expected[3])(int) = {inner, slanted, bottom};
    for (int s = 0; s < 3; ++s) {
        for (int i = 0; i < 128; ++i) {
            SCOPED_TRACE(testing::Message() << "strip " << s << " sample " << i);
            expectNear(ring.normals[s][2 * i], expected[s](i), 2e-6, "first corner");
            EXPECT_EQ(ring.normals[s][2 * i], ring.normals[s][2 * i + 1]);
        }
    }
}

// The last pair used to take vertex 0 as its third vertex, which sits a rounding error behind
// sample 128, and came out reversed: (1,0,0), (-0.70711,-0.70711,0), (0,1,0).
TEST_F(ReferenceTriangleNormals, SeamNormalAgreesWithFirstPair) {
    Vec (*const expected[3])(int) = {inner, slanted, bottom};
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(testing::Message() << "strip " << s);
        expectNear(ring.normals[s][256], expected[s](0), 1e-5, "seam");
        expectNear(ring.normals[s][257], expected[s](0), 1e-5, "seam");
        EXPECT_GT(ring.normals[s][256].dot(ring.normals[s][0]), 0.999f);
        EXPECT_GT(ring.normals[s][256].dot(ring.normals[s][254]), 0.99f);
    }
}

// Face centre minus the section's centroid (mean of the three corners over the face's two
// samples): positive along an outward normal.
double outwardness(const RingSweep& ring, int s, int k) {
    const int next = (k == 256) ? 2 : k + 2;
    const ofVec3f* v = ring.vertices[s];
    const double mx = (v[k].x + v[k + 1].x + v[next].x) / 3, my = (v[k].y + v[k + 1].y + v[next].y) / 3,
                 mz = (v[k].z + v[k + 1].z + v[next].z) / 3;
    double gx = 0, gy = 0, gz = 0;
    for (int t = 0; t < 3; ++t) {
        for (int j : {k, next}) {
            gx += ring.vertices[t][j].x / 6;
            gy += ring.vertices[t][j].y / 6;
            gz += ring.vertices[t][j].z / 6;
        }
    }
    const ofVec3f& n = ring.normals[s][k];
    return n.x * (mx - gx) + n.y * (my - gy) + n.z * (mz - gz);
}

struct OrientationCase {
    const char* name;
    int mode;
    float cycle, width;
};

const OrientationCase orientationCases[] = {
    {"normal", 0, 1, 1}, {"wave all", 1, 3, 2}, {"twist", 2, 2, 0},
    {"sun", 3, 5, 2},    {"scale", 4, 3, 0},    {"twist C0", 2, 0, 0},
};

TEST(RingNormals, ClockwiseSectionNormalsPointOutOfTheRingAndAreUnit) {
    // 1 January 2000, Mercury, Venus, Earth at scale 10: a clockwise triangle.
    float x[3] = {4.42135f, 0.13804f, -9.70721f}, y[3] = {-1.46210f, -7.18861f, -1.56803f};
    RingSweep ring;
    for (const OrientationCase& c : orientationCases) {
        SCOPED_TRACE(c.name);
        ring.rebuild(c.mode, 30, 0, x, y, c.cycle, c.width);
        for (int s = 0; s < 3; ++s) {
            for (int k = 0; k < 258; k += 2) {
                EXPECT_GT(outwardness(ring, s, k), 0.0) << "strip " << s << " pair " << k;
                EXPECT_NEAR(ring.normals[s][k].length(), 1.0f, 1e-6f) << "strip " << s << " pair " << k;
            }
        }
    }
}

TEST(RingNormals, CounterClockwiseSectionNormalsPointIntoTheRing) {
    float x[3] = {0, 10, 0}, y[3] = {0, 0, 10};
    RingSweep ring;
    for (const OrientationCase& c : orientationCases) {
        SCOPED_TRACE(c.name);
        ring.rebuild(c.mode, 30, 0, x, y, c.cycle, c.width);
        for (int s = 0; s < 3; ++s)
            for (int k = 0; k < 258; k += 2) EXPECT_LT(outwardness(ring, s, k), 0.0) << s << "/" << k;
    }
}

TEST(RingNormals, CollapsedStripTakesTheLastNormalOfThePrecedingStrip) {
    // Corners 1 and 2 equal: strip 1 is a line, and carries on with strip 0's last normal, the
    // inner edge's normal at the seam, about (-0.99970, 0, 0.02454).
    auto ring = built(0, 30, 0, {0, 0, 0}, {0, 10, 10}, 1, 1);
    for (int k = 0; k < 258; ++k) EXPECT_EQ(ring->normals[1][k], ring->normals[0][257]) << k;
    expectNear(ring->normals[1][0], {-0.99970, 0, 0.02454}, 1e-5, "strip 1");
    // Strip 2 joins (0,10) to (0,0) and has proper normals again.
    expectNear(ring->normals[2][0], {0.99970, 0, -0.02454}, 1e-5, "strip 2");
}

TEST(RingNormals, FirstCornerOnTheAxisTakesTheCurrentNormal) {
    // R = 30 and corner 1 at x = -30: strip 1's first corner lies on the axis in mode 0, so
    // every pair of it is degenerate and keeps strip 0's last normal; strip 2 is proper.
    auto ring = built(0, 30, 0, {0, -30, 10}, {0, 10, 0}, 1, 1);
    for (int k = 0; k < 258; ++k) EXPECT_EQ(ring->normals[1][k], ring->normals[0][257]) << k;
    expectNear(ring->normals[2][0], {0, -1, 0}, 1e-6, "strip 2");
}

TEST(RingNormals, DegeneratePairWithNothingBeforeItFallsBackToUp) {
    struct Case {
        const char* name;
        int mode;
        std::vector<float> x, y;
        int degenerateStrips;  // strips 0 .. degenerateStrips-1 have no computable pair
    };
    const Case cases[] = {
        {"corners 0 and 1 equal", 0, {5, 5, 0}, {5, 5, 0}, 1},
        {"first corner on the axis", 0, {-30, 0, 10}, {0, 10, 0}, 1},
        {"all three corners equal", 2, {4, 4, 4}, {1, 1, 1}, 3},
        {"never placed: unknown mode on a new ring", 7, {3, 0, 8}, {4, 10, -6}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ring = built(c.mode, 30, 0, c.x, c.y, 1, 1);
        for (int s = 0; s < 3; ++s) {
            for (int k = 0; k < 258; ++k) {
                if (s < c.degenerateStrips) {
                    EXPECT_EQ(ring->normals[s][k], ofVec3f(0, 1, 0)) << s << "/" << k;
                }
                EXPECT_NEAR(ring->normals[s][k].length(), 1.0f, 1e-6f) << s << "/" << k;
            }
        }
    }
}

// The carried normal lives for one rebuild only: a collapsed first strip gets the fallback even
// when the previous rebuild ended with a perfectly good normal.
TEST(RingNormals, CarriedNormalDoesNotSurviveIntoTheNextRebuild) {
    RingSweep ring;
    float x[3] = {0, 0, 10}, y[3] = {0, 10, 0};
    ring.rebuild(0, 30, 0, x, y, 1, 1);
    float collapsedX[3] = {5, 5, 0}, collapsedY[3] = {5, 5, 0};
    ring.rebuild(0, 30, 0, collapsedX, collapsedY, 1, 1);
    for (int k = 0; k < 258; ++k) EXPECT_EQ(ring.normals[0][k], ofVec3f(0, 1, 0)) << k;
}

TEST(RingNormals, NoNonFiniteValueInAnyModeOrTriangle) {
    const std::vector<std::vector<float>> xs = {
        {0, 0, 10}, {3, 3, 3}, {-30, 0, 10}, {0, 0, 0}, {1e-20f, 0, 0}};
    const std::vector<std::vector<float>> ys = {{0, 10, 0}, {1, 1, 1}, {0, 10, 0}, {0, 0, 0}, {0, 1e-20f, 0}};
    for (size_t t = 0; t < xs.size(); ++t) {
        for (int mode = -1; mode <= 5; ++mode) {
            SCOPED_TRACE(testing::Message() << "triangle " << t << " mode " << mode);
            auto ring = built(mode, 30, 0, xs[t], ys[t], 3, 2);
            // The 1e-20 mm triangle gives cross products in the denormal range, which carry
            // only a few significant bits: finite and about unit, no more.
            const float unitTolerance = (t == 4) ? 1e-3f : 1e-6f;
            for (int s = 0; s < 3; ++s) {
                for (int k = 0; k < 258; ++k) {
                    const ofVec3f& n = ring->normals[s][k];
                    const ofVec3f& v = ring->vertices[s][k];
                    ASSERT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z))
                        << s << "/" << k;
                    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))
                        << s << "/" << k;
                    EXPECT_NEAR(n.length(), 1.0f, unitTolerance) << s << "/" << k;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Unchanged bits: the sweep as it was computed before its sample table, shared sample terms and
// two-pass normals. The tolerances above would let a changed rounding through; these do not.

uint64_t digestOf(ofVec3f* const* strips) {
    uint64_t digest = 1469598103934665603ull;
    for (int s = 0; s < RingSweep::stripsPerRing; ++s) {
        for (int k = 0; k < RingSweep::stripVertexCount; ++k) {
            for (float f : {strips[s][k].x, strips[s][k].y, strips[s][k].z}) {
                uint32_t u;
                std::memcpy(&u, &f, sizeof u);
                for (int b = 0; b < 4; ++b) {
                    digest ^= (u >> (8 * b)) & 0xff;
                    digest *= 1099511628211ull;
                }
            }
        }
    }
    return digest;
}

TEST(RingUnchangedBits, VerticesAndNormalsOfASequenceOfRebuildsKeepTheirSavedDigests) {
    std::ifstream in(SWEEP_BITS_FILE);
    ASSERT_TRUE(in) << "cannot read " << SWEEP_BITS_FILE;
    RingSweep ring;
    int rebuilds = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        SCOPED_TRACE(line);
        std::istringstream fields(line);
        int mode;
        float radius, offsetY, cycle, width, x[3], y[3];
        std::string vertexDigest, normalDigest;
        ASSERT_TRUE(fields >> mode >> radius >> offsetY >> cycle >> width >> x[0] >> y[0] >> x[1] >> y[1] >>
                    x[2] >> y[2] >> vertexDigest >> normalDigest);
        ring.rebuild(mode, radius, offsetY, x, y, cycle, width);
        EXPECT_EQ(digestOf(ring.vertices), std::strtoull(vertexDigest.c_str(), nullptr, 16)) << "vertices";
        EXPECT_EQ(digestOf(ring.normals), std::strtoull(normalDigest.c_str(), nullptr, 16)) << "normals";
        ++rebuilds;
    }
    EXPECT_GT(rebuilds, 0) << "no rebuilds in " << SWEEP_BITS_FILE;
}

}  // namespace
