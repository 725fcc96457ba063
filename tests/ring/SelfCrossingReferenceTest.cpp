// The self-crossing search against CGAL's self-intersection test (a reference, used by this
// test only) on the program's own rings: every shape mode at cycles and parameters from calm to
// steep, swept at the screen's 128 samples, where many of them cut through themselves.

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <gtest/gtest.h>

#include <vector>

#include "ring/SelfCrossing.h"
#include "ring/SweptSolid.h"

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;

TEST(SelfCrossingReference, AgreesWithCgalOnTheProgramsRings) {
    // A section of about a wedding band's size, clockwise (x radial, y height, millimetres).
    const float cornerX[3] = {0, 3, -1}, cornerY[3] = {-2.7f, 0.5f, 2.7f};
    int crossing = 0, designs = 0;
    for (int mode = 0; mode < 5; ++mode) {
        for (int cycle = 1; cycle <= 16; cycle += 3) {
            for (int width = 0; width <= 30; width += 5) {
                SCOPED_TRACE(testing::Message() << "mode " << mode << " cycle " << cycle << " parameter " << width);
                SweepInput input;
                input.shapeMode = mode;
                input.ringRadius = 8.6f;
                input.waveCycle = static_cast<float>(cycle);
                input.waveWidth = static_cast<float>(width);
                input.cornerCount = 3;
                input.cornerX = cornerX;
                input.cornerY = cornerY;
                const RingSolid ring = SweptSolid::sweep(input, 128);
                const std::vector<ofVec3f>& vertices = ring.vertices;
                const std::vector<solid::Triangle>& triangles = ring.triangles;
                Mesh mesh;
                std::vector<Mesh::Vertex_index> index;
                for (const ofVec3f& v : vertices)
                    index.push_back(mesh.add_vertex(Kernel::Point_3(v.x, v.y, v.z)));
                for (const solid::Triangle& t : triangles)
                    mesh.add_face(index[t[0]], index[t[1]], index[t[2]]);
                const bool reference = CGAL::Polygon_mesh_processing::does_self_intersect(mesh);
                EXPECT_EQ(SelfCrossing::find(vertices, triangles).has_value(), reference);
                crossing += reference;
                ++designs;
            }
        }
    }
    // The grid reaches both kinds of ring, so the agreement says something.
    EXPECT_GT(crossing, 0);
    EXPECT_LT(crossing, designs);
}

}  // namespace
