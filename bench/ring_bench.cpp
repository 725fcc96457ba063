// The ring rebuild: sweep and normals alone, and with the three strips' uploads in a real GL
// context (run under xvfb-run). The allocation counter shows that a rebuild allocates nothing.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "kit/ofGL.h"
#include "ring/My3DObject.h"
#include "ring/RingReadout.h"
#include "ring/RingSize.h"
#include "ring/RingSweep.h"
#include "ring/SineCosine.h"
#include "ring/SweptSolid.h"
#include "tests/support/ofStandaloneWindow.h"

namespace {

// 1 January 2000, Mercury, Venus, Earth at scale 10, clockwise.
float triangleX[3] = {4.42135f, 0.13804f, -9.70721f};
float triangleY[3] = {-1.46210f, -7.18861f, -1.56803f};

// Arg: shape mode.
void BM_RingSweepAndNormals(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    auto ring = std::make_unique<RingSweep>();
    AllocationCount count;
    for (auto _ : state) {
        count.around([&] { ring->rebuild(mode, 30.0f, 0.0f, triangleX, triangleY, 3.0f, 2.0f); });
        benchmark::DoNotOptimize(ring->normals[2][257]);
        benchmark::ClobberMemory();
    }
    count.report(state, "rebuild");
}

// With --benchmark_repetitions, the fastest run: the least disturbed figure on a busy machine.
double fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

BENCHMARK(BM_RingSweepAndNormals)
    ->DenseRange(0, 4)
    ->ArgName("mode")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);

