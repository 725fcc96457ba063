#pragma once
// A real window of the kit (ofAppGlutWindow) with its OpenGL context current, but no run loop:
// for tests and benchmarks that draw a frame themselves and read it back. ofGetWidth/ofGetHeight
// answer its size while it is open; no input is routed. One at a time per process; a new one
// may follow a destroyed one. Test-only: the shipping program does not link it.

#include <vector>

#include "kit/ofAppGlutWindow.h"
#include "kit/ofKitState.h"

class ofStandaloneWindow {
public:
    // Opens a visible double-buffered RGBA window with a depth buffer of w by h pixels and
    // returns once it is on the screen at that size.
    ofStandaloneWindow(int w, int h, const char* title = "trivolute");

    // Handles what the window system has sent (exposure, size changes); no input is routed.
    void processEvents();
    void swapBuffers();
    // The whole window as RGB bytes, width * height * 3, rows from the TOP of the window down
    // (flipped from OpenGL's bottom-up order). The back buffer holds the frame being drawn; the
    // front buffer what the last swap showed.
    std::vector<unsigned char> readPixels(bool backBuffer = true) const;
    // Resizes the window, waits for the new size and then tells the kit (ofNotifyWindowResized).
    void resize(int w, int h);
    // What the run loop does before the application draws (ofBeginFrame at this window's size).
    void beginFrame();
    // The same for a frame that redraws `redrawn` alone, and its showing as the run loop shows
    // it (ofAppGlutWindow::present: that area alone where the window can show a part).
    void beginFrame(const ofKit::PixelArea& redrawn);
    void present(const ofKit::PixelArea& shown);
    bool presentsParts() const { return window.presentsParts(); }
    // The window as the X server shows it, as RGB bytes in rows from the top (readPixels' layout).
    std::vector<unsigned char> screenPixels() const;

    int getWidth() const { return window.getWidth(); }
    int getHeight() const { return window.getHeight(); }

private:
    ofAppGlutWindow window;
};
