#pragma once
// Starting and running the application. The runner owns the window and the run loop with its
// frame pacing, the frame rate and count; the window (ofAppGlutWindow) is handed to it and
// never calls back. The application, the window size and the requests for a frame are the
// kit's state (ofKitState.h, included here, so this header declares the whole running program).

#include <string>

#include "kit/ofKitState.h"

class ofAppGlutWindow;
class ofBaseApp;

// Opens the window (title "trivolute"); screenMode 0 is a window, 1 full screen.
void ofSetupOpenGL(ofAppGlutWindow* window, int w, int h, int screenMode);
// Takes ownership of `app`, sets the data directory, registers the exit hook and runs the loop.
void ofRunApp(ofBaseApp* app);

void ofSetFrameRate(int targetRate);
float ofGetFrameRate();       // measured frames per second
float ofGetTargetFrameRate();
int ofGetFrameNum();          // frames drawn so far

// The text of the window's title bar (UTF-8); nothing before the window exists.
void ofSetWindowTitle(const std::string& title);

int ofGetViewportWidth();   // size of the current OpenGL viewport
int ofGetViewportHeight();
