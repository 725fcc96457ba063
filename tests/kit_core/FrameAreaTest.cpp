// What a frame redraws, from the requests made since the frame before: the whole window unless
// every request named an area (a drag its handlers limited, ofRequestRedrawOf), and then the
// whole pixels of the box around them inside the window. Driven through the event functions
// without a window, as the run loop asks after update.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/ofBaseApp.h"
#include "kit/ofEvents.h"
#include "kit/ofKitState.h"
#include "kit/ofMouseListener.h"

namespace {

// Each case makes its requests, then takes the frame's area from the kit and compares it with the
// expected flag and pixels. The pending requests live in the kit, not in the fixture, and taking
// an area uses them up, so a case leaves none of them to the next. Drags get their limit on the
// way through the handlers: the notify call reaches the application and the listener, and each
// names its area only while its flag is up.
constexpr int windowWidth = 1024, windowHeight = 650;

// An application whose drags say they change only `dragArea`, when it has one.
struct LimitingApp : ofBaseApp {
    // While this is false the handler names no area, and the drag then counts as a request for the
    // whole window.
    bool limits = false;
    ofRectangle dragArea;
    void mouseDragged(int, int, int) override {
        // Has to be called from inside the handler: the last case shows that a limit given outside
        // a drag changes nothing.
        if (limits) ofLimitDragRedrawTo(dragArea);
    }
};

// A listener that limits the drags it hears, as a camera that knows its view could.
struct LimitingListener : ofMouseListener {
    bool limits = false;
    ofRectangle dragArea;
    void onMouseDragged(int, int, int) override {
        if (limits) ofLimitDragRedrawTo(dragArea);
    }
};

class FrameArea : public testing::Test {
public:
    // Only arms the handler; the kit hears of the area at the next drag, so a case calls this
    // before ofNotifyMouseDragged. It is public because the case lambdas reach it through a
    // FrameArea&, which a protected member would not allow from the derived test class.
    void appLimitsTo(const ofRectangle& area) {
        app.limits = true;
        app.dragArea = area;
    }
    void listenerLimitsTo(const ofRectangle& area) {
        listener.limits = true;
        listener.dragArea = area;
    }

protected:
    void SetUp() override {
        ofSetAppPtr(&app);
        ofAddMouseListener(&listener);
        // Whatever an earlier test left asked for.
        ofKit::takeFrameArea(windowWidth, windowHeight);
    }
    void TearDown() override {
        // The kit was given the addresses of two members, so both are withdrawn before the fixture
        // that holds them is destroyed.
        ofRemoveMouseListener(&listener);
        ofSetAppPtr(nullptr);
    }
    LimitingApp app;
    LimitingListener listener;
};

const ofRectangle centre(256, 0, 512, 650);
// The edges of centre are whole numbers inside the window (256 + 512 = 768), so neither rounding
// nor cutting changes them.
const ofKit::PixelArea centrePixels{256, 0, 512, 650};
const ofKit::PixelArea wholeWindow{0, 0, windowWidth, windowHeight};

struct AreaCase {
    const char* name;
    std::function<void(FrameArea&)> requests;
    bool whole;
    // Checked even when whole is true, so those cases must give wholeWindow here.
    ofKit::PixelArea area;
};

}  // namespace

