#pragma once
// The kit's running state: the application that receives the events and whether the kit owns
// it, the window size, the requests for a frame, and the end of the program. It lies below both
// the run loop (ofAppRunner, whose header includes this one) and the events (ofEvents), which
// both use it, and calls neither.

#include <chrono>

#include "kit/ofRectangle.h"

class ofBaseApp;

ofBaseApp* ofGetAppPtr();
// Makes `app` the receiver of the kit's events without running the loop and without taking
// ownership (for tests that drive the event functions directly); nullptr detaches it.
void ofSetAppPtr(ofBaseApp* app);

// Calls app->exit(), deletes the application object and ends the process with `status`.
void ofExit(int status = 0);

// On demand, the loop draws a frame only when one is asked for: by an input event other than a
// bare pointer move, a resize or an expose (the kit asks for those itself), or by the
// application through ofRequestRedraw and ofRequestRedrawIn. Frames stay at most at the frame
// rate. Off (a frame at every beat) until the application turns it on.
void ofSetRedrawOnDemand(bool onDemand);
bool ofGetRedrawOnDemand();
void ofRequestRedraw();
// A frame once `seconds` have passed (a message that runs out); the earliest such time counts.
void ofRequestRedrawIn(double seconds);
// A frame asked for from any thread (a worker whose result is ready): the loop wakes from its
// wait and draws one, as for ofRequestRedraw.
void ofRequestRedrawFromAnyThread();

// What a frame redraws. A request names the whole window (ofRequestRedraw and the request from
// any thread, every input event but a drag that says otherwise, a resize, an expose, a timed
// frame) or an area outside which nothing drawn has changed (ofRequestRedrawOf). The requests
// made since the last frame, those made during the application's update included, add up: the
// frame redraws the area that holds them all, or the whole window when any of them named it or
// when none named anything. A frame that redraws an area is drawn with the scissor on that area
// and only that area is shown (ofAppGlutWindow::present); the pixels around it stay as the
// frames before left them.
void ofRequestRedrawOf(const ofRectangle& area);
// Called by a mouseDragged handler (or a listener's onMouseDragged): this drag changes nothing
// drawn outside `area` (window pixels, y down), so the frame it asks for may redraw that area
// alone. A drag whose handlers do not call it asks for the whole window, as any other input
// does; called several times, the area holds every one.
void ofLimitDragRedrawTo(const ofRectangle& area);

int ofGetWidth();  // window size in pixels
int ofGetHeight();

// What the kit's own parts do with the state; application code does not call these.
namespace ofKit {

using Clock = std::chrono::steady_clock;

// The window size, in pixels, that ofGetWidth/ofGetHeight answer from now on.
void setWindowSize(int w, int h);

// The kit takes `app` over (ofRunApp): it receives the events, and exit() and its deletion
// happen exactly once at the end, through ofExit or through any other exit() of the process.
void adoptApp(ofBaseApp* app);

// The requests for a frame as the run loop reads them: whether one is wanted, the time of the
// earliest timed one (Clock::time_point::max() when there is none), a timed one that has come
// turned into a wanted one, and the request taken by a drawn frame.
bool redrawWanted();
Clock::time_point timedRedraw();
void takeTimedRedrawDue(Clock::time_point now);
void redrawTaken();

// The wake of ofRequestRedrawFromAnyThread: a descriptor that polls readable while one waits
// (-1 where none could be made, and the loop then sees the request at its next turn), and the
// request taken into a wanted frame, on the loop's thread.
int wakeDescriptor();
void takeWake();

// Whole-pixel areas of the window, x and y of the top-left corner (y down).
struct PixelArea {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelArea& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};
// What the frame about to be drawn redraws, from the requests since the last one (see
// ofRequestRedrawOf): the whole window, or the whole pixels covering the requested area inside
// the window (an area that covers the window is the whole window). Taking it clears the requests.
struct FrameArea {
    bool whole = true;
    PixelArea area;  // the whole window when `whole`
};
FrameArea takeFrameArea(int windowWidth, int windowHeight);
// The drag being handled: begun before its handlers run, ended after them with a request for
// the area they limited it to, or for the whole window.
void beginDrag();
void endDrag();

}  // namespace ofKit
