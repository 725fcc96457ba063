// Showing a ring: its picture drawn off-screen (OSMesa, llvmpipe) and encoded as PNG, and its
// one-page sheet (four pictures drawn at once, cairo and pango) as PDF bytes. Runs with no
// display. The ring: a triangular section swept round 512 samples (3072 triangles).

#include <benchmark/benchmark.h>

#include <string>

#include "sheet/RingSheet.h"
#include "tests/support/TestRingMesh.h"
#include "views/RingPicture.h"

namespace {

const TestRingMesh& ring() {
    static const TestRingMesh mesh(512);
    return mesh;
}

// One picture at the command line's default size, 1600 x 1200, drawn and encoded.
void pictureDefaultSize(benchmark::State& state) {
    const PictureView view = PictureView(state.range(0));
    for (auto _ : state) {
        PictureImage image;
        std::string error;
        if (!RingPicture::render(ring().mesh(), RingPicture::metals[0], view, 1600, 1200, image, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(RingPicture::encodePng(image));
    }
}
BENCHMARK(pictureDefaultSize)->Arg(int(PictureView::threeQuarter))->Arg(int(PictureView::inside))
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The picture drawn alone, without the PNG encoding.
void pictureDrawOnly(benchmark::State& state) {
    for (auto _ : state) {
        PictureImage image;
        std::string error;
        RingPicture::render(ring().mesh(), RingPicture::metals[0], PictureView::threeQuarter, 1600, 1200, image, error);
        benchmark::DoNotOptimize(image.rgb.data());
    }
}
BENCHMARK(pictureDrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole sheet: layout, four pictures, the PDF.
void sheet(benchmark::State& state) {
    SheetContent content;
    content.title = "Ring of 20 July 1969";
    content.sky = "20 July 1969 · Earth, Mars, Venus";
    content.bodies = {{"Earth", -0.3, 0.95}, {"Mars", 1.2, -0.8}, {"Venus", 0.5, 0.5}};
    content.numbers = {"inner diameter: 17.19 mm, circumference 54.00 mm", "sizes: ISO 54, US 6.75, Japan 14, Switzerland 14",
                       "band: 5.39 mm high x 14.39 mm thick", "thinnest wall: 0.73 mm", "volume: 578.08 mm^3",
                       "weight (an estimate): sterling silver 6.01 g, 14k yellow gold 7.56 g, 18k yellow gold 9.01 g, platinum 12.40 g"};
    content.values = {"date: 1969-07-20", "bodies: earth, mars, venus", "triangle scale: 2 mm/AU"};
    content.commandLine = "trivolute --export ring.stl --date 1969-07-20 --bodies earth,mars,venus --scale 2";
    content.version = "trivolute 1.0";
    content.mesh = ring().mesh();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string pdf, error;
        if (!RingSheet::render(content, pdf, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        bytes = pdf.size();
    }
    state.counters["pdf_bytes"] = double(bytes);
}
BENCHMARK(sheet)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
