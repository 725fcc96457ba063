// The recomputation that one mouse drag runs while "planet settings" is shown: positions for
// the panel's date, the wound and scaled triangle, the ring's sweep and its uploads, in a real
// GL context (run under xvfb-run). The allocation counter shows what one drag allocates.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/testApp.h"
#include "bench/support/AllocationCounter.h"
#include "kit/ofGL.h"
#include "tests/support/ofStandaloneWindow.h"
#include "kit/ofUtils.h"

namespace {

struct DragFixture {
    std::unique_ptr<ofStandaloneWindow> window;
    std::unique_ptr<testApp> app;
    std::string configDir;

    DragFixture() {
        // A configuration directory of its own: the user's settings are neither read nor written.
        char pattern[] = "/tmp/trivolute-bench-XXXXXX";
        if (mkdtemp(pattern)) configDir = pattern;
        setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
        ofResetDataPathRoot();
        window.reset(new ofStandaloneWindow(1024, 650));
        app.reset(new testApp());
        app->setup();
    }
    ~DragFixture() {
        app.reset();
        window.reset();
        std::error_code ignored;
        if (!configDir.empty()) std::filesystem::remove_all(configDir, ignored);
    }
};

DragFixture* fixture() {
    static DragFixture* f = std::getenv("DISPLAY") ? new DragFixture() : nullptr;
    return f;
}

// A drag outside the panel and outside the camera's half: the handler's whole work with S = 0.
void BM_DragRecomputationPlanetSettings(benchmark::State& state) {
    DragFixture* f = fixture();
    if (f == nullptr) {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    testApp& app = *f->app;
    app.panel.selectedPanel = 0;
    app.mousePressed(100, 645, 0);
    AllocationCount count;
    int x = 100;
    for (auto _ : state) {
        count.around([&] { app.mouseDragged(x, 645, 0); });
        x = x == 100 ? 101 : 100;
        benchmark::ClobberMemory();
    }
    glFinish();
    app.mouseReleased(x, 645, 0);
    count.report(state, "drag");
}
BENCHMARK(BM_DragRecomputationPlanetSettings)->Unit(benchmark::kMicrosecond);

// The same chain without the event handler: calcTriangle alone.
void BM_CalcTriangle(benchmark::State& state) {
    DragFixture* f = fixture();
    if (f == nullptr) {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    AllocationCount count;
    for (auto _ : state) {
        count.around([&] { f->app->calcTriangle(); });
        benchmark::ClobberMemory();
    }
    glFinish();
    count.report(state, "call");
}
BENCHMARK(BM_CalcTriangle)->Unit(benchmark::kMicrosecond);

// A change of the date with nothing held / "band width:" held at 6 mm / that and "ring size:" at
// ISO 54: the recomputation a drag of "year:" runs, the band width's scale worked out again
// (RingPipeline::scaleForBandHeight) and the radius for the size. The year goes between 2000
// and 2001, so every iteration is a new design.
void BM_DateChangeHolding(benchmark::State& state) {
    DragFixture* f = fixture();
    if (f == nullptr) {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    testApp& app = *f->app;
    const int held = static_cast<int>(state.range(0));
    app.panel.setParameterValue("BAND_WIDTH", ParameterValue::choice(held >= 1 ? "6" : "free"));
    app.panel.selectedPanel = 3;
    app.valueChangedByUser();
    app.ringSizeList->setValue(held >= 2 ? 14.0f : 0.0f, 0);  // ISO 54
    app.panel.selectedPanel = 1;
    app.valueChangedByUser();
    app.panel.selectedPanel = 0;
    float year = 2000;
    for (auto _ : state) {
        year = year == 2000 ? 2001 : 2000;
        app.panel.getControl("YEAR")->setValue(year, 0);
        app.valueChangedByUser();
        benchmark::ClobberMemory();
    }
    glFinish();
    state.counters["scale"] = app.panel.getValueF("PLANET_SCALE");
    app.panel.setParameterValue("BAND_WIDTH", ParameterValue::choice("free"));
    app.ringSizeList->setValue(0, 0);
    app.panel.getControl("YEAR")->setValue(2000, 0);
    app.panel.getControl("PLANET_SCALE")->setValue(10, 0);
    app.panel.getControl("C_X")->setValue(30, 0);
    app.updateAll();
}
BENCHMARK(BM_DateChangeHolding)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
