// The window as the X server shows it, when the run loop has drawn and shown some frames in part
// (an orbit of the centre view redraws and shows that view alone): read back from the server as
// a screenshot is, it must be the window a whole redraw of the same scene shows, to the pixel.
// On an X server of its own, so that no other test's window lies over this one while it is read.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/testApp.h"
#include "kit/ofEvents.h"
#include "kit/ofKitState.h"
#include "tests/support/GlTestWindow.h"
#include "tests/support/PrivateXServer.h"
#include "tests/support/TempConfigDir.h"

namespace {

// Started before any window opens: every window of this program goes to it.
class PrivateDisplay : public testing::Environment {
public:
    void SetUp() override {
        server.reset(new PrivateXServer(1280, 1024));
        if (server->started()) setenv("DISPLAY", server->name().c_str(), 1);
    }
    // The server goes with the process: freeglut keeps its connection to the end.

private:
    std::unique_ptr<PrivateXServer> server;
};
testing::Environment* const privateDisplay = testing::AddGlobalTestEnvironment(new PrivateDisplay);

struct Screen {
    std::vector<unsigned char> rgb;
    int width = 0, height = 0;
    ofColor at(int x, int y) const { return GlTestWindow::pixel(rgb, x, y, width); }
    // Pixels of columns x0 to x1 - 1 that differ from `o`'s, in every row.
    int differing(const Screen& o, int x0, int x1) const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = x0; x < x1; ++x) n += at(x, y) != o.at(x, y);
        return n;
    }
};

}  // namespace

class ScreenAfterPartialFrames : public GlTestWindow {
protected:
    void SetUp() override {
        GlTestWindow::SetUp();
        if (IsSkipped()) return;
        if (!window().presentsParts()) GTEST_SKIP() << "the driver cannot show a part of a frame alone";
        config.reset(new TempConfigDir);
        app.reset(new testApp);
        ofSetAppPtr(app.get());
        app->setup();
        app->shownBuild();
        loopFrame();
    }
    void TearDown() override {
        ofSetAppPtr(nullptr);
        app.reset();
        config.reset();
    }

    // One turn of the run loop: update, the area it redraws, drawn and shown as it shows it.
    ofKit::FrameArea loopFrame() {
        app->update();
        const ofKit::FrameArea area = ofKit::takeFrameArea(window().getWidth(), window().getHeight());
        window().beginFrame(area.area);
        app->draw();
        window().present(area.area);
        return area;
    }

    Screen screen() const {
        Screen s;
        s.rgb = window().screenPixels();
        s.width = window().getWidth();
        s.height = window().getHeight();
        return s;
    }

    std::unique_ptr<TempConfigDir> config;
    std::unique_ptr<testApp> app;
};

TEST_F(ScreenAfterPartialFrames, IsTheWindowAWholeRedrawShows) {
    const struct {
        const char* name;
        int button, x0, y0, dx, dy;
        std::function<void(testApp&)> first;  // before the press
        int besideDrags;  // drags still beside the centre view: the camera's gate is shut there
    } cases[] = {
        {"an orbit", 0, 400, 200, 7, 4, nullptr, 0},
        {"a zoom with the shape page and a notice over the centre view", 2, 420, 500, 0, -6,
         [](testApp& a) {
             a.panel.selectedPanel = 2;
             a.panel.showNotice("a notice at the foot of the panel", 60);
         },
         0},
        {"an orbit pressed beside the centre view", 0, 230, 300, 9, 2, nullptr, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.first) c.first(*app);
        loopFrame();
        const Screen start = screen();
        ofNotifyMousePressed(c.x0, c.y0, c.button);
        loopFrame();
        int partial = 0;
        const int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            ofNotifyMouseDragged(c.x0 + c.dx * i, c.y0 + c.dy * i, c.button);
            partial += loopFrame().whole ? 0 : 1;
        }
        EXPECT_EQ(partial, steps - c.besideDrags);
        const Screen orbited = screen();
        // A whole frame of the same scene.
        ofRequestRedraw();
        EXPECT_TRUE(loopFrame().whole);
        const Screen redrawn = screen();
        EXPECT_GT(start.differing(orbited, 256, 768), 1000) << "the orbit turned nothing";
        EXPECT_EQ(start.differing(orbited, 0, 256) + start.differing(orbited, 768, 1024), 0);
        EXPECT_EQ(orbited.differing(redrawn, 0, 1024), 0);
        ofNotifyMouseReleased(c.x0 + c.dx * steps, c.y0 + c.dy * steps, c.button);
        loopFrame();
    }
}
