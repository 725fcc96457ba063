#pragma once
// The kit's one window on freeglut: a double-buffered RGBA window with a depth buffer and its
// OpenGL context. The only code that knows freeglut: it opens the window and waits for it, pumps
// the window system, and hands freeglut's callbacks to the listener it was started with
// (ofWindowListener.h). It keeps no application state and calls nothing of the run loop
// (ofAppRunner) or of the events (ofEvents); one window at a time.

class ofWindowListener;

class ofAppGlutWindow {
public:
    ofAppGlutWindow();
    ~ofAppGlutWindow();

    // Opens the window with `title` at the top-left corner of the screen and returns once it is
    // shown at w by h pixels (screenMode 0) or full screen (1); after a few seconds without that
    // it logs a warning and goes on with the size it has.
    void setupOpenGL(int w, int h, int screenMode, const char* title = "trivolute");

    // Until this is called the window only records its size changes and its close box; from
    // then on input and size changes go to `listener`, which must outlive the window's events
    // (the run loop's makes them the application's events).
    void startEvents(ofWindowListener& listener);
    // Handles everything the window system has sent so far, then returns.
    void processEvents();
    // Sleeps until `seconds` have passed or the window system has something for us.
    void waitForEvents(double seconds) const;
    // Whether the window system asked for the window to be drawn again (an expose) since the
    // last call.
    bool takeExposure();
    // True once the user has closed the window through the window manager.
    bool closeRequested() const { return closed; }

    void makeCurrent() const;
    void swapBuffers() const;
    // Whether present() can show a part of a frame alone: the driver copies from the back
    // buffer to the window without changing the back buffer (GLX_MESA_copy_sub_buffer, which
    // Mesa's software rasteriser offers). Known once the window is open.
    bool presentsParts() const { return copySubBuffer != nullptr; }
    // Shows the frame drawn in the back buffer. With presentsParts(), the window pixels of
    // columns x to x + w - 1 and rows y to y + h - 1 (y down) are copied to the screen and the
    // back buffer keeps the whole frame, so the next frame may redraw a part of it; a whole-window
    // area shows it all. Without it the buffers are swapped and the area is not looked at.
    void present(int x, int y, int w, int h) const;
    // Asks for a new size and waits until the window has it (or a few seconds have gone by).
    void resize(int w, int h);

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    void setWindowTitle(const char* title);

    // freeglut's 8 by 13 bitmap font: draws character `c` at the current raster position.
    static void drawBitmapCharacter(unsigned char c);

private:
    ofAppGlutWindow(const ofAppGlutWindow&) = delete;
    ofAppGlutWindow& operator=(const ofAppGlutWindow&) = delete;

    // Pumps events until the window is exposed and shows w by h (any size when `anySize`), or
    // a few seconds have gone by; returns whether it got there.
    bool waitForSize(int w, int h, bool anySize);
    // Looks up glXCopySubBufferMESA for the window's display (copySubBuffer).
    void findCopySubBuffer();

    // freeglut's callbacks carry no window pointer; they reach the one open window through this.
    friend struct ofAppGlutCallbacks;

    int windowId = 0;
    int width = 0, height = 0;
    bool exposed = false;
    bool exposedSinceAsked = false;
    bool closed = false;
    ofWindowListener* listener = nullptr;  // set by startEvents
    int heldButton = -1;                   // the button whose press began the current drag
    // glXCopySubBufferMESA when the display offers it (a PFNGLXCOPYSUBBUFFERMESAPROC), else null.
    void* copySubBuffer = nullptr;
};
