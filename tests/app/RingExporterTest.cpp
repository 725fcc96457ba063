// The ring's export: the binary STL byte by byte and through admesh, the 3MF read back with
// lib3mf, and every refusal, each of which must leave the folder as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/RingExporter.h"
#include "design/RingDesign.h"
#include "kit/ofConstants.h"
#include "ring/SweptSolid.h"
#include "tests/support/DirectoryListing.h"
#include "tests/support/MeshFiles.h"

namespace {

// Sweeps small test sections into solids, exports them with RingExporter and reads the files back
// with independent tools. A Shape holds the sweep's input, Swept turns it into the solid and its
// measure, and writeSwept passes both to the exporter. Each test gets its own temporary folder
// from the fixture, so a directory listing shows exactly what an export left behind. The expected
// counts, 768 triangles and 384 vertices, follow from three corners and 128 samples and change
// with either.
struct Shape {
    const char* name;
    int mode;
    float radius;
    float x[3], y[3];  // clockwise
    float cycle, width;
};

// The swept solid at the screen's 128 samples and its measure, which is what the exporter is given.
struct Swept {
    // The order matters: the measure is taken from the finished solid, and the exporter needs the
    // two to belong together.
    explicit Swept(const Shape& s) {
        SweepInput in;
        in.shapeMode = s.mode;
        in.ringRadius = s.radius;
        in.waveCycle = s.cycle;
        in.waveWidth = s.width;
        in.cornerCount = 3;
        in.cornerX = s.x;
        in.cornerY = s.y;
        solid = SweptSolid::sweep(in, 128);
        measure.measure(solid);
    }
    RingSolid solid;
    RingMeasure measure;
};

// Leaves out the design, so files written this way carry no title or description. On false, the
// exporter's failure() gives the reason.
bool writeSwept(RingExporter& exporter, const Swept& swept, const std::string& path, bool replace) {
    return exporter.write(swept.solid, swept.measure, path, replace);
}

// Its numbers are easy to work out by hand: area 10 * 10 / 2 = 50, centroid at 10/3 along both
// axes, and a distance from the axis of 30 to 40.
const Shape rightTriangle = {"right triangle", 0, 30, {0, 0, 10}, {0, 10, 0}, 3, 3};

class RingExporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/trivolute-export-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    // The permissions come back first, because a test that stops early may leave the folder
    // read-only and rm could then not delete what is in it.
    void TearDown() override {
        ::chmod(dir.c_str(), 0700);
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    std::string dir;
};

TEST_F(RingExporterTest, FormatFollowsTheExtensionInAnyCase) {
    EXPECT_EQ(RingExporter::formatOf("a/ring.stl"), RingExporter::Format::Stl);
    EXPECT_EQ(RingExporter::formatOf("RING.STL"), RingExporter::Format::Stl);
    EXPECT_EQ(RingExporter::formatOf("ring.3Mf"), RingExporter::Format::ThreeMf);
    EXPECT_EQ(RingExporter::formatOf("ring.obj"), RingExporter::Format::Unknown);
    // A bare "stl" has no dot and so no extension; in the next line only the last extension
    // counts.
    EXPECT_EQ(RingExporter::formatOf("stl"), RingExporter::Format::Unknown);
    EXPECT_EQ(RingExporter::formatOf("ring.stl.txt"), RingExporter::Format::Unknown);
}

TEST_F(RingExporterTest, BinaryStlHoldsEveryTriangleOutwardAndCounterClockwise) {
    const std::string path = dir + "/ring.stl";
    RingExporter exporter;
    ASSERT_TRUE(writeSwept(exporter, Swept(rightTriangle), path, false)) << exporter.failure();
    StlFile stl;
    ASSERT_TRUE(readStl(path, stl));
    // Many readers take a file beginning with "solid" for a text STL, so a binary header must not
    // start that way.
    EXPECT_NE(stl.header.compare(0, 5, "solid"), 0);
    // Three sides times 128 steps give 384 four-sided patches, each split in two: 768.
    ASSERT_EQ(stl.count, 768u);
    // The solid is the right triangle (0,0), (0,10), (10,0) swept at radius 30 about the design's
    // y, laid on its flat face y = 0: in the file every point lies between the cylinders of
    // radius 30 and 40 about z and the planes z = 0 and z = 10.
    float lowest = 1e9f, highest = -1e9f;
    for (unsigned t = 0; t < stl.count; ++t) {
        const StlTriangle& tri = stl.triangles[t];
        // Some programs read a colour from these two bytes, so they stay zero.
        EXPECT_EQ(tri.attribute, 0u);
        double e1[3], e2[3], centre[3];
        for (int k = 0; k < 3; ++k) {
            e1[k] = tri.corners[1][k] - tri.corners[0][k];
            e2[k] = tri.corners[2][k] - tri.corners[0][k];
            centre[k] = (tri.corners[0][k] + tri.corners[1][k] + tri.corners[2][k]) / 3.0;
            lowest = std::min(lowest, tri.corners[k][2]);
            highest = std::max(highest, tri.corners[k][2]);
        }
        // The cross product of two edges points to the side from which the corners run
        // counter-clockwise. It is worked out from the corners alone, so it checks the stored
        // normal independently.
        const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                             e1[0] * e2[1] - e1[1] * e2[0]};
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // Stops at a facet without area, before its length is divided by.
        ASSERT_GT(length, 0.0);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(tri.normal[k], n[k] / length, 1e-5) << "facet " << t;
        // Outward: away from the section's centroid, 30 + 10/3 from the axis and 10/3 above the
        // bed, at the facet's angle.
        const double angle = std::atan2(centre[1], centre[0]);
        const double rho = 30 + 10.0 / 3.0;
        // The dot product of the normal with the way from the centroid to the facet. A triangle is
        // convex, so each side faces away from its centroid: on the flat face the normal points
        // down and the centre lies 10/3 below, which gives a positive product.
        const double out = n[0] * (centre[0] - rho * std::cos(angle)) + n[1] * (centre[1] - rho * std::sin(angle)) +
                           n[2] * (centre[2] - 10.0 / 3.0);
        EXPECT_GT(out, 0.0) << "facet " << t;
    }
    // Compared exactly, since floats hold 0 and 10 without rounding.
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_EQ(highest, 10.0f);
}

