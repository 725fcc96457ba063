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

}  // namespace

BENCHMARK_MAIN();
