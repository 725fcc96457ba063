// The file's solid against the surface the design describes: each corner of the section runs on
// a curve known in closed form (written out here from the shape modes' definitions, not taken
// from the sweep), and the file's ridges must stay within the tolerance of it, both ways, in
// every mode, seam included; the sample count follows what the shape needs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/ofConstants.h"
#include "ring/SweptSolid.h"
#include "tests/support/DesignedCorner.h"

namespace {

// The triangle of 1 January 2000 (Mercury, Venus, Earth at scale 10), wound clockwise.
const float cornerX[3] = {4.42135f, 0.13804f, -9.70721f};
const float cornerY[3] = {-1.46210f, -7.18861f, -1.56803f};

struct Shape {
    const char* name;
    int mode;
    float cycle, width;
};

using P3 = DesignedPoint;

P3 designed(const Shape& s, double R, double x, double y, double theta) {
    return designedCorner(s.mode, s.cycle, s.width, R, x, y, theta);
}

double segmentDistance(const P3& p, const ofVec3f& a, const ofVec3f& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const double l2 = dx * dx + dy * dy + dz * dz;
    double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy + (p.z - a.z) * dz) / l2 : 0;
    t = std::min(1.0, std::max(0.0, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy), p.z - (a.z + t * dz));
}

// The largest distance between corner c's closed-form curve and the file's ridge of that corner
// (its vertices at every sample, joined in order and closed), each way.
double ridgeDeviation(const RingSolid& solid, const Shape& shape, double R, int c) {
    const int n = solid.samples;
    auto vertex = [&](int i) -> const ofVec3f& { return solid.vertices[static_cast<std::size_t>((i % n + n) % n) * 3 + c]; };
    double worst = 0;
    const int steps = 8;
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k <= steps; ++k) {
            // From the curve to the ridge: the nearest of the segments about this one.
            const double theta = -2.0 * ofPi * (i + double(k) / steps) / n;
            const P3 p = designed(shape, R, cornerX[c], cornerY[c], theta);
            double best = 1e9;
            for (int j = i - 2; j <= i + 2; ++j) best = std::min(best, segmentDistance(p, vertex(j), vertex(j + 1)));
            worst = std::max(worst, best);
        }
        // From the ridge to the curve: the middle of this segment to the curve near it.
        const ofVec3f& a = vertex(i);
        const ofVec3f& b = vertex(i + 1);
        const P3 mid = {0.5 * (a.x + b.x), 0.5 * (a.y + b.y), 0.5 * (a.z + b.z)};
        double best = 1e9;
        for (int k = -4 * steps; k <= 6 * steps; ++k) {
            const P3 q = designed(shape, R, cornerX[c], cornerY[c], -2.0 * ofPi * (i + double(k) / (4 * steps)) / n);
            best = std::min(best, std::hypot(mid.x - q.x, mid.y - q.y, mid.z - q.z));
        }
        worst = std::max(worst, best);
    }
    return worst;
}

SweepInput inputOf(const Shape& s, float radius) {
    SweepInput in;
    in.shapeMode = s.mode;
    in.ringRadius = radius;
    in.waveCycle = s.cycle;
    in.waveWidth = s.width;
    in.cornerCount = 3;
    in.cornerX = cornerX;
    in.cornerY = cornerY;
    return in;
}

const Shape shapes[] = {
    {"normal", 0, 3, 3},         {"wave all, 12 waves of 2", 1, 12, 2}, {"twist, 12 turns", 2, 12, 2},
    {"sun, 16 lobes of 5", 3, 16, 5}, {"scale, 16 cycles", 4, 16, 3},  {"wave all, 16 of 30", 1, 16, 30},
};

TEST(SweptSolid, TheFilesRidgesStayWithinTheToleranceOfTheirCurves) {
    for (const Shape& shape : shapes) {
        for (double tolerance : {0.005, 0.001}) {
            if (tolerance < 0.005 && shape.mode == 1 && shape.width > 10) continue;  // 300k samples: slow here
            SCOPED_TRACE(testing::Message() << shape.name << ", tolerance " << tolerance);
            const RingSolid solid = SweptSolid::sweepWithin(inputOf(shape, 17), tolerance);
            EXPECT_LE(solid.deviation, tolerance);
            EXPECT_EQ(solid.tolerance, tolerance);
            EXPECT_TRUE(solid.checkClosedness().closed());
            // Float coordinates near 30 mm are good to 2e-6 mm.
            for (int c = 0; c < 3; ++c) EXPECT_LE(ridgeDeviation(solid, shape, 17, c), tolerance + 4e-6) << "corner " << c;
        }
    }
}

// The screen's 128 samples leave a steep wave far off its curve: what the file must not do.
TEST(SweptSolid, TheScreensSamplingStraysFarFromASteepWave) {
    const Shape wave = {"wave all", 1, 12, 2};
    const RingSolid coarse = SweptSolid::sweep(inputOf(wave, 17), 128);
    double worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, ridgeDeviation(coarse, wave, 17, c));
    EXPECT_GT(worst, 0.05);
    EXPECT_GE(SweptSolid::deviation(inputOf(wave, 17), 128), worst - 1e-6);
}

