// The ring's solid as the sweep makes it: its shape (vertices, triangles, one closed surface of
// genus one), the direction its triangles face, its volume against the closed form for a triangle
// swept along a regular N-gon, in every shape mode, and the same corners as the screen's strips.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "kit/ofConstants.h"
#include "ring/RingSolid.h"
#include "ring/RingSweep.h"
#include "ring/ShapeModes.h"
#include "ring/SweptSolid.h"
#include "tests/ring/ScreenSolid.h"

namespace {

struct Section {
    float x[3], y[3];  // clockwise seen with x to the right and y up
};

RingSolid solidOf(int mode, float radius, const Section& section, float cycle = 3, float width = 3,
                  int samples = 128) {
    return screenSolid(mode, radius, section.x, section.y, cycle, width, samples);
}

// The sweep between two samples a turn alpha apart maps section point (rho, y) and t in [0, 1]
// to rho * ((1 - t) u0 + t u1) + y * up; its Jacobian is rho * sin(alpha), so each of the N
// pieces holds sin(alpha) times the section's first moment about the axis, A * rhoBar.
double sweptVolume(const Section& s, double radius, int sides) {
    const double area =
        0.5 * std::fabs((s.x[1] - s.x[0]) * (s.y[2] - s.y[0]) - (s.x[2] - s.x[0]) * (s.y[1] - s.y[0]));
    const double rhoBar = radius + (s.x[0] + s.x[1] + s.x[2]) / 3.0;
    return sides * std::sin(2.0 * ofPi / sides) * area * rhoBar;
}

TEST(RingSolid, HasSharedVerticesAndTrianglesOfOneClosedSurfaceOfGenusOne) {
    const Section s = {{0, 0, 10}, {0, 10, 0}};
    const RingSolid mesh = solidOf(0, 30, s);
    EXPECT_EQ(mesh.vertices.size(), 384u);
    EXPECT_EQ(mesh.triangles.size(), 768u);
    const RingSolid::Closedness c = mesh.checkClosedness();
    EXPECT_TRUE(c.closed());
    EXPECT_EQ(c.openEdges, 0);
    EXPECT_EQ(c.overSharedEdges, 0);
    EXPECT_EQ(c.sameDirectionEdges, 0);
    EXPECT_EQ(c.degenerateTriangles, 0);
    // V - E + F = 0: a torus, so the closing samples are joined to the first ones, not capped.
    EXPECT_EQ(c.edgeCount, 1152);
    for (const RingSolid::Triangle& t : mesh.triangles) {
        for (std::uint32_t v : t) EXPECT_LT(v, 384u);
    }
}

// The sections joined as the sweep joins them are closed by their shape, so the check counts
// their edges without filing each one; the same triangles in another order are checked edge by
// edge: both give the same counts, a sliver of no area included, at the fewest samples too.
TEST(RingSolid, JoinedSectionsAreCheckedAsEveryOtherMeshIs) {
    const Section s = {{3.9f, 1.1f, -7.2f}, {9.8f, -3.3f, 2.0f}};
    for (int samples : {3, 4, 128, 1000}) {
        for (bool sliver : {false, true}) {
            SCOPED_TRACE(testing::Message() << samples << " samples" << (sliver ? ", a corner on another" : ""));
            RingSolid joined = solidOf(2, 30, s, 3, 3, samples);
            if (sliver) joined.vertices[1] = joined.vertices[0];
            ASSERT_TRUE(joined.joinedSections());
            RingSolid reordered = joined;
            std::swap(reordered.triangles.front(), reordered.triangles.back());
            ASSERT_FALSE(reordered.joinedSections());
            const RingSolid::Closedness shortcut = joined.checkClosedness(), edgeByEdge = reordered.checkClosedness();
            EXPECT_EQ(shortcut.edgeCount, edgeByEdge.edgeCount);
            EXPECT_EQ(shortcut.openEdges, edgeByEdge.openEdges);
            EXPECT_EQ(shortcut.overSharedEdges, edgeByEdge.overSharedEdges);
            EXPECT_EQ(shortcut.sameDirectionEdges, edgeByEdge.sameDirectionEdges);
            EXPECT_EQ(shortcut.degenerateTriangles, edgeByEdge.degenerateTriangles);
            EXPECT_EQ(shortcut.degenerateTriangles, sliver ? 2 : 0);
        }
    }
}

// The file's solid and the screen's strips place their corners through the same functions: at
// the screen's 128 samples they are the same floats.
TEST(RingSolid, AtTheScreensSamplingTheCornersAreTheStripsCorners) {
    const Section s = {{3.9f, 1.1f, -7.2f}, {9.8f, -3.3f, 2.0f}};
    for (int mode = 0; mode < shapeModeCount(); ++mode) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        RingSweep screen;
        screen.rebuild(mode, 30, 0, s.x, s.y, 5, 2.5f);
        const RingSolid solid = solidOf(mode, 30, s, 5, 2.5f);
        for (int i = 0; i < 128; ++i)
            for (int c = 0; c < 3; ++c) ASSERT_EQ(solid.vertices[3 * i + c], screen.vertices[c][2 * i]) << i;
    }
}

