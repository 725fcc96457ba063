#pragma once
// Starting and running the application, and the facts of the running window. The runner owns
// the kit's state (the application, the window size, the frame rate and count) and the run loop
// with its frame pacing; the window (ofAppGlutWindow) is handed to it and never calls back.

#include <string>

class ofAppGlutWindow;
class ofBaseApp;

// Opens the window (title "trivolute"); screenMode 0 is a window, 1 full screen.
void ofSetupOpenGL(ofAppGlutWindow* window, int w, int h, int screenMode);
// Takes ownership of `app`, sets the data directory, registers the exit hook and runs the loop.
void ofRunApp(ofBaseApp* app);
ofBaseApp* ofGetAppPtr();
// Makes `app` the receiver of the kit's events without running the loop and without taking
// ownership (for tests that drive the event functions directly); nullptr detaches it.
void ofSetAppPtr(ofBaseApp* app);

// Calls app->exit(), deletes the application object and ends the process with `status`.
void ofExit(int status = 0);

void ofSetFrameRate(int targetRate);
float ofGetFrameRate();       // measured frames per second
float ofGetTargetFrameRate();
int ofGetFrameNum();          // frames drawn so far

// On demand, the loop draws a frame only when one is asked for: by an input event other than a
// bare pointer move, a resize or an expose (the kit asks for those itself), or by the
// application through ofRequestRedraw and ofRequestRedrawIn. Frames stay at most at the frame
// rate. Off (a frame at every beat) until the application turns it on.
void ofSetRedrawOnDemand(bool onDemand);
bool ofGetRedrawOnDemand();
void ofRequestRedraw();
// A frame once `seconds` have passed (a message that runs out); the earliest such time counts.
void ofRequestRedrawIn(double seconds);

// The text of the window's title bar (UTF-8); nothing before the window exists.
void ofSetWindowTitle(const std::string& title);

int ofGetWidth();   // window size in pixels
int ofGetHeight();
int ofGetViewportWidth();   // size of the current OpenGL viewport
int ofGetViewportHeight();
