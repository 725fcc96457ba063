// Letters cut into a band's bore: the solid stays one closed, outward part (our edge count and
// admesh), its volume drops by the letters' area times their depth (the closed form for a
// cylinder), every new triangle keeps to the bore or the floor within the tolerance, the letters
// read the right way round from the axis, and what does not fit is refused with what does.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/ofConstants.h"
#include "ring/InscriptionCut.h"
#include "ring/InscriptionFont.h"
#include "ring/InscriptionLayout.h"
#include "ring/InscriptionText.h"
#include "tests/support/MeshFiles.h"
#include "tests/support/TestBand.h"

namespace {

// ISO 54: a bore of 17.2 mm across, a band 1.8 mm thick and 4 mm high.
constexpr double boreRadius = 8.6, outerRadius = 10.4, bandHeight = 4;

class InscriptionCutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(font.open(InscriptionFont::defaultPath, why)) << why;
    }
    InscriptionLayout lay(const std::string& text, double height) {
        std::u32string decoded;
        std::string why;
        EXPECT_TRUE(InscriptionText::decode(text, decoded, why)) << why;
        InscriptionLayout layout;
        EXPECT_TRUE(InscriptionLayout::lay(decoded, font, height, 0.005, layout, why)) << why;
        return layout;
    }
    static TestBand flatBand(double height = bandHeight) {
        return TestBand::make(boreRadius, outerRadius, height, 0, 360, 2);
    }
    static TestBand comfortBand() {
        return TestBand::make(boreRadius, outerRadius, bandHeight, 0.3, 360, 17);
    }
    InscriptionFont font;
};

const char* const suggestion = "20\u00B7VII\u00B71969 \u2641\u2642\u2640";

double radiusOf(const ofVec3f& p) { return std::hypot(static_cast<double>(p.x), static_cast<double>(p.z)); }

