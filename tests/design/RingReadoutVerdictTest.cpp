// The readout's verdict line for bands worked by hand, judged by the pipeline as the window's
// worker judges its ring: a wedding band that is ready to cast, and one whose wall is too thin,
// named with its thickness, where it is and what casting needs, and the weight in silver.

#include <gtest/gtest.h>

#include <string>

#include "design/RingPipeline.h"
#include "ring/RingReadout.h"
#include "tests/support/TestBand.h"

namespace {

// The band's own solid, judged for the design's process (cast in metal) and metal (sterling
// silver), as RingPipeline::buildJudged judges the file's solid.
RingBuild judged(const TestBand& band) {
    RingBuild b;
    b.design = RingDesign::defaults();
    b.solid.vertices = band.vertices;
    b.solid.triangles = band.triangles;
    b.solid.samples = band.bore.samples;
    b.solid.corners = band.bore.corners;
    b.solid.sampleAngles = band.bore.sampleAngles;
    b.solid.tolerance = 0.005;
    b.measure.measure(b.solid);
    RingPipeline::judge(b);
    return b;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(RingReadoutVerdict, AReadyBandAndAThinOne) {
    // 8.6 mm inside (ISO 54), 1.8 mm thick, 4 mm high, 720 sides: its wall through the metal is
    // its thickness, 1.8 x cos(pi / 720); pi (10.4^2 - 8.6^2) 4 = 429.8 mm^3 (the 720-gon's
    // 429.8 too), 4.47 g of sterling silver at 10.40 g/cm^3.
    RingBuild b = judged(TestBand::make(8.6, 10.4, 4, 0, 720, 2));
    ASSERT_TRUE(b.refusal.empty()) << b.refusal;
    EXPECT_NEAR(b.wall.thickness, 1.8, 0.001);
    EXPECT_NEAR(b.facts.volume, 429.8, 0.1);
    EXPECT_EQ(b.verdict, "cast in metal: ready");
    RingReadout readout;
    readout.judged(b.facts);
    EXPECT_EQ(readout.line(2), "cast in metal: ready, ~4.5 g");

    // 0.6 mm thick: under casting's 0.8 mm. pi (9.2^2 - 8.6^2) 4 = 135.7 mm^3, 1.41 g. The full
    // line names the rule, the wall and where; the readout's, in 32 characters, keeps the
    // figures and the weight.
    b = judged(TestBand::make(8.6, 9.2, 4, 0, 720, 2));
    ASSERT_TRUE(b.refusal.empty()) << b.refusal;
    EXPECT_NEAR(b.wall.thickness, 0.6, 0.001);
    const std::string at = RingVerdict::degrees(b.wall.angle);
    EXPECT_EQ(b.verdict, "cast in metal: wall 0.60 mm at " + at + ", needs 0.8");
    readout.judged(b.facts);
    EXPECT_EQ(readout.line(2), "wall 0.60 at " + at + " < 0.8, ~1.4 g");
    EXPECT_TRUE(endsWith(readout.line(2), "\xC2\xB0 < 0.8, ~1.4 g")) << readout.line(2);
}

}  // namespace
