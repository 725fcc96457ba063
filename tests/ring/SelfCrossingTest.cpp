// The self-crossing search on facet pairs and solids worked out by hand: boxes and tori that
// cross or only link or touch, fine rings that do not cross, a ring folded back on itself at a
// known angle, a band wound twice round whose turns pass through each other, the same verdicts
// whatever order the facets come in, and swept bands given as solids (whose search tries only
// facets a few sections apart) answered as the general search answers them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <numeric>
#include <random>

#include "ring/RingSolid.h"
#include "ring/SelfCrossing.h"
#include "ring/SweptSolid.h"
#include "tests/ring/TestSolids.h"

namespace {

using Facet = std::array<solid::Point, 3>;

double signedVolume(const TestSolid& s) {
    double v = 0;
    for (const auto& t : s.triangles) {
        const solid::Point a = solid::point(s.vertices[t[0]]), b = solid::point(s.vertices[t[1]]),
                           c = solid::point(s.vertices[t[2]]);
        v += solid::dot(a, solid::cross(b, c)) / 6;
    }
    return v;
}

TEST(SelfCrossingFacets, PairsWorkedByHand) {
    const Facet base = {{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}};  // in z = 0
    struct Case {
        const char* what;
        Facet other;
        bool crosses;
    } cases[] = {
        {"apart, above", {{{0, 0, 1}, {4, 0, 1}, {0, 4, 1}}}, false},
        {"piercing it", {{{1, 1, -1}, {1, 1, 1}, {3, -2, 0}}}, true},
        {"standing on it without going through", {{{1, 1, 0}, {2, 1, 2}, {1, 2, 2}}}, false},
        {"touching its edge from outside the plane", {{{2, 0, 0}, {2, -1, 1}, {3, -1, 1}}}, false},
        {"sharing a corner, folded through it", {{{0, 0, 0}, {1, 1, -1}, {1, 1, 1}}}, true},
        {"sharing a corner, turned away", {{{0, 0, 0}, {-1, -1, 1}, {-2, 0, 1}}}, false},
        {"sharing a corner, in the plane, beside it", {{{0, 0, 0}, {-3, 0, 0}, {0, -3, 0}}}, false},
        {"sharing a corner, in the plane, over it", {{{0, 0, 0}, {3, 1, 0}, {1, 3, 0}}}, true},
        {"sharing an edge, a hinge", {{{4, 0, 0}, {0, 4, 0}, {4, 4, 3}}}, false},
        {"sharing an edge, flat and beyond it", {{{4, 0, 0}, {0, 4, 0}, {4, 4, 0}}}, false},
        {"sharing an edge, folded flat onto it", {{{4, 0, 0}, {0, 4, 0}, {1, 1, 0}}}, true},
        {"the same facet again, turned the other way", {{{0, 0, 0}, {0, 4, 0}, {4, 0, 0}}}, true},
        {"in the plane, overlapping, no corner shared", {{{1, 1, 0}, {5, 1, 0}, {1, 5, 0}}}, true},
        {"in the plane, edge to edge, no corner shared", {{{2, 2, 0}, {5, 2, 0}, {2, 5, 0}}}, false},
        {"of no area", {{{1, 1, -1}, {1, 1, 1}, {1, 1, 0}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SelfCrossing::cross(base, c.other, 1e-6), c.crosses);
        EXPECT_EQ(SelfCrossing::cross(c.other, base, 1e-6), c.crosses);
    }
}

TEST(SelfCrossingSolids, TestSolidsAreClosedAndOutward) {
    EXPECT_NEAR(signedVolume(box(0, 0, 0, 1, 2, 3)), 6, 1e-6);
    EXPECT_GT(signedVolume(torus(10, 2, 0, 64, 16)), 0);
    EXPECT_GT(signedVolume(sweptPolygon({{8, -1}, {8, 1}, {10, 0}}, 64)), 0);
}

TEST(SelfCrossingSolids, OneSolidCrossesNothing) {
    struct Case {
        const char* what;
        TestSolid solid;
    } cases[] = {
        {"a box", box(-1, -2, -3, 4, 5, 6)},
        {"a torus", torus(10, 2, 0, 96, 24)},
        {"a triangular ring at 20000 samples", sweptPolygon({{8, -2}, {8, 2}, {11, 0.5}}, 20000)},
        {"a ring whose band waves steeply, finely sampled",
         sweptPolygon(
             {{8, -1}, {8, 1}, {10, 0}}, 4000, [](int i) { return 2 * ofPi * i / 4000; },
             [](int i) { return 4 * std::cos(8 * 2 * ofPi * i / 4000); })},
        {"two linked tori",
         [] {
             TestSolid s = torus(10, 2, 0, 96, 24);
             s.add(moved(torus(10, 2, 0, 96, 24), 10, 0, 0, true));
             return s;
         }()},
        {"two boxes edge to edge",
         [] {
             TestSolid s = box(5, 0, 0, 6, 1, 1);
             s.add(box(6, 1, 0, 7, 2, 1));
             return s;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto crossing = SelfCrossing::find(c.solid.vertices, c.solid.triangles);
        EXPECT_FALSE(crossing.has_value()) << "facets " << crossing->first << " and " << crossing->second;
    }
}

TEST(SelfCrossingSolids, CrossingSolidsAreFoundWhereTheyCross) {
    // Two boxes at 90 degrees round the axis (x = 0, z = 10), overlapping in a cube.
    TestSolid boxes = box(-1, 0, 9, 1, 2, 11);
    boxes.add(box(0, 1, 10, 2, 3, 12));
    // Two tori 21 apart along z: their tubes (radius 2) meet only where their centre circles are
    // under 4 apart, from 55 to 125 degrees from x towards z (sin s > 0.821).
    TestSolid tori = torus(10, 2, 0, 96, 24);
    tori.add(moved(torus(10, 2, 0, 96, 24), 0, 0, 21));
    // A face laid on another is no solid either: the two parts share a face of no thickness.
    TestSolid faceToFace = box(5, 0, 0, 6, 1, 1);
    faceToFace.add(box(6, 0, 0, 7, 1, 1));
    struct Case {
        const char* what;
        const TestSolid& solid;
        double angle, tolerance;  // degrees round the ring (from x away from z)
    } cases[] = {
        {"two boxes", boxes, 270, 10},
        {"two tori", tori, 270, 36},
        {"two boxes face to face", faceToFace, 90 - std::atan2(0.5, 6) * ofRadToDeg + 270, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto crossing = SelfCrossing::find(c.solid.vertices, c.solid.triangles);
        ASSERT_TRUE(crossing.has_value());
        EXPECT_NEAR(crossing->angle, c.angle, c.tolerance);
        const auto& t1 = c.solid.triangles[crossing->first];
        const auto& t2 = c.solid.triangles[crossing->second];
        Facet a, b;
        for (int k = 0; k < 3; ++k) {
            a[k] = solid::point(c.solid.vertices[t1[k]]);
            b[k] = solid::point(c.solid.vertices[t2[k]]);
        }
        EXPECT_TRUE(SelfCrossing::cross(a, b, 1e-6));
    }
}

TEST(SelfCrossingSolids, ARingFoldedBackIsFoundAtItsFold) {
    // 360 samples a degree apart, but samples 200 to 203 turn back to 200, 199, 198 and 197
    // degrees before sample 204 jumps on to 204: the band folds through itself there.
    for (int atSeam : {0, 1}) {
        SCOPED_TRACE(atSeam ? "the fold across the seam" : "the fold at 200 degrees");
        const int fold = atSeam ? 358 : 200;
        auto angleOf = [fold](int i) {
            int degrees = i;
            if (i >= fold && i < fold + 4) degrees = fold - (i - fold);
            return degrees * ofDegToRad;
        };
        const TestSolid ring = sweptPolygon({{8, -2}, {8, 2}, {11, 0.5}}, 360, angleOf);
        const auto crossing = SelfCrossing::find(ring.vertices, ring.triangles);
        ASSERT_TRUE(crossing.has_value());
        // The sweep here turns from x towards z, the other way from the program's: its angle
        // round the ring is 360 less the sample's.
        double sampleAngle = 360 - crossing->angle;
        if (atSeam && sampleAngle < 90) sampleAngle += 360;
        EXPECT_NEAR(sampleAngle, fold, 6);
    }
}

TEST(SelfCrossingSolids, ABandWoundTwiceIsFoundWhereItsTurnsMeet) {
    // 720 samples a degree apart round two turns, rising 1 mm over both: the band (4 mm high)
    // meets its other turn half a mesh away, sample i with sample i + 360, all the way round.
    constexpr int samples = 720, corners = 3;
    const TestSolid coil = sweptPolygon(
        {{8, -2}, {8, 2}, {11, 0.5}}, samples, [](int i) { return 2 * ofPi * i / 360; },
        [](int i) { return 1.0 * i / samples; });
    const auto crossing = SelfCrossing::find(coil.vertices, coil.triangles);
    ASSERT_TRUE(crossing.has_value());
    Facet a, b;
    for (int k = 0; k < 3; ++k) {
        a[k] = solid::point(coil.vertices[coil.triangles[crossing->first][k]]);
        b[k] = solid::point(coil.vertices[coil.triangles[crossing->second][k]]);
    }
    EXPECT_TRUE(SelfCrossing::cross(a, b, 1e-6));
    // Facet t joins sample t / (2 corners) to the next.
    const int apart = std::abs(static_cast<int>(crossing->second / (2 * corners)) -
                               static_cast<int>(crossing->first / (2 * corners)));
    EXPECT_NEAR(apart, samples / 2, 2);
}

TEST(SelfCrossingSolids, TheVerdictDoesNotHangOnTheFacetsOrder) {
    // The search visits the facets in an order of its own (round the axis): the mesh's own
    // order, shuffled, must give the same verdict and a pair that crosses.
    TestSolid tori = torus(10, 2, 0, 96, 24);
    tori.add(moved(torus(10, 2, 0, 96, 24), 0, 0, 21));
    TestSolid linked = torus(10, 2, 0, 96, 24);
    linked.add(moved(torus(10, 2, 0, 96, 24), 10, 0, 0, true));
    const TestSolid foldedAtSeam = sweptPolygon({{8, -2}, {8, 2}, {11, 0.5}}, 360, [](int i) {
        int degrees = i;
        if (i >= 358) degrees = 358 - (i - 358);
        return degrees * ofDegToRad;
    });
    struct Case {
        const char* what;
        const TestSolid& solid;
        bool crosses;
    } cases[] = {
        {"two tori that cross", tori, true},
        {"two linked tori", linked, false},
        {"a ring folded through itself at the seam", foldedAtSeam, true},
    };
    std::mt19937 random(20261231);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSolid shuffled = c.solid;
        std::shuffle(shuffled.triangles.begin(), shuffled.triangles.end(), random);
        const auto crossing = SelfCrossing::find(shuffled.vertices, shuffled.triangles);
        ASSERT_EQ(crossing.has_value(), c.crosses);
        if (!crossing) continue;
        Facet a, b;
        for (int k = 0; k < 3; ++k) {
            a[k] = solid::point(shuffled.vertices[shuffled.triangles[crossing->first][k]]);
            b[k] = solid::point(shuffled.vertices[shuffled.triangles[crossing->second][k]]);
        }
        EXPECT_TRUE(SelfCrossing::cross(a, b, 1e-6));
    }
}

// A swept band as the sweep lays it out (RingSolid::joinedSections): sample i's section at
// angleOf(i), its corners given by corner(i, c) (x radial, y height, clockwise).
RingSolid sweptBand(int samples, int corners, const std::function<std::array<double, 2>(int, int)>& corner,
                    const std::function<double(int)>& angleOf) {
    RingSolid band;
    band.samples = samples;
    band.corners = corners;
    for (int i = 0; i < samples; ++i)
        for (int c = 0; c < corners; ++c) {
            const std::array<double, 2> p = corner(i, c);
            band.vertices.emplace_back(static_cast<float>(p[0] * std::cos(angleOf(i))), static_cast<float>(p[1]),
                                       static_cast<float>(-p[0] * std::sin(angleOf(i))));
        }
    SweptSolid::joinSections(band);
    return band;
}

TEST(SelfCrossingSolids, ASweptBandIsAnsweredAsTheGeneralSearchAnswersIt) {
    // The wedge-shaped section of a wedding band, and the same turned inside out (its outer
    // corner inside the bore: the strips pass through each other on both sides of that section).
    const std::array<std::array<double, 2>, 3> section = {{{8, -2}, {8, 2}, {11, 0.5}}};
    auto plain = [&](int, int c) { return section[c]; };
    auto turnedAt = [&](int at) {
        return [&section, at](int i, int c) {
            return i == at && c == 2 ? std::array<double, 2>{6, 0.5} : section[c];
        };
    };
    auto even = [](int samples) { return [samples](int i) { return 2 * ofPi * i / samples; }; };
    struct Case {
        const char* what;
        RingSolid band;
        bool crosses;
    } cases[] = {
        {"a plain band at 20000 samples", sweptBand(20000, 3, plain, even(20000)), false},
        {"a band whose height waves steeply",
         sweptBand(
             4000, 3,
             [&](int i, int c) {
                 return std::array<double, 2>{section[c][0], section[c][1] + 4 * std::cos(16 * ofPi * i / 4000)};
             },
             even(4000)),
         false},
        {"a section turned inside out half way round", sweptBand(360, 3, turnedAt(180), even(360)), true},
        // The section where the last sample meets the first.
        {"a section turned inside out at the seam", sweptBand(360, 3, turnedAt(0), even(360)), true},
        {"a section turned inside out just before the seam", sweptBand(360, 3, turnedAt(359), even(360)), true},
        // Facets from opposite sides of the ring meet near the axis, half a turn apart.
        {"a section reaching across the axis",
         sweptBand(
             64, 3, [&](int, int c) { return c == 2 ? std::array<double, 2>{-1, 0.5} : section[c]; }, even(64)),
         true},
        // Its inner corners within the tolerance of the axis, the facets there slivers.
        {"a section whose inside almost touches the axis",
         sweptBand(
             64, 3, [&](int, int c) { return std::array<double, 2>{section[c][0] - (8 - 2e-7), section[c][1]}; },
             even(64)),
         false},
        // Two samples a millionth of a degree apart: the facets between them are slivers.
        {"two sections almost at one angle",
         sweptBand(360, 3, plain, [](int i) { return (i + (i > 100 ? 1 - 1e-6 : 0)) * ofDegToRad * 359 / 360; }),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.band.joinedSections());
        const auto general = SelfCrossing::find(c.band.vertices, c.band.triangles);
        const auto found = SelfCrossing::find(c.band);
        ASSERT_EQ(general.has_value(), c.crosses);
        ASSERT_EQ(found.has_value(), c.crosses);
        if (!c.crosses) continue;
        EXPECT_EQ(found->first, general->first);
        EXPECT_EQ(found->second, general->second);
        EXPECT_EQ(found->point.x, general->point.x);
        EXPECT_EQ(found->point.y, general->point.y);
        EXPECT_EQ(found->point.z, general->point.z);
        EXPECT_EQ(found->angle, general->angle);
    }
}

}  // namespace