TEST(RingSolid, Mode0VolumeIsTheTriangleSweptAlongARegularPolygon) {
    struct Case {
        const char* name;
        Section section;
        float radius;
    };
    const Case cases[] = {
        {"right triangle at the centre circle", {{0, 0, 10}, {0, 10, 0}}, 30},
        {"small radius, section reaching inward", {{-2, 1, 3}, {0, 4, -1}}, 8},
        {"planet-like sliver", {{3.9f, 1.1f, -7.2f}, {9.8f, -3.3f, 2.0f}}, 30},
        {"wide ring", {{-10, -5, 10}, {-5, 10, -5}}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases are given clockwise, as the ring's winding delivers them.
        const Section& s = c.section;
        ASSERT_LT((s.x[1] - s.x[0]) * (s.y[2] - s.y[0]) - (s.x[2] - s.x[0]) * (s.y[1] - s.y[0]), 0.0f);
        for (int samples : {128, 1000}) {
            const RingSolid mesh = solidOf(0, c.radius, s, 3, 3, samples);
            const double want = sweptVolume(s, c.radius, samples);
            EXPECT_NEAR(mesh.signedVolume() / want, 1.0, 1e-5) << "want " << want << " at " << samples;
            EXPECT_TRUE(mesh.checkClosedness().closed());
        }
    }
}

// A point inside the solid next to each triangle: the section's centroid carried to the
// triangle's mean angle. Outward triangles face away from it.
TEST(RingSolid, Mode0TrianglesFaceAwayFromTheSectionInside) {
    const Section s = {{2, 0, 8}, {4, 10, -2}};
    ASSERT_LT((s.x[1] - s.x[0]) * (s.y[2] - s.y[0]) - (s.x[2] - s.x[0]) * (s.y[1] - s.y[0]), 0.0f);
    const float radius = 30;
    const RingSolid mesh = solidOf(0, radius, s, 3, 3, 300);
    const double rho = radius + (s.x[0] + s.x[1] + s.x[2]) / 3.0;
    const double h = (s.y[0] + s.y[1] + s.y[2]) / 3.0;
    for (std::size_t t = 0; t < mesh.triangles.size(); ++t) {
        const RingSolid::Triangle& tri = mesh.triangles[t];
        double cx = 0, cy = 0, cz = 0;
        for (std::uint32_t v : tri) {
            cx += mesh.vertices[v].x / 3.0;
            cy += mesh.vertices[v].y / 3.0;
            cz += mesh.vertices[v].z / 3.0;
        }
        const double angle = std::atan2(cz, cx);
        const ofVec3f n = mesh.facetNormal(t);
        const double outward =
            n.x * (cx - rho * std::cos(angle)) + n.y * (cy - h) + n.z * (cz - rho * std::sin(angle));
        ASSERT_GT(outward, 0.0) << "triangle " << t;
    }
}

TEST(RingSolid, EveryShapeModeGivesAClosedSolidOfPositiveVolume) {
    const Section s = {{2, 0, 8}, {4, 10, -2}};
    for (int mode = 0; mode < shapeModeCount(); ++mode) {
        for (float cycle : {0.0f, 1.0f, 3.0f, 16.0f}) {
            SCOPED_TRACE(std::string(shapeModes()[mode].panelName) + " cycle " + std::to_string(cycle));
            const RingSolid mesh = solidOf(mode, 30, s, cycle, 2, 500);
            const RingSolid::Closedness c = mesh.checkClosedness();
            EXPECT_TRUE(c.closed());
            EXPECT_EQ(c.degenerateTriangles, 0);
            EXPECT_GT(mesh.signedVolume(), 0.0);
        }
    }
}

// A lift that differs from sample to sample shears each piece along the axis, which leaves its
// volume element rho * sin(alpha) as it was: mode 1 keeps mode 0's volume exactly.
TEST(RingSolid, WaveAllKeepsTheVolumeOfTheFlatRing) {
    const Section s = {{0, 0, 10}, {0, 10, 0}};
    const double flat = solidOf(0, 30, s).signedVolume();
    const double waved = solidOf(1, 30, s, 3, 5).signedVolume();
    EXPECT_NEAR(waved / flat, 1.0, 1e-4);
}

TEST(RingSolid, CounterClockwiseSectionTurnsTheSolidInside) {
    const Section s = {{0, 10, 0}, {0, 0, 10}};
    const RingSolid mesh = solidOf(0, 30, s);
    EXPECT_LT(mesh.signedVolume(), 0.0);
    EXPECT_NEAR(-mesh.signedVolume() / sweptVolume(s, 30, 128), 1.0, 1e-4);
}

TEST(RingSolid, TwoEqualCornersCollapseOneStripIntoDegenerateTriangles) {
    const Section s = {{2, 2, 8}, {5, 5, -6}};
    const RingSolid::Closedness c = solidOf(0, 30, s).checkClosedness();
    EXPECT_TRUE(c.closed());  // still joined edge to edge, but with no area on strip 0
    EXPECT_EQ(c.degenerateTriangles, 2 * 128);
}

}  // namespace