// What a slicer sees: admesh finds nothing to mend and one part, of the closed form's volume.
TEST_F(RingExporterTest, AdmeshFindsOneClosedPartInEveryShapeMode) {
    // Modes 0 to 4 each appear at least once. The sliver tests a narrow gap: its innermost corner
    // is 9 - 7.2 = 1.8 from the axis.
    const Shape shapes[] = {
        rightTriangle,
        {"wave all", 1, 25, {2, 0, 8}, {4, 10, -2}, 5, 4},
        {"twist", 2, 20, {2, 0, 8}, {4, 10, -2}, 2, 0},
        {"sun", 3, 30, {-3, -2, 4}, {0, 6, -1}, 7, 6},
        {"scale", 4, 18, {2, 0, 8}, {4, 10, -2}, 16, 0},
        {"planet sliver", 0, 9, {3.9f, 1.1f, -7.2f}, {9.8f, -3.3f, 2.0f}, 3, 3},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        const std::string path = dir + "/" + std::string(s.name) + ".stl";
        RingExporter exporter;
        ASSERT_TRUE(writeSwept(exporter, Swept(s), path, false)) << exporter.failure();
        // An empty string means no defects. The facet count is the same in every mode, as corners
        // and samples do not change.
        EXPECT_EQ(runAdmesh(path).defects(768), "");
    }
    // Mode 0: A * 128 * sin(2 pi / 128) * rhoBar with A = 50 and rhoBar = 30 + 10/3.
    const AdmeshReport r = runAdmesh(dir + "/right triangle.stl");
    // The ring has 128 flat steps, so 128 * sin(2 pi / 128), about 6.2807, stands where a round
    // ring has 2 pi, about 6.2832. They differ by 4 parts in 10,000, more than the tolerance, so
    // the round formula would fail here.
    EXPECT_NEAR(r.volume / (50.0 * 128 * std::sin(2 * ofPi / 128) * (30 + 10.0 / 3.0)), 1.0, 1e-4);
}

