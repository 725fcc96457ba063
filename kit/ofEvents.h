#pragma once
// The one place where window-system callbacks become the application's events. The window
// (ofAppGlutWindow) and the run loop (ofAppRunner) call these; tests may call them directly
// without a window.
// For every input event the application's handler runs first, then the kit's listeners in
// the order they were added.

class ofMouseListener;

void ofAddMouseListener(ofMouseListener* listener);
void ofRemoveMouseListener(ofMouseListener* listener);

void ofNotifySetup();
void ofNotifyUpdate();
void ofNotifyDraw();  // the frame: viewport, clear, screen projection, app draw (no swap)
void ofNotifyWindowResized(int w, int h);
// Key 27 (Escape) ends the program after the handlers have run: ofExit(0).
void ofNotifyKeyPressed(int key);
void ofNotifyKeyReleased(int key);
void ofNotifyMousePressed(int x, int y, int button);   // button: 0 left, 1 middle, 2 right
void ofNotifyMouseDragged(int x, int y, int button);   // the button that is held
void ofNotifyMouseReleased(int x, int y, int button);  // then mouseReleased() without arguments
void ofNotifyMouseMoved(int x, int y);
