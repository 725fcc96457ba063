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
#include "design/RingPipeline.h"
#include "kit/ofEvents.h"
#include "kit/ofGL.h"
#include "kit/ofKitState.h"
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

// A frame after a change of the ring, as a drag of "radius(mm):" makes them: the rebuild of the
// screen's strips, update (the ring handed to the readout's worker, whose build and judgement
// run beside the frame, not in it) and the whole frame drawn. Two radii in turn, so every frame
// follows a change; a frame whose worker has finished takes its readout in.
void BM_FrameAfterAChange(benchmark::State& state) {
    if (!displayOrSkip(state)) return;
    Scene scene;
    testApp& app = scene.app;
    app.panel.selectedPanel = 1;
    bool wider = false;
    for (auto _ : state) {
        wider = !wider;
        app.panel.getControl("C_X")->setValue(wider ? 18.5f : 18.0f, 0);
        app.updateObject();
        scene.frame();
    }
    app.shownBuild();
}
BENCHMARK(BM_FrameAfterAChange)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A frame of an orbit, as the run loop draws it while the centre view is dragged: the drag turns
// the camera, update, the frame redraws the centre view's rectangle alone (its area from the
// kit, the whole window cleared, everything drawn under the scissor, the other views' scenes left
// out). Beside it the same frame without the panel, and without the panel and the overlay.
void orbitFrames(benchmark::State& state, const std::function<void(testApp&)>& draw) {
    if (!displayOrSkip(state)) return;
    Scene scene;
    testApp& app = scene.app;
    app.shownBuild();
    scene.frame();
    ofNotifyMousePressed(400, 300, 0);
    ofKit::takeFrameArea(ofGetWidth(), ofGetHeight());
    int step = 0;
    ofKit::FrameArea area;
    for (auto _ : state) {
        step = (step + 1) % 40;
        ofNotifyMouseDragged(400 + 4 * (step < 20 ? step : 40 - step), 300, 0);
        app.update();
        area = ofKit::takeFrameArea(ofGetWidth(), ofGetHeight());
        scene.window.beginFrame(area.area);
        draw(app);
        glFinish();
    }
    ofNotifyMouseReleased(400, 300, 0);
    state.SetLabel(area.whole ? "whole window" : "centre view alone");
}

void BM_OrbitFrame(benchmark::State& state) {
    orbitFrames(state, [](testApp& app) { app.draw(); });
}
BENCHMARK(BM_OrbitFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OrbitFrameWithoutPanel(benchmark::State& state) {
    orbitFrames(state, [](testApp& app) {
        app.drawViews();
        app.drawOverlay();
    });
}
BENCHMARK(BM_OrbitFrameWithoutPanel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OrbitFrameCentreSceneOnly(benchmark::State& state) {
    orbitFrames(state, [](testApp& app) { app.drawViews(); });
}
BENCHMARK(BM_OrbitFrameCentreSceneOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// What the readout's worker does for one ring, beside the frames: RingPipeline::buildJudged (the
// file's solid, its measures, whether it crosses itself, the wall through the metal, the
// verdict). The default ring (a bangle of 1,134 triangles), the same at ISO 54, a wave of 12
// cycles of 2 mm, and the finest the sliders allow: 16 turns of twist.
void BM_ReadoutWorkerBuild(benchmark::State& state) {
    RingDesign design = RingDesign::defaults();
    const char* names[] = {"default ring", "radius 18.3 (ISO 54)", "wave all 12 x 2", "twist 16"};
    const int which = static_cast<int>(state.range(0));
    if (which == 1) design.radius = 18.3f;
    if (which == 2) {
        design.shapeMode = 1;
        design.cycle = 12;
        design.parameter = 2;
    }
    if (which == 3) {
        design.shapeMode = 2;
        design.cycle = 16;
    }
    std::size_t triangles = 0;
    for (auto _ : state) {
        const RingBuild build = RingPipeline::buildJudged(design);
        triangles = build.solid.triangles.size();
        benchmark::DoNotOptimize(build.verdict.data());
    }
    state.SetLabel(std::string(names[which]) + ", " + std::to_string(triangles) + " triangles");
}
BENCHMARK(BM_ReadoutWorkerBuild)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadoutWorkerBuild)->Arg(3)->Iterations(1)->Unit(benchmark::kMillisecond);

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
