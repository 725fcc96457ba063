// The welded ring mesh: its shape (vertices, triangles, one closed surface of genus one), the
// direction its triangles face, and its volume against the closed form for a triangle swept
// along a regular 128-gon, in every shape mode the window offers.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "kit/ofConstants.h"
#include "ring/RingMesh.h"
#include "ring/RingSweep.h"

namespace {

struct Section {
    float x[3], y[3];  // clockwise seen with x to the right and y up
};

std::unique_ptr<RingSweep> swept(int mode, float radius, const Section& section, float cycle = 3,
                                 float width = 3) {
    auto ring = std::make_unique<RingSweep>();
    ring->rebuild(mode, radius, 0.0f, section.x, section.y, cycle, width);
    return ring;
}

RingMesh meshOf(const RingSweep& ring) {
    RingMesh mesh;
    mesh.build(ring.vertices);
    return mesh;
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

TEST(RingMesh, HasSharedVerticesAndTrianglesOfOneClosedSurfaceOfGenusOne) {
    const Section s = {{0, 0, 10}, {0, 10, 0}};
    const RingMesh mesh = meshOf(*swept(0, 30, s));
    EXPECT_EQ(mesh.vertices().size(), 384u);
    EXPECT_EQ(RingMesh::triangles().size(), 768u);
    const RingMesh::Closedness c = mesh.checkClosedness();
    EXPECT_TRUE(c.closed());
    EXPECT_EQ(c.openEdges, 0);
    EXPECT_EQ(c.overSharedEdges, 0);
    EXPECT_EQ(c.sameDirectionEdges, 0);
    EXPECT_EQ(c.degenerateTriangles, 0);
    // V - E + F = 0: a torus, so the closing samples are joined to the first ones, not capped.
    EXPECT_EQ(c.edgeCount, 1152);
    for (const RingMesh::Triangle& t : RingMesh::triangles()) {
        for (std::uint32_t v : t) EXPECT_LT(v, 384u);
    }
}

TEST(RingMesh, Mode0VolumeIsTheTriangleSweptAlongARegular128Gon) {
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
        const RingMesh mesh = meshOf(*swept(0, c.radius, s));
        const double want = sweptVolume(s, c.radius, 128);
        EXPECT_NEAR(mesh.signedVolume() / want, 1.0, 1e-4) << "want " << want;
        EXPECT_TRUE(mesh.checkClosedness().closed());
    }
}

// A point inside the solid next to each triangle: the section's centroid carried to the
// triangle's mean angle. Outward triangles face away from it.
TEST(RingMesh, Mode0TrianglesFaceAwayFromTheSectionInside) {
    const Section s = {{2, 0, 8}, {4, 10, -2}};
    ASSERT_LT((s.x[1] - s.x[0]) * (s.y[2] - s.y[0]) - (s.x[2] - s.x[0]) * (s.y[1] - s.y[0]), 0.0f);
    const float radius = 30;
    const RingMesh mesh = meshOf(*swept(0, radius, s));
    const double rho = radius + (s.x[0] + s.x[1] + s.x[2]) / 3.0;
    const double h = (s.y[0] + s.y[1] + s.y[2]) / 3.0;
    for (int t = 0; t < RingMesh::triangleCount; ++t) {
        const RingMesh::Triangle& tri = RingMesh::triangles()[t];
        double cx = 0, cy = 0, cz = 0;
        for (std::uint32_t v : tri) {
            cx += mesh.vertices()[v].x / 3.0;
            cy += mesh.vertices()[v].y / 3.0;
            cz += mesh.vertices()[v].z / 3.0;
        }
        const double angle = std::atan2(cz, cx);
        const ofVec3f n = mesh.facetNormal(t);
        const double outward =
            n.x * (cx - rho * std::cos(angle)) + n.y * (cy - h) + n.z * (cz - rho * std::sin(angle));
        ASSERT_GT(outward, 0.0) << "triangle " << t;
    }
}

TEST(RingMesh, EveryShapeModeGivesAClosedSolidOfPositiveVolume) {
    const Section s = {{2, 0, 8}, {4, 10, -2}};
    const char* names[] = {"normal", "wave all", "twist", "sun", "scale"};
    for (int mode = 0; mode < 5; ++mode) {
        for (float cycle : {0.0f, 1.0f, 3.0f, 16.0f}) {
            SCOPED_TRACE(std::string(names[mode]) + " cycle " + std::to_string(cycle));
            const RingMesh mesh = meshOf(*swept(mode, 30, s, cycle, 2));
            const RingMesh::Closedness c = mesh.checkClosedness();
            EXPECT_TRUE(c.closed());
            EXPECT_EQ(c.degenerateTriangles, 0);
            EXPECT_GT(mesh.signedVolume(), 0.0);
        }
    }
}

// A lift that differs from sample to sample shears each piece along the axis, which leaves its
// volume element rho * sin(alpha) as it was: mode 1 keeps mode 0's volume exactly.
TEST(RingMesh, WaveAllKeepsTheVolumeOfTheFlatRing) {
    const Section s = {{0, 0, 10}, {0, 10, 0}};
    const double flat = meshOf(*swept(0, 30, s)).signedVolume();
    const double waved = meshOf(*swept(1, 30, s, 3, 5)).signedVolume();
    EXPECT_NEAR(waved / flat, 1.0, 1e-4);
}

TEST(RingMesh, CounterClockwiseSectionTurnsTheSolidInside) {
    const Section s = {{0, 10, 0}, {0, 0, 10}};
    const RingMesh mesh = meshOf(*swept(0, 30, s));
    EXPECT_LT(mesh.signedVolume(), 0.0);
    EXPECT_NEAR(-mesh.signedVolume() / sweptVolume(s, 30, 128), 1.0, 1e-4);
}

TEST(RingMesh, TwoEqualCornersCollapseOneStripIntoDegenerateTriangles) {
    const Section s = {{2, 2, 8}, {5, 5, -6}};
    const RingMesh::Closedness c = meshOf(*swept(0, 30, s)).checkClosedness();
    EXPECT_TRUE(c.closed());  // still joined edge to edge, but with no area on strip 0
    EXPECT_EQ(c.degenerateTriangles, 2 * RingMesh::sampleCount);
}

}  // namespace
