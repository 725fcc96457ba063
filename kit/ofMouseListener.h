#pragma once
// A kit-side receiver of mouse events (the orbiting camera is one). Registered listeners see
// each event after the application's own handler has run.

class ofMouseListener {
public:
    virtual ~ofMouseListener() {}
    virtual void onMousePressed(int x, int y, int button) { (void)x; (void)y; (void)button; }
    virtual void onMouseDragged(int x, int y, int button) { (void)x; (void)y; (void)button; }
    virtual void onMouseReleased(int x, int y, int button) { (void)x; (void)y; (void)button; }
    virtual void onMouseMoved(int x, int y) { (void)x; (void)y; }
};
