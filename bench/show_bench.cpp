// Showing a ring: its picture drawn off-screen (OSMesa, llvmpipe) and encoded as PNG, and its
// one-page sheet (four pictures drawn at once, cairo and pango) as PDF bytes, for the exported
// solid of 20 July 1969, Earth, Mars, Venus, ISO 54, "wave all" (the README's ring); then
// `trivolute --render` and `trivolute --sheet` as whole processes, which also load the picture
// and sheet library. Runs with no display.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/RingShowing.h"
#include "bench/support/QuietProcess.h"
#include "design/RingPipeline.h"
#include "sheet/RingSheet.h"
#include "views/RingPicture.h"

namespace {

const std::vector<std::string> waveRing = {"--date", "1969-07-20", "--bodies", "earth,mars,venus", "--size", "54",
                                           "--scale", "2", "--mode", "wave-all", "--cycle", "3", "--parameter", "2"};

// The ring as the command line builds it from these options over the defaults.
const RingBuild& ring() {
    static const RingBuild build = [] {
        CommandLine line;
        std::vector<std::string> arguments = {"--info"};
        arguments.insert(arguments.end(), waveRing.begin(), waveRing.end());
        RingDesign design;
        if (!line.parse(arguments) || !line.designFrom(RingDesign::defaults(), design)) std::abort();
        return RingPipeline::build(design);
    }();
    return build;
}

PictureMesh meshOf(const RingBuild& build) {
    return {build.solid.vertices.data(), build.solid.vertices.size(), build.solid.triangles.data(),
            build.solid.triangles.size()};
}

// One picture at the command line's default size, 1600 x 1200, drawn and encoded.
void pictureDefaultSize(benchmark::State& state) {
    const PictureView view = PictureView(state.range(0));
    for (auto _ : state) {
        PictureImage image;
        std::string error;
        if (!RingPicture::render(meshOf(ring()), RingPicture::metals[0], view, 1600, 1200, image, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(RingPicture::encodePng(image));
    }
    state.counters["triangles"] = double(ring().solid.triangles.size());
}
BENCHMARK(pictureDefaultSize)->Arg(int(PictureView::threeQuarter))->Arg(int(PictureView::inside))
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The picture drawn alone, without the PNG encoding.
void pictureDrawOnly(benchmark::State& state) {
    for (auto _ : state) {
        PictureImage image;
        std::string error;
        RingPicture::render(meshOf(ring()), RingPicture::metals[0], PictureView::threeQuarter, 1600, 1200, image, error);
        benchmark::DoNotOptimize(image.rgb.data());
    }
}
BENCHMARK(pictureDrawOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole sheet: layout, four pictures, the PDF bytes.
void sheet(benchmark::State& state) {
    const SheetContent content = RingShowing::sheetContent(ring(), CommandLine::sheet(ring()),
                                                           CommandLine::skySheet(ring()), CommandLine::version());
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

// The program from fork to exit, without DISPLAY, from an empty configuration home.
void program(benchmark::State& state, const char* action, const char* file) {
    char pattern[] = "/tmp/trivolute-show-bench-XXXXXX";
    const std::string folder = ::mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    std::vector<std::string> args = {TRIVOLUTE_PROGRAM, action, folder + "/" + file, "--force"};
    args.insert(args.end(), waveRing.begin(), waveRing.end());
    QuietProcess process(std::move(args), QuietProcess::homeIn(folder));
    for (auto _ : state) {
        if (process.run() != 0) {
            state.SkipWithError("the program did not start or failed");
            break;
        }
    }
    std::system(("rm -rf '" + folder + "'").c_str());
}
void commandLineRender(benchmark::State& state) { program(state, "--render", "ring.png"); }
void commandLineSheet(benchmark::State& state) { program(state, "--sheet", "ring.pdf"); }
BENCHMARK(commandLineRender)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(commandLineSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
