#pragma once
// Glue shared by the kit's own window back ends (the run loop's window, the stand-alone test
// window), the runner and the event dispatch. Application code does not include this.

namespace ofKit {

// freeglut may be initialised once per process; every window goes through here first.
void initGlutOnce();

// Called after each window is created, once its OpenGL driver is loaded (see the .cpp).
void keepGlDriverLoaded();

// The window size that ofGetWidth/ofGetHeight answer, in pixels.
void setWindowSize(int w, int h);

// What every frame starts with before the application draws: the viewport on the whole
// window, colour and depth cleared to the background colour, the screen projection (one unit
// one pixel at z = 0, origin at the top-left corner, y down) and an identity modelview.
void beginFrame();

// Called once after each frame has been drawn: counts it and measures the frame rate.
void frameDrawn();

}  // namespace ofKit
