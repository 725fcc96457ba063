#pragma once
// The one place where window-system callbacks become the application's events. The run loop
// (ofAppRunner) calls these, for the window's input too (the window hands it to the run loop's
// ofWindowListener); tests may call them directly without a window.
// For every input event the application's handler runs first, then the kit's listeners in
// the order they were added. Every one but a bare pointer move, and a resize, asks the run loop
// for a frame (ofRequestRedraw); a drag asks for the area its handlers limit it to
// (ofLimitDragRedrawTo), the whole window when they do not.

#include "kit/ofKitState.h"

class ofMouseListener;

void ofAddMouseListener(ofMouseListener* listener);
void ofRemoveMouseListener(ofMouseListener* listener);

void ofNotifySetup();
void ofNotifyUpdate();
void ofNotifyDraw();  // the frame: viewport, clear, screen projection, app draw (no swap)
// The same, redrawing `redrawn` alone: cleared and drawn with the scissor on it (ofBeginFrame).
void ofNotifyDraw(const ofKit::PixelArea& redrawn);
void ofNotifyWindowResized(int w, int h);
// Key 27 (Escape) ends the program after the handlers have run (ofExit(0)), unless the
// application has taken Escape for itself with ofSetEscapeQuitsApp(false).
void ofNotifyKeyPressed(int key);
void ofNotifyKeyReleased(int key);
void ofNotifyMousePressed(int x, int y, int button);   // button: 0 left, 1 middle, 2 right
void ofNotifyMouseDragged(int x, int y, int button);   // the button that is held
void ofNotifyMouseReleased(int x, int y, int button);  // then mouseReleased() without arguments
void ofNotifyMouseMoved(int x, int y);

// The modifier keys (OF_KEY_MOD_* bits, ofKeys.h) held at the key event being handled; the
// window back end sets them before each key event.
int ofGetKeyModifiers();
void ofNotifyKeyModifiers(int modifiers);
// Whether the key press being handled is the window system repeating a key held down (a
// handler that writes a file acts once per press); set by the window back end before each
// press.
bool ofGetKeyRepeat();
void ofNotifyKeyRepeat(bool repeat);
// Whether Escape ends the program after the key handlers; true until the application says no.
void ofSetEscapeQuitsApp(bool quits);