// The trigonometric floor of a rebuild, per mode: the sines and cosines a rebuild must take, on the
// same arguments, with none of the arithmetic around them. The sample angles' cosines and sines
// are the same for every rebuild and taken once per process, so they are not counted: mode 0 takes
// none. Arg: shape mode.
void BM_RingTrigonometricFloor(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const float cycle = 3.0f;
    const float step = RingSweep::sampleAngle(1);
    float a[3], r[3];
    for (int c = 0; c < 3; ++c) r[c] = std::sqrt(triangleX[c] * triangleX[c] + triangleY[c] * triangleY[c]);
    for (auto _ : state) {
        double sum = 0;
        for (int c = 0; c < 3 && (mode == 2 || mode == 4); ++c) {
            a[c] = std::atan2(triangleY[c], triangleX[c]);
            benchmark::DoNotOptimize(a[c]);
        }
        switch (mode) {
            case 1:
            case 3:
                for (int i = 0; i < RingSweep::samplesPerStrip; ++i) sum += std::cos(cycle * (i * step));
                break;
            case 2:
                // As the sweep takes them: four at a time through libmvec where it can, else one
                // call for both, as the sweep's compiler makes of its cosine and sine.
                for (int c = 0; c < 3; ++c) {
                    double angle[RingSweep::samplesPerStrip], cosine[RingSweep::samplesPerStrip],
                        sine[RingSweep::samplesPerStrip];
                    for (int i = 0; i < RingSweep::samplesPerStrip; ++i)
                        angle[i] = static_cast<double>(a[c]) + static_cast<double>(cycle * (i * step));
                    if (SineCosine::vectorised()) {
                        SineCosine::fours(angle, RingSweep::samplesPerStrip, cosine, sine);
                    } else {
                        for (int i = 0; i < RingSweep::samplesPerStrip; ++i) sincos(angle[i], &sine[i], &cosine[i]);
                    }
                    for (int i = 0; i < RingSweep::samplesPerStrip; ++i) sum += r[c] * cosine[i] + sine[i];
                }
                break;
            case 4:
                for (int c = 0; c < 3; ++c) sum += std::cos(static_cast<double>(a[c])) + std::sin(a[c]);
                for (int i = 0; i < RingSweep::samplesPerStrip; ++i) sum += std::sin(i * (step * cycle));
                break;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RingTrigonometricFloor)
    ->DenseRange(0, 4)
    ->ArgName("mode")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);

SweepInput inputFor(int mode, float cycle, float width) {
    SweepInput in;
    in.shapeMode = mode;
    in.ringRadius = 30.0f;
    in.waveCycle = cycle;
    in.waveWidth = width;
    in.cornerCount = 3;
    in.cornerX = triangleX;
    in.cornerY = triangleY;
    return in;
}

// The readout that a frame after a rebuild adds: the file's solid at the default tolerance, its
// measure, volume and weight, three lines. Arg: shape mode (cycle 3, parameter 2).
void BM_RingReadout(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    auto readout = std::make_unique<RingReadout>();
    const SweepInput in = inputFor(mode, 3.0f, 2.0f);
    for (auto _ : state) {
        const RingSolid solid = SweptSolid::sweepWithin(in, SweptSolid::defaultTolerance);
        RingMeasure measure;
        measure.measure(solid);
        readout->measured(measure);
        benchmark::DoNotOptimize(readout->line(2).data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RingReadout)
    ->DenseRange(0, 4)
    ->ArgName("mode")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);

// The export solid at the default tolerance: the sample count's search and the sweep. The plain
// ring (mode 0), a wave of 12 (wave all, parameter 2), and the finest the sliders allow for this
// triangle: 16 turns of twist (the parameter does not matter to it) and 16 waves of 30 mm.
void BM_ExportSolid(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const SweepInput inputs[] = {inputFor(0, 3, 3), inputFor(1, 12, 2), inputFor(2, 16, 30), inputFor(1, 16, 30)};
    const char* names[] = {"plain ring", "wave all 12 x 2", "twist 16", "wave all 16 x 30"};
    std::size_t triangles = 0;
    for (auto _ : state) {
        const RingSolid solid = SweptSolid::sweepWithin(inputs[which], SweptSolid::defaultTolerance);
        triangles = solid.triangles.size();
        benchmark::DoNotOptimize(solid.vertices.data());
    }
    state.SetLabel(std::string(names[which]) + ", " + std::to_string(triangles) + " triangles");
}
BENCHMARK(BM_ExportSolid)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The radius for a size, solved on the file's solid (once per choice in "ring size:").
void BM_RadiusForSize(benchmark::State& state) {
    const RingSolid solid = SweptSolid::sweepWithin(inputFor(3, 3.0f, 2.0f), SweptSolid::defaultTolerance);
    for (auto _ : state) benchmark::DoNotOptimize(RingSize::radiusForInnerDiameter(solid, 30.0f, 17.2));
}
BENCHMARK(BM_RadiusForSize)->Unit(benchmark::kMicrosecond);

ofStandaloneWindow* glWindow() {
    static ofStandaloneWindow* window = std::getenv("DISPLAY") ? new ofStandaloneWindow(64, 64) : nullptr;
    return window;
}

// The rebuild as the application runs it, uploads included. Arg: shape mode. The malloc count
// here is the GL driver's: each buffer upload gives the buffer new storage.
void BM_RingInitWithUploads(benchmark::State& state) {
    if (glWindow() == nullptr) {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    const int mode = static_cast<int>(state.range(0));
    auto ring = std::make_unique<My3DObject>();
    ring->init(mode, 30.0f, 0.0f, triangleX, triangleY, 3.0f, 2.0f);  // creates the buffers
    glFinish();
    AllocationCount count;
    for (auto _ : state) {
        count.around([&] { ring->init(mode, 30.0f, 0.0f, triangleX, triangleY, 3.0f, 2.0f); });
        benchmark::ClobberMemory();
    }
    glFinish();
    count.report(state, "rebuild");
    if (glGetError() != GL_NO_ERROR) state.SkipWithError("GL error during the uploads");
}
BENCHMARK(BM_RingInitWithUploads)
    ->Arg(0)
    ->Arg(2)
    ->Arg(4)
    ->ArgName("mode")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);

}  // namespace

BENCHMARK_MAIN();