// lib3mf writes coordinates as decimals with six places: read back into floats they come within
// 0.5e-6 mm plus half a float step (under 4e-6 mm below 64 mm) of the STL's.
TEST_F(RingExporterTest, ThreeMfReadsBackAsTheStlsVerticesAndTriangles) {
    const Shape s = {"twist", 2, 22, {2, 0, 8}, {4, 10, -2}, 3, 0};
    RingExporter exporter;
    ASSERT_TRUE(writeSwept(exporter, Swept(s), dir + "/ring.3MF", false)) << exporter.failure();
    ASSERT_TRUE(writeSwept(exporter, Swept(s), dir + "/ring.stl", false)) << exporter.failure();
    ThreeMfMesh three;
    std::string why;
    ASSERT_TRUE(readThreeMf(dir + "/ring.3MF", three, why)) << why;
    EXPECT_TRUE(three.millimetres);
    EXPECT_EQ(three.objects, 1);
    EXPECT_EQ(three.buildItems, 1);
    // Vertices are shared here, 3 * 128 = 384, whereas the STL repeats them as 768 * 3 = 2304
    // corners.
    ASSERT_EQ(three.vertices.size(), 384u);
    StlFile stl;
    ASSERT_TRUE(readStl(dir + "/ring.stl", stl));
    ASSERT_EQ(three.triangles.size(), stl.triangles.size());
    // Triangles are matched by index and corner by corner, so both formats must list them in the
    // same order and start each at the same corner.
    for (size_t t = 0; t < stl.triangles.size(); ++t) {
        for (int c = 0; c < 3; ++c) {
            // Checked first because the index is used to look up the vertex just below.
            ASSERT_LT(three.triangles[t][c], 384u);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(three.vertices[three.triangles[t][c]][k], stl.triangles[t].corners[c][k], 4e-6)
                    << "triangle " << t;
            }
        }
    }
}

// The 3MF names the design it was made from, in the metadata every reader knows: lib3mf reads it
// back (its 1.x reader hands the XML's text back undecoded, so the markup characters of the
// inscription come back as their entities), and PrusaSlicer imports the package.
TEST_F(RingExporterTest, ThreeMfCarriesTheDesignsNameAndValues) {
    RingDesign design = RingDesign::defaults();
    design.year = 1969, design.month = 7, design.day = 20;
    // The numbers 3, 4 and 2 must come back as Earth, Mars and Venus in this order, both in the
    // title and in the bodies line.
    design.bodies[0] = 3, design.bodies[1] = 4, design.bodies[2] = 2;
    design.inscription = "A&B <x>";
    design.process = 3;
    RingExporter exporter;
    const std::string path = dir + "/ring.3mf";
    // The solid is not this design's own ring: the geometry comes from the solid and the metadata
    // from the design, so each can be checked by itself. The temporaries last until the whole call
    // is done.
    ASSERT_TRUE(exporter.write(Swept(rightTriangle).solid, Swept(rightTriangle).measure, path, false, &design))
        << exporter.failure();
    ThreeMfMesh three;
    std::string why;
    ASSERT_TRUE(readThreeMf(path, three, why)) << why;
    ASSERT_EQ(three.metadata.size(), 3u);
    EXPECT_EQ(three.metadata[0], std::make_pair(std::string("Title"), std::string("Ring of 20 July 1969, Earth, Mars, Venus")));
    EXPECT_EQ(three.metadata[1].first, "Application");
    // rfind at position 0 tests for a beginning; what follows the space is left open.
    EXPECT_EQ(three.metadata[1].second.rfind("trivolute ", 0), 0u);
    EXPECT_EQ(three.metadata[2].first, "Description");
    const std::string& values = three.metadata[2].second;
    // The line break in each entry fixes where the value ends, so "scale: 10" would not be
    // satisfied by "scale: 100".
    for (const char* line : {"date: 1969-07-20\n", "bodies: earth,mars,venus\n", "sky: model\n", "time: 00:00\n",
                             "zone: UTC\n", "scale: 10\n", "radius: 30\n", "mode: normal\n", "cycle: 3\n",
                             "parameter: 3\n", "tolerance: 0.005\n", "bore: as-drawn\n", "dome: 0.3\n",
                             "process: plastic-print\n", "metal: sterling-silver\n", "shrinkage: 0\n"}) {
        EXPECT_NE(values.find(line), std::string::npos) << line << " in\n" << values;
    }
    EXPECT_NE(values.find("inscription: A&amp;B &lt;x&gt;"), std::string::npos) << values;
    // A solid without its design says only what made it.
    ASSERT_TRUE(writeSwept(exporter, Swept(rightTriangle), dir + "/bare.3mf", false)) << exporter.failure();
    ThreeMfMesh bare;
    ASSERT_TRUE(readThreeMf(dir + "/bare.3mf", bare, why)) << why;
    ASSERT_EQ(bare.metadata.size(), 1u);
    EXPECT_EQ(bare.metadata[0].first, "Application");

    const std::string log = dir + "/prusa.txt";
    // Needs prusa-slicer on the path; a missing program or a failed import gives a non-zero status
    // and stops the test. The log collects both output streams for the checks below.
    ASSERT_EQ(std::system(("prusa-slicer --info '" + path + "' > '" + log + "' 2>&1").c_str()), 0);
    std::ifstream in(log);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("manifold = yes"), std::string::npos) << said;
    EXPECT_NE(said.find("min_z = 0.000000"), std::string::npos) << said;
    ::unlink(log.c_str());
}

