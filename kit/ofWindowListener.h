#pragma once
// What the window (ofAppGlutWindow) hands the window system's input and size changes to once
// its events are started. The window knows only this; the run loop (ofAppRunner) gives it one
// that makes them the application's events (ofEvents), so the window needs neither.

class ofWindowListener {
public:
    virtual ~ofWindowListener() {}
    // The modifier keys (OF_KEY_MOD_* bits, ofKeys.h) held at the key event that follows.
    virtual void keyModifiers(int modifiers) = 0;
    // Whether the key press that follows is the window system repeating a held key.
    virtual void keyRepeat(bool repeat) = 0;
    virtual void windowResized(int w, int h) = 0;
    // Characters as they are; special keys above 0x100 (OF_KEY_LEFT, ...).
    virtual void keyPressed(int key) = 0;
    virtual void keyReleased(int key) = 0;
    virtual void mousePressed(int x, int y, int button) = 0;  // button: 0 left, 1 middle, 2 right
    virtual void mouseReleased(int x, int y, int button) = 0;
    virtual void mouseDragged(int x, int y, int button) = 0;  // the button whose press began it
    virtual void mouseMoved(int x, int y) = 0;
};