// The plain ring needs few samples more than the screen's; a wave of 16 cycles many more; a
// finer tolerance more again; the counts hold, and half of them would not.
TEST(SweptSolid, SamplesFollowTheShapeAndTheTolerance) {
    const int plain = SweptSolid::samplesFor(inputOf(shapes[0], 17), 0.005);
    // The chord's sag rho (1 - cos(pi / N)) at the farthest corner, 17 + 4.42, within 5 um.
    const int sagCount = static_cast<int>(std::ceil(ofPi / std::acos(1 - 0.005 / (17 + 4.42135))));
    EXPECT_GE(plain, sagCount - 2);
    EXPECT_LE(plain, sagCount * 1.1);
    const int wave = SweptSolid::samplesFor(inputOf(shapes[5], 17), 0.005);
    EXPECT_GT(wave, 20 * plain);
    EXPECT_GT(SweptSolid::samplesFor(inputOf(shapes[1], 17), 0.001), SweptSolid::samplesFor(inputOf(shapes[1], 17), 0.005));
    for (const Shape& shape : {shapes[1], shapes[2]}) {
        SCOPED_TRACE(shape.name);
        const int n = SweptSolid::samplesFor(inputOf(shape, 17), 0.005);
        EXPECT_LE(SweptSolid::deviation(inputOf(shape, 17), n), 0.005);
        EXPECT_GT(SweptSolid::deviation(inputOf(shape, 17), n / 2), 0.005);
    }
}

// Deciding whether a count is within the tolerance, without measuring how far it strays, must
// choose the same count as measuring does (a count that fails the check steers the search by
// its deviation), and make the same solid.
TEST(SweptSolid, DecidingTheCountWithoutMeasuringGivesTheSameSolid) {
    for (const Shape& shape : shapes) {
        for (float radius : {9.0f, 17.0f}) {
            for (double tolerance : {0.005, 0.001}) {
                SCOPED_TRACE(std::string(shape.name) + " at " + std::to_string(radius) + " mm within " +
                             std::to_string(tolerance));
                const SweepInput in = inputOf(shape, radius);
                double found = 0;
                const int measuredCount = SweptSolid::samplesFor(in, tolerance, &found);
                EXPECT_EQ(SweptSolid::samplesFor(in, tolerance), measuredCount);
                const RingSolid measured = SweptSolid::sweepWithin(in, tolerance);
                const RingSolid decided = SweptSolid::sweepWithin(in, tolerance, false);
                EXPECT_EQ(measured.samples, measuredCount);
                EXPECT_EQ(measured.deviation, found);
                EXPECT_TRUE(std::isnan(decided.deviation));
                ASSERT_EQ(decided.samples, measured.samples);
                EXPECT_TRUE(std::equal(decided.vertices.begin(), decided.vertices.end(), measured.vertices.begin(),
                                       [](const ofVec3f& a, const ofVec3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }));
                EXPECT_EQ(decided.triangles, measured.triangles);
            }
        }
    }
}

// The sample counts the search chooses, and the deviation each gives, for designs of every mode
// at the tolerance's ends and between: recorded from the program when its check measured every
// point against the quad's triangles in full. A faster check must choose the same counts (the
// files' bytes follow from them) and find the same deviations (--info and the sheet show them).
TEST(SweptSolid, TheSearchChoosesTheCountsItAlwaysChose) {
    struct Case {
        int mode;
        float cycle, width, radius;
        double tolerance;
        int samples;
        double deviation;
    };
    const Case cases[] = {
        {0, 3, 3, 17, 0.005, 149, 0.0047633767128440882},      {0, 0, 0, 9, 0.001, 263, 0.00095856407276865619},
        {0, 0, 0, 30, 0.1, 128, 0.010368903800577638},         {1, 12, 2, 17, 0.005, 3358, 0.0049372134136046403},
        {1, 12, 2, 17, 0.001, 16845, 0.000988208234896093},    {1, 16, 30, 17, 0.005, 7087, 0.0031999536663907353},
        {1, 3, 0.5f, 9, 0.02, 256, 0.019603518335899107},      {2, 12, 2, 17, 0.005, 12409, 0.0047808498554264217},
        {2, 16, 0, 30, 0.005, 17332, 0.0049002994393553389},   {2, 5, 0, 9, 0.001, 35211, 0.00094305386234249256},
        {2, 1, 0, 17, 0.1, 217, 0.097822364152465396},         {3, 16, 5, 17, 0.005, 2948, 0.0049020247662286132},
        {3, 7, 3, 9, 0.001, 12170, 0.00098184584580682656},    {3, 2, 30, 30, 0.01, 1525, 0.0098038953153375737},
        // A count whose estimate passes and whose check finds it a little beyond the tolerance
        // (a check that let through points 0.5 % too far would take 184 samples).
        {3, 3, 0.5f, 17, 0.005, 189, 0.0048680525003211789},
        {4, 16, 3, 17, 0.005, 4488, 0.0042609106191377278},    {4, 9, 1, 9, 0.001, 41834, 0.00045759356163674797},
        {4, 3, 2, 30, 0.05, 128, 0.040280165549796867},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", cycle " << c.cycle << ", parameter " << c.width
                                        << ", radius " << c.radius << ", tolerance " << c.tolerance);
        const Shape shape = {"", c.mode, c.cycle, c.width};
        const RingSolid measured = SweptSolid::sweepWithin(inputOf(shape, c.radius), c.tolerance);
        EXPECT_EQ(measured.samples, c.samples);
        EXPECT_DOUBLE_EQ(measured.deviation, c.deviation);
        EXPECT_EQ(SweptSolid::samplesFor(inputOf(shape, c.radius), c.tolerance), c.samples);
    }
}

}  // namespace