TEST_F(FrameArea, TheWholeWindowUnlessEveryRequestNamedAnArea) {
    // Worked edges for the single areas: 10.5 to 40.5 touches pixels 10 up to 41, so 31 wide, and
    // 20.25 to 60.25 gives 41 high. A negative size runs back from the corner: 40 - 30 = 10 and 60
    // - 40 = 20. The area from 1000 to 1100 stops at 1024, leaving 24, and the one from -10 to 20
    // starts at 0, leaving 20.
    const AreaCase cases[] = {
        {"nothing asked: the first frame, frames at every beat", [](FrameArea&) {}, true, wholeWindow},
        {"an area", [](FrameArea&) { ofRequestRedrawOf(centre); }, false, centrePixels},
        {"an area between pixels covers the pixels it touches",
         [](FrameArea&) { ofRequestRedrawOf(ofRectangle(10.5f, 20.25f, 30, 40)); },
         false,
         {10, 20, 31, 41}},
        {"an area given from its far corner",
         [](FrameArea&) { ofRequestRedrawOf(ofRectangle(40, 60, -30, -40)); },
         false,
         {10, 20, 30, 40}},
        {"an area reaching out of the window is cut at its edges",
         [](FrameArea&) { ofRequestRedrawOf(ofRectangle(1000, -10, 100, 30)); },
         false,
         {1000, 0, 24, 20}},
        {"an area covering the window is the whole window",
         [](FrameArea&) { ofRequestRedrawOf(ofRectangle(-5, -5, 2000, 2000)); }, true, wholeWindow},
        {"two areas: the box around both",
         [](FrameArea&) {
             // The box runs from 10 to 105 across and from 10 to 205 down, hence 95 by 195.
             ofRequestRedrawOf(ofRectangle(10, 10, 10, 10));
             ofRequestRedrawOf(ofRectangle(100, 200, 5, 5));
         },
         false,
         {10, 10, 95, 195}},
        {"an area and a whole-window request",
         [](FrameArea&) {
             ofRequestRedrawOf(centre);
             ofRequestRedraw();
         },
         true, wholeWindow},
        {"a drag no handler limits", [](FrameArea&) { ofNotifyMouseDragged(400, 300, 0); }, true,
         wholeWindow},
        {"a drag the application limits",
         [](FrameArea& f) {
             // The flag stays up for both drags, and the box around two equal areas is that same
             // area.
             f.appLimitsTo(centre);
             ofNotifyMouseDragged(400, 300, 0);
             ofNotifyMouseDragged(410, 300, 0);
         },
         false, centrePixels},
        {"a drag a listener limits",
         [](FrameArea& f) {
             // The application stays silent here: one handler naming an area is enough to limit
             // the drag.
             f.listenerLimitsTo(centre);
             ofNotifyMouseDragged(400, 300, 2);
         },
         false, centrePixels},
        {"a drag both limit: the box around both areas",
         [](FrameArea& f) {
             // The box spans 0 to 30 both ways, including the gap from 10 to 20 that neither
             // handler named.
             f.appLimitsTo(ofRectangle(0, 0, 10, 10));
             f.listenerLimitsTo(ofRectangle(20, 20, 10, 10));
             ofNotifyMouseDragged(400, 300, 0);
         },
         false,
         {0, 0, 30, 30}},
        {"a drag both limit, one area given from its far corner: the box around both",
         [](FrameArea& f) {
             f.appLimitsTo(ofRectangle(0, 0, 10, 10));
             // This covers 30 to 100 across and 20 to 30 down. It must be turned round before it
             // is joined: taking 100 - 70 = 30 as its right edge would give a box of 30 by 20
             // instead of 100 by 30.
             f.listenerLimitsTo(ofRectangle(100, 30, -70, -10));
             ofNotifyMouseDragged(400, 300, 0);
         },
         false,
         {0, 0, 100, 30}},
        {"a limited drag, then a press",
         [](FrameArea& f) {
             f.appLimitsTo(centre);
             ofNotifyMouseDragged(400, 300, 0);
             ofNotifyMousePressed(400, 300, 0);
         },
         true, wholeWindow},
        {"a press, then a limited drag",
         [](FrameArea& f) {
             // The reverse order of the case before: a limited drag does not narrow a whole-window
             // request already made.
             ofNotifyMousePressed(400, 300, 0);
             f.appLimitsTo(centre);
             ofNotifyMouseDragged(400, 300, 0);
         },
         true, wholeWindow},
        {"a limited drag, then its release",
         [](FrameArea& f) {
             f.appLimitsTo(centre);
             ofNotifyMouseDragged(400, 300, 0);
             ofNotifyMouseReleased(400, 300, 0);
         },
         true, wholeWindow},
        {"a limited drag and a key",
         [](FrameArea& f) {
             f.appLimitsTo(centre);
             ofNotifyMouseDragged(400, 300, 0);
             ofNotifyKeyPressed('a');
         },
         true, wholeWindow},
        {"a limited drag and a key's release",
         [](FrameArea& f) {
             f.appLimitsTo(centre);
             ofNotifyMouseDragged(400, 300, 0);
             ofNotifyKeyReleased('a');
         },
         true, wholeWindow},
        {"a limited drag and a resize",
         [](FrameArea& f) {
             f.appLimitsTo(centre);
             ofNotifyMouseDragged(400, 300, 0);
             // The size is the one the other calls use, so the resize event alone is enough to ask
             // for the whole window.
             ofNotifyWindowResized(windowWidth, windowHeight);
         },
         true, wholeWindow},
        {"a limited drag and a timed frame that has come",
         [](FrameArea& f) {
             f.appLimitsTo(centre);
             ofNotifyMouseDragged(400, 300, 0);
             // With no delay the time has come by the clock reading on the next line, and taking
             // it as due adds a whole-window request.
             ofRequestRedrawIn(0);
             ofKit::takeTimedRedrawDue(ofKit::Clock::now());
         },
         true, wholeWindow},
        {"a timed frame still to come adds nothing",
         [](FrameArea& f) {
             f.appLimitsTo(centre);
             ofNotifyMouseDragged(400, 300, 0);
             // The time lies beyond the clock reading on the next line, so nothing is due and the
             // drag's limit stands.
             ofRequestRedrawIn(60);
             ofKit::takeTimedRedrawDue(ofKit::Clock::now());
         },
         false, centrePixels},
        {"a bare pointer move asks for nothing",
         [](FrameArea& f) {
             f.appLimitsTo(centre);
             ofNotifyMouseDragged(400, 300, 0);
             ofNotifyMouseMoved(10, 10);
         },
         false, centrePixels},
        {"a limit outside a drag is not taken",
         [](FrameArea&) {
             // Were the later limit taken, the box would grow to {10, 0, 758, 650}.
             ofRequestRedrawOf(ofRectangle(10, 10, 10, 10));
             ofLimitDragRedrawTo(centre);
         },
         false,
         {10, 10, 10, 10}},
    };
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have raised these flags. The areas need no reset, being read only
        // while a flag is up.
        app.limits = false;
        listener.limits = false;
        c.requests(*this);
        const ofKit::FrameArea frame = ofKit::takeFrameArea(windowWidth, windowHeight);
        EXPECT_EQ(frame.whole, c.whole);
        EXPECT_EQ(frame.area.x, c.area.x);
        EXPECT_EQ(frame.area.y, c.area.y);
        EXPECT_EQ(frame.area.width, c.area.width);
        EXPECT_EQ(frame.area.height, c.area.height);
        // Taken: the next frame, asked for by nothing yet, is whole again.
        EXPECT_TRUE(ofKit::takeFrameArea(windowWidth, windowHeight).whole);
    }
}
