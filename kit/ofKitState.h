#pragma once
// The kit's running state: the application that receives the events and whether the kit owns
// it, the window size, the requests for a frame, and the end of the program. It lies below both
// the run loop (ofAppRunner, whose header includes this one) and the events (ofEvents), which
// both use it, and calls neither.

#include <chrono>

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

}  // namespace ofKit
