// The ring rebuild: sweep and normals alone, and with the three strips' uploads in a real GL
// context (run under xvfb-run). The allocation counter shows that a rebuild allocates nothing.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "kit/ofGL.h"
#include "ring/My3DObject.h"
#include "ring/RingReadout.h"
#include "ring/RingSize.h"
#include "ring/RingSweep.h"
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

// The trigonometric floor of a rebuild from scratch, per mode: the sines and cosines the sweep's
// formulas call for, on the same arguments, with none of the arithmetic around them. The 129 sample
// angles' cosine and sine (every mode) are among them, although the sweep now takes them once per
// process (mode 0 needs no other). Arg: shape mode.
void BM_RingTrigonometricFloor(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const float cycle = 3.0f;
    const float step = RingSweep::sampleAngle(1);
    float a[3], r[3];
    for (int c = 0; c < 3; ++c) r[c] = std::sqrt(triangleX[c] * triangleX[c] + triangleY[c] * triangleY[c]);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < RingSweep::samplesPerStrip; ++i) {
            const float theta = RingSweep::sampleAngle(i);
            sum += std::cos(theta) + std::sin(theta);
        }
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
                for (int c = 0; c < 3; ++c) {
                    for (int i = 0; i < RingSweep::samplesPerStrip; ++i) {
                        const double angle =
                            static_cast<double>(a[c]) + static_cast<double>(cycle * (i * step));
                        // One call for both, as the sweep's compiler makes of its cosine and sine.
                        double sine, cosine;
                        sincos(angle, &sine, &cosine);
                        sum += r[c] * cosine + sine;
                    }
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

// The readout that every recomputation adds (measure, solid and weight, three lines), on the
// ring the sweep above builds. Arg: shape mode.
void BM_RingReadout(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    auto ring = std::make_unique<RingSweep>();
    ring->rebuild(mode, 30.0f, 0.0f, triangleX, triangleY, 3.0f, 2.0f);
    auto readout = std::make_unique<RingReadout>();
    readout->update(ring->vertices);  // the lines take their length
    AllocationCount count;
    for (auto _ : state) {
        count.around([&] { readout->update(ring->vertices); });
        benchmark::DoNotOptimize(readout->line(2).data());
        benchmark::ClobberMemory();
    }
    count.report(state, "readout");
}
BENCHMARK(BM_RingReadout)
    ->DenseRange(0, 4)
    ->ArgName("mode")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);

// The radius for a size, solved from the strips (once per choice in "ring size:").
void BM_RadiusForSize(benchmark::State& state) {
    auto ring = std::make_unique<RingSweep>();
    ring->rebuild(3, 30.0f, 0.0f, triangleX, triangleY, 3.0f, 2.0f);
    for (auto _ : state)
        benchmark::DoNotOptimize(RingSize::radiusForInnerDiameter(ring->vertices, 30.0f, 17.2));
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
