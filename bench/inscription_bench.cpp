// An inscription's stages on their own: the suggestion for 20 July 1969, Earth, Mars, Venus laid
// out at 2 mm (outlines from FreeType, joined by Clipper), its thinnest stroke, and its cut into
// the flat and the comfort bore of an ISO 54 band 4 mm high at 720 samples (the band copied
// afresh each time); and what the window works out before a frame after a change when the design
// has a text, the whole build of the file, beside the same build without one. No display.

#include <benchmark/benchmark.h>

#include <string>

#include "design/RingPipeline.h"
#include "ring/InscriptionCut.h"
#include "ring/InscriptionFont.h"
#include "ring/InscriptionLayout.h"
#include "ring/InscriptionText.h"
#include "ring/RingSize.h"
#include "tests/support/TestBand.h"

namespace {

const std::u32string suggestion = U"20\u00B7VII\u00B71969 \u2641\u2642\u2640";

InscriptionLayout laidOut(const InscriptionFont& font) {
    InscriptionLayout layout;
    std::string why;
    InscriptionLayout::lay(suggestion, font, 2.0, 0.005, layout, why);
    return layout;
}

void BM_InscriptionLayout(benchmark::State& state) {
    InscriptionFont font;
    std::string why;
    if (!font.open(InscriptionFont::defaultPath, why)) state.SkipWithError(why.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(laidOut(font).regions.size());
}
BENCHMARK(BM_InscriptionLayout)->Unit(benchmark::kMillisecond);

void BM_InscriptionThinnestStroke(benchmark::State& state) {
    InscriptionFont font;
    std::string why;
    if (!font.open(InscriptionFont::defaultPath, why)) state.SkipWithError(why.c_str());
    const InscriptionLayout layout = laidOut(font);
    for (auto _ : state) benchmark::DoNotOptimize(layout.thinnestStroke());
}
BENCHMARK(BM_InscriptionThinnestStroke)->Unit(benchmark::kMillisecond);

// Arg: 0 the flat bore, 1 the comfort bore domed 0.3 mm.
void BM_InscriptionCut(benchmark::State& state) {
    InscriptionFont font;
    std::string why;
    if (!font.open(InscriptionFont::defaultPath, why)) state.SkipWithError(why.c_str());
    const InscriptionLayout layout = laidOut(font);
    const TestBand band = state.range(0) == 0 ? TestBand::make(8.6, 10.4, 4, 0, 720, 2)
                                              : TestBand::make(8.6, 10.4, 4, 0.3, 720, 17);
    for (auto _ : state) {
        state.PauseTiming();
        TestBand copy = band;
        state.ResumeTiming();
        InscriptionCut::cut(copy.vertices, copy.triangles, copy.bore, layout, InscriptionPlacement(), why);
        benchmark::DoNotOptimize(copy.triangles.size());
    }
}
BENCHMARK(BM_InscriptionCut)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// RingPipeline::buildForFile as the window calls it for a design with a text. Arg 0: the window's
// default ring (1 January 2000, radius 30 mm) with a flat bore; 1: 20 July 1969, Earth, Mars,
// Venus at ISO 54 with a comfort bore. The second arg: 1 with the suggestion, 0 without a text.
void BM_InscribedBuild(benchmark::State& state) {
    RingDesign design = RingDesign::defaults();
    design.bore = 1;
    if (state.range(0) == 1) {
        design.year = 1969, design.month = 7, design.day = 20;
        design.bodies[0] = 3, design.bodies[1] = 4, design.bodies[2] = 2;
        design.bore = 2;
        const RingTriangle triangle = RingPipeline::triangle(design, RingPipeline::positions(design));
        design.radius = static_cast<float>(
            RingPipeline::radiusForInnerDiameter(design, triangle, RingSize::innerDiameterOfIso(54)));
    }
    if (state.range(1) == 1) {
        const int bodies[3] = {design.bodies[0], design.bodies[1], design.bodies[2]};
        design.inscription = InscriptionText::suggestion(design.year, design.month, design.day, bodies);
    }
    const RingBuild first = RingPipeline::buildForFile(design);
    if (!first.refusal.empty()) state.SkipWithError(first.refusal.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(RingPipeline::buildForFile(design).solid.triangles.size());
}
BENCHMARK(BM_InscribedBuild)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
