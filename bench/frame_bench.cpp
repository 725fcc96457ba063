// Cost of one frame of the default scene: the five views, the overlay and the panel drawn into
// a real 1024 x 650 window (Mesa's software rasteriser under Xvfb in `make bench`), with
// glFinish so the rasterising is counted, not just the queueing. No buffer swap, so no vsync.
// The settings come from a fresh, empty configuration directory: the defaults.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/testApp.h"
#include "kit/ofGL.h"
#include "kit/ofUtils.h"
#include "tests/support/ofStandaloneWindow.h"

namespace {

// A throw-away XDG_CONFIG_HOME, so no settings file of the user's is read.
class FreshConfig {
public:
    FreshConfig() {
        const std::string pattern = "/tmp/trivolute-bench-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data())) dir = name.data();
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        ofResetDataPathRoot();
    }
    ~FreshConfig() {
        std::error_code ignored;
        if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
    }

private:
    std::string dir;
};

struct Scene {
    FreshConfig config;
    ofStandaloneWindow window{1024, 650};
    testApp app;

    Scene() {
        ofSetAppPtr(&app);
        app.setup();
        // Warm-up: the first frame takes the light and fixes the camera's clip planes.
        frame();
    }
    ~Scene() { ofSetAppPtr(nullptr); }

    void frame() {
        window.beginFrame();
        app.update();
        app.draw();
        glFinish();
    }
};

// True when there is an X display for the scene's window; otherwise marks the benchmark skipped.
bool displayOrSkip(benchmark::State& state) {
    const char* d = std::getenv("DISPLAY");
    if (d && d[0] != '\0') return true;
    state.SkipWithError("no DISPLAY: run under xvfb-run");
    return false;
}

void BM_DefaultFrame(benchmark::State& state) {
    if (!displayOrSkip(state)) return;
    Scene scene;
    for (auto _ : state) scene.frame();
}
BENCHMARK(BM_DefaultFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The three ring views alone (the ring's buffers, the box and the gizmo three times), to see
// what share of the frame the lit strips take.
void BM_RingViewsOnly(benchmark::State& state) {
    if (!displayOrSkip(state)) return;
    Scene scene;
    testApp& app = scene.app;
    for (auto _ : state) {
        scene.window.beginFrame();
        for (int v : {0, 3, 4}) {
            app.cameras[v]->begin(v == 0 ? app.perspectiveRect : app.viewRects[v]);
            app.drawScene(v);
            app.cameras[v]->end();
        }
        glFinish();
    }
}
BENCHMARK(BM_RingViewsOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Part of a frame over a cleared window, after one whole frame has set the state it finds: its
// share of the frame.
void partOfFrame(benchmark::State& state, const std::function<void(testApp&)>& part) {
    if (!displayOrSkip(state)) return;
    Scene scene;
    for (auto _ : state) {
        scene.window.beginFrame();
        scene.app.update();
        part(scene.app);
        glFinish();
    }
}

void BM_OverlayAndPanelOnly(benchmark::State& state) {
    partOfFrame(state, [](testApp& app) {
        app.drawOverlay();
        app.drawPanel();
    });
}
BENCHMARK(BM_OverlayAndPanelOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PanelOnly(benchmark::State& state) {
    partOfFrame(state, [](testApp& app) { app.drawPanel(); });
}
BENCHMARK(BM_PanelOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Nothing drawn: the floor under the figures above, clearing the window and waiting for it.
void BM_ClearedFrameOnly(benchmark::State& state) {
    partOfFrame(state, [](testApp&) {});
}
BENCHMARK(BM_ClearedFrameOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
