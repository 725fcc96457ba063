// The pipeline's inscription stage: a design's text, height, depth and angle cut into a bore
// (here a plain band's, as the sweep lays it out), the letter height from the bore when none is
// chosen, the figures it hands on, and the refusals: no bore to cut into, a text refused.

#include <gtest/gtest.h>

#include "design/RingPipeline.h"
#include "ring/InscriptionText.h"
#include "tests/support/TestBand.h"

namespace {

// ISO 54, 1.8 mm thick, 4 mm high.
RingSolid bandSolid(const TestBand& band) {
    RingSolid solid;
    solid.vertices = band.vertices;
    solid.triangles = band.triangles;
    solid.samples = band.bore.samples;
    solid.corners = band.bore.corners;
    solid.sampleAngles = band.bore.sampleAngles;
    solid.tolerance = 0.005;
    return solid;
}

RingDesign inscribed(const std::string& text) {
    RingDesign design = RingDesign::defaults();
    design.inscription = text;
    return design;
}

TEST(RingPipelineInscription, CutsTheDesignsTextAtItsDepthWithLettersFromTheBandsHeight) {
    const TestBand band = TestBand::make(8.6, 10.4, 4, 0, 360, 2);
    int bodies[3] = {3, 4, 2};
    RingDesign design = inscribed(InscriptionText::suggestion(1969, 7, 20, bodies));
    design.inscriptionDepth = 0.4f;
    RingSolid solid = bandSolid(band);
    const double whole = solid.signedVolume();
    RingInscription out;
    EXPECT_EQ(RingPipeline::inscribe(design, &band.bore, solid, out), "");
    EXPECT_TRUE(out.cut);
    EXPECT_DOUBLE_EQ(out.letterHeight, 2.0);  // 4 mm less 1, at most 2
    EXPECT_FLOAT_EQ(static_cast<float>(out.depth), 0.4f);
    EXPECT_TRUE(solid.checkClosedness().closed());
    EXPECT_NEAR(out.removedVolume, whole - solid.signedVolume(), 1e-9);
    EXPECT_NEAR(out.removedVolume, out.area * 0.4 * (1 + 0.4 / (2 * 8.6)), 0.01 * out.removedVolume);
    // At 2 mm every stroke, the planets' widened symbols' too, is at least the 0.3 mm a cast
    // ring keeps; the digits' narrowest are 0.32 mm.
    EXPECT_GE(out.thinnestStroke, 0.3);
    EXPECT_LE(out.thinnestStroke, 0.33);
    // A file's build leaves the stroke out and cuts the same solid.
    RingSolid forFile = bandSolid(band);
    RingInscription unmeasured;
    EXPECT_EQ(RingPipeline::inscribe(design, &band.bore, forFile, unmeasured, false), "");
    EXPECT_EQ(unmeasured.thinnestStroke, 0);
    EXPECT_EQ(forFile.vertices, solid.vertices);
    EXPECT_EQ(forFile.triangles, solid.triangles);

    // A chosen height holds, and a band 2.5 mm high takes letters 1.5 mm high by default.
    design.inscriptionHeight = 1.2f;
    solid = bandSolid(band);
    EXPECT_EQ(RingPipeline::inscribe(design, &band.bore, solid, out), "");
    EXPECT_FLOAT_EQ(static_cast<float>(out.letterHeight), 1.2f);
    const TestBand low = TestBand::make(8.6, 10.4, 2.5, 0, 360, 2);
    design.inscriptionHeight = 0;
    design.inscription = "LOVE";
    solid = bandSolid(low);
    EXPECT_EQ(RingPipeline::inscribe(design, &low.bore, solid, out), "");
    EXPECT_DOUBLE_EQ(out.letterHeight, 1.5);
}

TEST(RingPipelineInscription, RefusesWithoutABoreAndLeavesTheSolid) {
    const TestBand band = TestBand::make(8.6, 10.4, 4, 0, 360, 2);
    struct Case {
        const char* text;
        bool withBore;
        const char* why;
    };
    const Case cases[] = {
        {"LOVE", false, "an inscription is cut into a bore of revolution"},
        {"5 \u20AC", true, "(U+20AC) is not one the inscription can cut"},
        {"IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII", true, "fits 33 characters at 3 mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RingDesign design = inscribed(c.text);
        if (c.text[0] == 'I') design.inscriptionHeight = 3.0f;
        RingSolid solid = bandSolid(band);
        RingInscription out;
        const std::string why = RingPipeline::inscribe(design, c.withBore ? &band.bore : nullptr, solid, out);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_FALSE(out.cut);
        EXPECT_EQ(solid.triangles, band.triangles);
    }
    // No text, nothing to do.
    RingSolid solid = bandSolid(band);
    RingInscription out;
    EXPECT_EQ(RingPipeline::inscribe(RingDesign::defaults(), nullptr, solid, out), "");
    EXPECT_FALSE(out.cut);
}

TEST(RingPipelineInscription, ABuildWithAnInscriptionOnTheAsDrawnInsideIsRefusedUncut) {
    RingDesign design = inscribed("LOVE");
    const RingBuild plain = RingPipeline::build(RingDesign::defaults());
    const RingBuild build = RingPipeline::build(design);
    EXPECT_EQ(build.refusal.rfind("inscription: an inscription is cut into a bore of revolution", 0), 0u)
        << build.refusal;
    EXPECT_EQ(build.solid.triangles, plain.solid.triangles);
}

}  // namespace

// The window's build hands its letters on before it measures their thinnest stroke, the slowest
// of the stage; the judged build then holds the stroke build measures, on the file's solid.
TEST(RingPipelineInscription, AJudgedBuildHandsOnTheLettersBeforeTheirStroke) {
    RingDesign design = RingDesign::defaults();
    design.bore = 1;  // flat
    int bodies[3];
    RingPipeline::bodiesOf(design, bodies);
    design.inscription = InscriptionText::suggestion(design.year, design.month, design.day, bodies);
    RingInscription handedOn;
    const RingBuild judged =
        RingPipeline::buildJudged(design, nullptr, [&](const RingBuild& b) { handedOn = b.inscription; });
    ASSERT_EQ(judged.refusal, "");
    EXPECT_TRUE(handedOn.cut);
    EXPECT_FALSE(handedOn.outlines.empty());
    EXPECT_EQ(handedOn.thinnestStroke, 0);
    const RingBuild whole = RingPipeline::build(design);
    EXPECT_GT(whole.inscription.thinnestStroke, 0.25);
    EXPECT_EQ(judged.inscription.thinnestStroke, whole.inscription.thinnestStroke);
    EXPECT_EQ(judged.facts.stroke, whole.facts.stroke);
    const RingBuild file = RingPipeline::buildForFile(design);
    EXPECT_EQ(file.inscription.thinnestStroke, 0);
    EXPECT_EQ(judged.solid.vertices, file.solid.vertices);
    EXPECT_EQ(judged.solid.triangles, file.solid.triangles);
}
