// An inscription's stages on their own: the suggestion for 20 July 1969, Earth, Mars, Venus laid
// out at 2 mm (outlines from FreeType, joined by Clipper), its thinnest stroke, and its cut into
// the flat and the comfort bore of an ISO 54 band 4 mm high at 720 samples (the band copied
// afresh each time). No display.

#include <benchmark/benchmark.h>

#include <string>

#include "ring/InscriptionCut.h"
#include "ring/InscriptionFont.h"
#include "ring/InscriptionLayout.h"
#include "ring/InscriptionText.h"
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

}  // namespace

BENCHMARK_MAIN();