TEST_F(RingExporterTest, RefusalsSayWhyAndLeaveTheFolderAsItWas) {
    // The first two corners are both (2, 5), which leaves a line instead of a triangle.
    const Shape equalBodies = {"equal", 0, 30, {2, 2, 8}, {5, 5, -6}, 3, 3};
    // All three corners lie on y = 10 - 2x: 3 gives 4, 0 gives 10 and 8 gives -6.
    const Shape collinear = {"collinear", 0, 30, {3, 0, 8}, {4, 10, -6}, 3, 3};
    // The third corner lands at 4 - 10 = -6, beyond the axis; in the next shape it lands at 10 -
    // 10 = 0, exactly on it, which is refused just the same.
    const Shape throughAxis = {"axis", 0, 4, {0, 0, -10}, {0, 10, 0}, 3, 3};
    const Shape touchingAxis = {"touching", 0, 10, {0, 0, -10}, {0, 10, 0}, 3, 3};
    // The corners alone stay 12 - 5 = 7 clear of the axis, so the refusal has to take the lobes
    // into account.
    const Shape sunThroughAxis = {"sun lobes", 3, 12, {0, 0, -5}, {0, 5, 0}, 3, 8};
    struct Case {
        const char* name;
        Shape shape;
        std::string file;
        const char* reason;
    };
    // The last two rows use a sound triangle, so only the path can be the reason. Each reason is a
    // part of the message, not all of it.
    const Case cases[] = {
        {"two equal bodies", equalBodies, "a.stl", "no triangle: two bodies the same"},
        {"collinear corners", collinear, "a.3mf", "no triangle: bodies in a line"},
        {"band through the axis", throughAxis, "a.stl", "band touches/crosses the axis"},
        {"band touching the axis", touchingAxis, "a.stl", "band touches/crosses the axis"},
        {"lobes reaching the axis", sunThroughAxis, "a.3mf", "band touches/crosses the axis"},
        {"other extension", rightTriangle, "a.obj", "must end in .stl or .3mf"},
        {"missing folder", rightTriangle, "missing/a.stl", "no such folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RingExporter exporter;
        EXPECT_FALSE(writeSwept(exporter, Swept(c.shape), dir + "/" + c.file, false));
        EXPECT_NE(exporter.failure().find(c.reason), std::string::npos) << exporter.failure();
        // No partial or temporary file may remain. The cases share one folder, so a leftover would
        // also fail the ones after it.
        EXPECT_TRUE(listDirectory(dir).empty());
    }
}

TEST_F(RingExporterTest, AnExistingFileIsKeptUnlessReplacingIsAsked) {
    const std::string path = dir + "/ring.stl";
    std::ofstream(path) << "keep me";
    RingExporter exporter;
    EXPECT_FALSE(writeSwept(exporter, Swept(rightTriangle), path, false));
    EXPECT_NE(exporter.failure().find("exists"), std::string::npos) << exporter.failure();
    std::ifstream in(path);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "keep me");
    // Exactly one name: the refused export left nothing beside the old file.
    EXPECT_EQ(listDirectory(dir), std::vector<std::string>{"ring.stl"});

    // The same exporter is used again, so an earlier refusal must not stop a later write.
    ASSERT_TRUE(writeSwept(exporter, Swept(rightTriangle), path, true)) << exporter.failure();
    StlFile stl;
    EXPECT_TRUE(readStl(path, stl));
    EXPECT_EQ(listDirectory(dir), std::vector<std::string>{"ring.stl"});
}

TEST_F(RingExporterTest, AFolderThatCannotBeWrittenIsRefused) {
    // Permission bits do not hold root back, so the write would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    // Mode 0500 still lets the folder be listed and entered, but no file can be created in it.
    ASSERT_EQ(::chmod(dir.c_str(), 0500), 0);
    RingExporter exporter;
    EXPECT_FALSE(writeSwept(exporter, Swept(rightTriangle), dir + "/ring.stl", false));
    EXPECT_NE(exporter.failure().find("cannot be written"), std::string::npos) << exporter.failure();
    ::chmod(dir.c_str(), 0700);
    EXPECT_TRUE(listDirectory(dir).empty());
}

}  // namespace
