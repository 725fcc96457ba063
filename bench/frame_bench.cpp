// Cost of one frame of the default scene: the five views, the overlay and the panel drawn into
// a real 1024 x 650 window (Mesa's software rasteriser under Xvfb in `make bench`), with
// glFinish so the rasterising is counted, not just the queueing. No buffer swap, so no vsync.
// The settings come from a fresh, empty configuration directory: the defaults.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/testApp.h"
#include "kit/ofGL.h"
#include "tests/support/ofStandaloneWindow.h"
#include "kit/ofUtils.h"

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

bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && d[0] != '\0';
}

void BM_DefaultFrame(benchmark::State& state) {
    if (!haveDisplay()) {
        state.SkipWithError("no DISPLAY: run under xvfb-run");
        return;
    }
    Scene scene;
    for (auto _ : state) scene.frame();
}
BENCHMARK(BM_DefaultFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The three ring views alone (the ring's buffers, the box and the gizmo three times), to see
// what share of the frame the lit strips take.
void BM_RingViewsOnly(benchmark::State& state) {
    if (!haveDisplay()) {
        state.SkipWithError("no DISPLAY: run under xvfb-run");
        return;
    }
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

// The overlay's labels and frames and the panel over a cleared window, after one whole frame has
// set the state they find: their share of the frame.
void BM_OverlayAndPanelOnly(benchmark::State& state) {
    if (!haveDisplay()) {
        state.SkipWithError("no DISPLAY: run under xvfb-run");
        return;
    }
    Scene scene;
    for (auto _ : state) {
        scene.window.beginFrame();
        scene.app.update();
        scene.app.drawOverlay();
        scene.app.drawPanel();
        glFinish();
    }
}
BENCHMARK(BM_OverlayAndPanelOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PanelOnly(benchmark::State& state) {
    if (!haveDisplay()) {
        state.SkipWithError("no DISPLAY: run under xvfb-run");
        return;
    }
    Scene scene;
    for (auto _ : state) {
        scene.window.beginFrame();
        scene.app.update();
        scene.app.drawPanel();
        glFinish();
    }
}
BENCHMARK(BM_PanelOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A cleared window and nothing drawn: the floor under the figures above.
void BM_ClearedFrameOnly(benchmark::State& state) {
    if (!haveDisplay()) {
        state.SkipWithError("no DISPLAY: run under xvfb-run");
        return;
    }
    Scene scene;
    for (auto _ : state) {
        scene.window.beginFrame();
        glFinish();
    }
}
BENCHMARK(BM_ClearedFrameOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PanelFromList(benchmark::State& state) {
    Scene scene;
    scene.window.beginFrame();
    scene.app.update();
    GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    scene.app.drawPanel();
    glEndList();
    for (auto _ : state) {
        scene.window.beginFrame();
        scene.app.update();
        glCallList(list);
        glFinish();
    }
}
BENCHMARK(BM_PanelFromList)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
