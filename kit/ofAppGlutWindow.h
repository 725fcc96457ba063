#pragma once
// The window and run loop on freeglut: one double-buffered RGBA window with a depth buffer.
// Turns freeglut's callbacks into the kit's events (ofEvents.h) and paces the frames.

class ofBaseApp;

class ofAppGlutWindow {
public:
    ofAppGlutWindow();
    ~ofAppGlutWindow();

    // screenMode 0: a window of w by h pixels; 1: full screen.
    void setupOpenGL(int w, int h, int screenMode);
    // Runs set-up and then the frame loop until the program ends; does not return normally.
    void runAppViaInfiniteLoop(ofBaseApp* app);

    int getWidth() const;
    int getHeight() const;
    void setWindowTitle(const char* title);

private:
    ofAppGlutWindow(const ofAppGlutWindow&) = delete;
    ofAppGlutWindow& operator=(const ofAppGlutWindow&) = delete;

    // Sleeps until `seconds` have passed or the window system has something for us.
    void waitForEvents(double seconds);

    int windowId = 0;
};
