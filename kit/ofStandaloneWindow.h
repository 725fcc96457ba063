#pragma once
// A real freeglut window with its OpenGL context current, but no run loop: for tests and
// benchmarks that draw a frame themselves and read it back. ofGetWidth/ofGetHeight answer its
// size while it is open. One at a time per process; a new one may follow a destroyed one.

#include <vector>

class ofStandaloneWindow {
public:
    // Opens a visible double-buffered RGBA window with a depth buffer of w by h pixels and
    // returns once it is on the screen at that size.
    ofStandaloneWindow(int w, int h, const char* title = "trivolute");
    ~ofStandaloneWindow();

    // Handles what the window system has sent (exposure, size changes); no input is routed.
    void processEvents();
    void swapBuffers();
    // The whole window as RGB bytes, width * height * 3, rows from the TOP of the window down
    // (flipped from OpenGL's bottom-up order). The back buffer holds the frame being drawn; the
    // front buffer what the last swap showed.
    std::vector<unsigned char> readPixels(bool backBuffer = true) const;
    // Resizes the window, waits for the new size and then tells the kit (ofNotifyWindowResized).
    void resize(int w, int h);
    // What the run loop does before the application draws: viewport on the whole window,
    // colour and depth cleared to ofGetBackground(), the screen projection (origin top-left,
    // y down, one unit one pixel at z = 0) and an identity modelview.
    void beginFrame();

    int getWidth() const { return width; }
    int getHeight() const { return height; }

private:
    ofStandaloneWindow(const ofStandaloneWindow&) = delete;
    ofStandaloneWindow& operator=(const ofStandaloneWindow&) = delete;

    // Pumps events until the window shows w by h, or a few seconds have gone by.
    bool waitForSize(int w, int h);

    int windowId = 0;
    int width = 0, height = 0;
};
