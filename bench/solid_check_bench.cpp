// The solid's checks: the self-crossing search on a swept ring of a million facets (a band that
// waves steeply, 166 667 samples of three corners), and the wall measure on the file's solid of
// a wave-all design (cycle 8, parameter 5, ISO 54), and the self-crossing search on that solid
// (a ring of a batch's size) and on the files of a wave-all and a twist design of cycle 12,
// parameter 2 at ISO 54 (a batch's finest rows).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "design/RingPipeline.h"
#include "kit/ofConstants.h"
#include "ring/SelfCrossing.h"
#include "ring/WallMeasure.h"

namespace {

struct Mesh {
    std::vector<ofVec3f> vertices;
    std::vector<solid::Triangle> triangles;
};

Mesh wavingBand(int samples) {
    const double section[3][2] = {{8, -2}, {8, 2}, {11, 0.5}};
    Mesh m;
    for (int i = 0; i < samples; ++i) {
        const double a = 2 * ofPi * i / samples, lift = 4 * std::cos(8 * a);
        for (const auto& c : section)
            m.vertices.emplace_back(static_cast<float>(c[0] * std::cos(a)), static_cast<float>(c[1] + lift),
                                    static_cast<float>(c[0] * std::sin(a)));
    }
    for (int i = 0; i < samples; ++i) {
        const auto j = static_cast<std::uint32_t>((i + 1) % samples), k = static_cast<std::uint32_t>(i);
        for (std::uint32_t c = 0; c < 3; ++c) {
            const std::uint32_t d = (c + 1) % 3;
            m.triangles.push_back({3 * k + c, 3 * j + d, 3 * k + d});
            m.triangles.push_back({3 * k + c, 3 * j + c, 3 * j + d});
        }
    }
    return m;
}

void selfCrossingMillionFacets(benchmark::State& state) {
    const Mesh m = wavingBand(166667);
    for (auto _ : state) benchmark::DoNotOptimize(SelfCrossing::find(m.vertices, m.triangles));
    state.counters["facets"] = static_cast<double>(m.triangles.size());
}
BENCHMARK(selfCrossingMillionFacets)->Unit(benchmark::kMillisecond);

RingSolid fileSolid(int mode, int cycle, float parameter) {
    RingDesign d = RingDesign::defaults();
    d.year = 1969;
    d.month = 7;
    d.day = 20;
    d.bodies[0] = 3;
    d.bodies[1] = 4;
    d.bodies[2] = 2;
    d.shapeMode = mode;
    d.cycle = cycle;
    d.parameter = parameter;
    const RingTriangle triangle = RingPipeline::triangle(d, RingPipeline::positions(d));
    d.radius = static_cast<float>(RingPipeline::radiusForInnerDiameter(d, triangle, 54 / ofPi));
    return RingPipeline::solid(d, triangle);
}

RingSolid waveAllRing() { return fileSolid(1, 8, 5); }

void wallOfAWaveAllRing(benchmark::State& state) {
    const RingSolid solid = waveAllRing();
    for (auto _ : state) benchmark::DoNotOptimize(WallMeasure::thinnest(solid.vertices, solid.triangles));
    state.counters["facets"] = static_cast<double>(solid.triangles.size());
}
BENCHMARK(wallOfAWaveAllRing)->Unit(benchmark::kMillisecond);

void selfCrossingOfAWaveAllRing(benchmark::State& state) {
    const RingSolid solid = waveAllRing();
    for (auto _ : state) benchmark::DoNotOptimize(SelfCrossing::find(solid));
    state.counters["facets"] = static_cast<double>(solid.triangles.size());
}
BENCHMARK(selfCrossingOfAWaveAllRing)->Unit(benchmark::kMillisecond);

// Shape mode (1 wave-all, 2 twist), cycle 12, parameter 2; and whether the search is given the
// solid, as the pipeline gives it (the sections' search), or only its vertices and triangles
// (the grid's).
void selfCrossingOfACycle12Ring(benchmark::State& state) {
    const RingSolid solid = fileSolid(static_cast<int>(state.range(0)), 12, 2);
    const bool asSolid = state.range(1) != 0;
    auto search = [&] {
        return asSolid ? SelfCrossing::find(solid) : SelfCrossing::find(solid.vertices, solid.triangles);
    };
    for (auto _ : state) benchmark::DoNotOptimize(search());
    state.counters["facets"] = static_cast<double>(solid.triangles.size());
    state.counters["crosses"] = search().has_value();
}
BENCHMARK(selfCrossingOfACycle12Ring)
    ->ArgNames({"mode", "solid"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