TEST_F(InscriptionCutTest, LeavesOneClosedOutwardPartThatAdmeshAccepts) {
    enum class Bore { flat, comfort, comfortByCorners, ridge, coarseDome };
    struct Case {
        const char* name;
        Bore bore;
        const char* text;
        double angle;
    };
    const Case cases[] = {
        {"flat, the suggestion", Bore::flat, suggestion, 0},
        {"comfort, the suggestion", Bore::comfort, suggestion, 0},
        {"flat, counters and islands", Bore::flat, "@O8B%", 137},
        {"comfort, across the seam", Bore::comfort, "LOVE", 90},
        {"flat, every symbol", Bore::flat, "\u2609\u263F\u2640\u2641\u2642\u2643\u2644\u2645\u2646", -30},
        {"comfort, no designed surface given", Bore::comfortByCorners, suggestion, 10},
        {"a ridge inside the dome", Bore::ridge, suggestion, 0},
        // Five corners on the dome: its chords stray 0.019 mm from it, more than the tolerance.
        // The triangles along the rim may stray as its edges do; refining them split a rim edge
        // and left the patch open beside it.
        {"a dome of few corners, the rim kept", Bore::coarseDome, suggestion, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBand band = c.bore == Bore::flat ? flatBand()
                        : c.bore == Bore::coarseDome
                            ? TestBand::make(boreRadius, outerRadius, bandHeight, 0.3, 360, 5)
                            : comfortBand();
        if (c.bore == Bore::comfortByCorners) band.bore.radius = nullptr;
        if (c.bore == Bore::ridge) {
            // The middle corner of the dome stands 0.1 mm further in, as a corner of the triangle
            // inside the designed bore leaves it: the letters follow the corners.
            for (int i = 0; i < band.bore.samples; ++i) {
                ofVec3f& p = band.vertices[band.bore.corners * i + 8];
                p.x *= static_cast<float>(1 - 0.1 / boreRadius);
                p.z *= static_cast<float>(1 - 0.1 / boreRadius);
            }
        }
        const std::size_t before = band.vertices.size();
        InscriptionPlacement placement;
        placement.angle = c.angle;
        std::string why;
        InscriptionCut::Figures figures;
        ASSERT_TRUE(InscriptionCut::cut(band.vertices, band.triangles, band.bore, lay(c.text, 2), placement,
                                        why, &figures))
            << why;
        EXPECT_GT(band.vertices.size(), before);
        EXPECT_GT(figures.trianglesRemoved, 0);
        EXPECT_EQ(band.faultyEdges(), 0);
        EXPECT_GT(band.signedVolume(), 0);
        char path[] = "/tmp/inscription_cut_XXXXXX.stl";
        const int fd = mkstemps(path, 4);
        ASSERT_GE(fd, 0);
        close(fd);
        ASSERT_TRUE(band.writeStl(path));
        const AdmeshReport report = runAdmesh(path);
        std::remove(path);
        EXPECT_EQ(report.defects(static_cast<int>(band.triangles.size())), "") << report.output;
        EXPECT_NEAR(report.volume, band.signedVolume(), 1e-3 * report.volume);
    }
}

// Cut to depth d into a cylinder of radius R, letters of area A (measured along the arc at R)
// take A d (1 + d / 2R): each column of them is the ring between R and R + d.
TEST_F(InscriptionCutTest, VolumeDropsByTheLettersAreaTimesTheirDepth) {
    for (double depth : {0.1, 0.3, 0.5}) {
        SCOPED_TRACE(depth);
        TestBand band = flatBand();
        const double whole = band.signedVolume();
        const InscriptionLayout layout = lay(suggestion, 2);
        InscriptionPlacement placement;
        placement.depth = depth;
        std::string why;
        ASSERT_TRUE(InscriptionCut::cut(band.vertices, band.triangles, band.bore, layout, placement, why))
            << why;
        const double expected = layout.area() * depth * (1 + depth / (2 * boreRadius));
        EXPECT_NEAR(whole - band.signedVolume(), expected, 0.01 * expected);
    }
    // On the comfort bore, r = R + 0.3 t^2 over the band's half height 2 mm (t from -1 to 1), the
    // floor lies toward the dome's centre of curvature, 1 / 0.15 mm away: square to the bore the
    // letters shrink across the line by d * 0.15 / 2 on average, and grow along it by r / R,
    // under 1.6 % where they stand.
    TestBand band = comfortBand();
    const double whole = band.signedVolume();
    const InscriptionLayout layout = lay(suggestion, 2);
    std::string why;
    ASSERT_TRUE(
        InscriptionCut::cut(band.vertices, band.triangles, band.bore, layout, InscriptionPlacement(), why))
        << why;
    const double expected = layout.area() * 0.3 * (1 + 0.3 / (2 * boreRadius)) * (1 - 0.3 * 0.15 / 2);
    EXPECT_GT(whole - band.signedVolume(), 0.995 * expected);
    EXPECT_LT(whole - band.signedVolume(), 1.016 * expected);
}

// Every triangle made lies on the bore (radius R), on the floor (R + d) or is a wall between;
// their middles and their edges' middles stray inward from those cylinders by no more than the
// tolerance.
TEST_F(InscriptionCutTest, NewTrianglesKeepToTheBoreAndTheFloorWithinTheTolerance) {
    TestBand band = flatBand();
    const std::size_t before = band.vertices.size();
    InscriptionPlacement placement;
    std::string why;
    ASSERT_TRUE(
        InscriptionCut::cut(band.vertices, band.triangles, band.bore, lay(suggestion, 2), placement, why))
        << why;
    for (std::size_t v = before; v < band.vertices.size(); ++v) {
        const double r = radiusOf(band.vertices[v]);
        EXPECT_TRUE(std::fabs(r - boreRadius) < 1e-5 || std::fabs(r - boreRadius - 0.3) < 1e-5) << r;
    }
    int onBore = 0, onFloor = 0, walls = 0;
    for (const auto& t : band.triangles) {
        const ofVec3f &a = band.vertices[t[0]], &b = band.vertices[t[1]], &c = band.vertices[t[2]];
        const double ra = radiusOf(a), rb = radiusOf(b), rc = radiusOf(c);
        const double lo = std::min({ra, rb, rc}), hi = std::max({ra, rb, rc});
        if (hi - lo > 1e-4) {
            ++walls;
            continue;
        }
        if (lo > outerRadius - 1e-3) continue;
        (std::fabs(lo - boreRadius) < 1e-4 ? onBore : onFloor)++;
        for (const ofVec3f& p : {(a + b + c) / 3, (a + b) / 2, (b + c) / 2, (c + a) / 2})
            EXPECT_LE(lo - radiusOf(p), placement.tolerance);
    }
    EXPECT_GT(onBore, 0);
    EXPECT_GT(onFloor, 0);
    EXPECT_GT(walls, 0);
}

// Held and looked into: from the axis, facing +z (angle 0) with +y up, the reader's right is -x.
// An L's foot runs from the stem to the right, so the floor's lowest part lies further toward -x
// than its stem's top; at 90 degrees the letters face +x and the foot runs toward +z.
TEST_F(InscriptionCutTest, LettersReadTheRightWayRoundFromTheAxis) {
    struct Case {
        double angle;
        ofVec3f facing, right;
    };
    const Case cases[] = {
        {0, {0, 0, 1}, {-1, 0, 0}}, {90, {1, 0, 0}, {0, 0, 1}}, {180, {0, 0, -1}, {1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        TestBand band = flatBand();
        const std::size_t before = band.vertices.size();
        InscriptionPlacement placement;
        placement.angle = c.angle;
        std::string why;
        ASSERT_TRUE(
            InscriptionCut::cut(band.vertices, band.triangles, band.bore, lay("L", 2), placement, why))
            << why;
        double footRight = 0, stemRight = 0;
        int foot = 0, stem = 0;
        for (std::size_t v = before; v < band.vertices.size(); ++v) {
            const ofVec3f& p = band.vertices[v];
            if (radiusOf(p) < boreRadius + 0.29) continue;  // floor vertices only
            EXPECT_GT(p.x * c.facing.x + p.z * c.facing.z, boreRadius);
            const double right = p.x * c.right.x + p.z * c.right.z;
            if (p.y < bandHeight / 2 - 0.6) footRight += right, ++foot;
            if (p.y > bandHeight / 2 + 0.6) stemRight += right, ++stem;
        }
        ASSERT_GT(foot, 0);
        ASSERT_GT(stem, 0);
        EXPECT_GT(footRight / foot, stemRight / stem + 0.3);
    }
}

// The outlines a view draws are the walls' top edges: every point is a vertex the cut made on
// the bore, one loop per outer and hole of the ink, and they read as the cut does ("L" at 0°:
// its foot to the right, -x, of its stem, seen from the axis).
TEST_F(InscriptionCutTest, OutlinesAreTheWallsTopEdgesOnTheBore) {
    struct Case {
        const char* text;
        bool comfort;
    };
    for (const Case& c : {Case{"L", false}, Case{suggestion, false}, Case{"@O8B%", true}}) {
        SCOPED_TRACE(c.text);
        TestBand band = c.comfort ? comfortBand() : flatBand();
        const std::size_t before = band.vertices.size();
        const InscriptionLayout layout = lay(c.text, 2);
        std::size_t loops = 0;
        for (const InscriptionLayout::Region& r : layout.regions) loops += 1 + r.holes.size();
        std::string why;
        InscriptionCut::Figures figures;
        ASSERT_TRUE(InscriptionCut::cut(band.vertices, band.triangles, band.bore, layout, InscriptionPlacement(),
                                        why, &figures))
            << why;
        ASSERT_EQ(figures.outlines.size(), loops);
        double footRight = 1e9, stemRight = 1e9;
        for (const std::vector<ofVec3f>& loop : figures.outlines) {
            ASSERT_GE(loop.size(), 3u);
            for (const ofVec3f& p : loop) {
                bool made = false;
                for (std::size_t v = before; v < band.vertices.size() && !made; ++v) made = band.vertices[v] == p;
                EXPECT_TRUE(made) << p.x << " " << p.y << " " << p.z;
                EXPECT_NEAR(radiusOf(p), band.bore.radius(p.y), 0.005);
                if (p.y < bandHeight / 2 - 0.6) footRight = std::min(footRight, static_cast<double>(p.x));
                if (p.y > bandHeight / 2 + 0.6) stemRight = std::min(stemRight, static_cast<double>(p.x));
            }
        }
        if (std::string(c.text) == "L") {
            EXPECT_LT(footRight, stemRight - 0.3);
        }
    }
}

TEST_F(InscriptionCutTest, RefusesWhatDoesNotFitWithTheMostThatFitsAndLeavesTheSolid) {
    struct Case {
        const char* name;
        std::string text;
        double letterHeight, bandHeight;
        const char* whyHas;
    };
    // The circumference at R = 8.6 is 54.035 mm. Forty I's at 3 mm (3 / 1493 mm a unit) run
    // 39 * 762 + 385 units, 60.49 mm; k of them with the gap of 3 mm fit while
    // (k - 1) * 1.5311 + 0.7736 + 3 <= 54.035: 33. All forty fit at 3 * 54.035 / 63.49 = 2.553.
    // An I at 3 mm in a band 3 mm high has 2.6 mm between the margins: 2.6 mm letters fit.
    const Case cases[] = {
        {"too long", std::string(40, 'I'), 3, bandHeight, "fits 33 characters at 3 mm, or all 40 at 2.55 mm"},
        {"too tall", "I", 3, 3,
         "letters 3 mm high stand 3 mm, more than the 2.6 mm the bore has for them (3 mm "
         "high less 0.2 mm at each edge): fits letters up to 2.6 mm high"},
        {"no room", "I", 0.8, 1.0, "fits no letters, the lowest being 0.8 mm"},
        {"too long and too tall", std::string(40, 'I'), 3, 3, "fits letters up to 2.55 mm high"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBand band = flatBand(c.bandHeight);
        const auto vertices = band.vertices;
        const auto triangles = band.triangles;
        std::string why;
        EXPECT_FALSE(InscriptionCut::cut(band.vertices, band.triangles, band.bore,
                                         lay(c.text, c.letterHeight), InscriptionPlacement(), why));
        EXPECT_NE(why.find(c.whyHas), std::string::npos) << why;
        EXPECT_EQ(band.vertices.size(), vertices.size());
        EXPECT_EQ(band.triangles, triangles);
    }
}

TEST_F(InscriptionCutTest, ATextOfSpacesCutsNothing) {
    TestBand band = flatBand();
    const auto triangles = band.triangles;
    std::string why;
    EXPECT_TRUE(InscriptionCut::cut(band.vertices, band.triangles, band.bore, lay("   ", 2),
                                    InscriptionPlacement(), why));
    EXPECT_EQ(band.triangles, triangles);
}

}  // namespace
