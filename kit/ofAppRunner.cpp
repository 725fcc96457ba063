#include "kit/ofAppRunner.h"

#include <cassert>
#include <chrono>

#include "kit/ofAppGlutWindow.h"
#include "kit/ofEvents.h"
#include "kit/ofGL.h"
#include "kit/ofKitState.h"
#include "kit/ofUtils.h"
#include "kit/ofWindowListener.h"

namespace {

using Clock = std::chrono::steady_clock;

// The window the loop runs in and the frames; the application, the window size and the
// requests for a frame are the kit's state (ofKitState.cpp).
ofAppGlutWindow* mainWindow = nullptr;

float targetFrameRate = 60;
// Resting on demand, the loop still looks round now and then; input wakes it at once anyway.
constexpr double idleWaitSeconds = 0.5;
float measuredFrameRate = 0;
int framesDrawn = 0;
Clock::time_point lastFrameTime;

// Counts a drawn frame and measures the frame rate.
void frameDrawn() {
    const Clock::time_point now = Clock::now();
    if (framesDrawn > 0) {
        double dt = std::chrono::duration<double>(now - lastFrameTime).count();
        if (dt > 0) {
            // Smoothed over roughly the last ten frames, so one late frame does not make the
            // figure jump.
            float instant = static_cast<float>(1.0 / dt);
            measuredFrameRate = framesDrawn == 1 ? instant : 0.9f * measuredFrameRate + 0.1f * instant;
        }
    }
    lastFrameTime = now;
    ++framesDrawn;
}

Clock::duration framePeriod() {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
}

// The window's input and size changes become the application's events.
struct KitEvents : ofWindowListener {
    void keyModifiers(int modifiers) override { ofNotifyKeyModifiers(modifiers); }
    void keyRepeat(bool repeat) override { ofNotifyKeyRepeat(repeat); }
    void windowResized(int w, int h) override { ofNotifyWindowResized(w, h); }
    void keyPressed(int key) override { ofNotifyKeyPressed(key); }
    void keyReleased(int key) override { ofNotifyKeyReleased(key); }
    void mousePressed(int x, int y, int button) override { ofNotifyMousePressed(x, y, button); }
    void mouseReleased(int x, int y, int button) override { ofNotifyMouseReleased(x, y, button); }
    void mouseDragged(int x, int y, int button) override { ofNotifyMouseDragged(x, y, button); }
    void mouseMoved(int x, int y) override { ofNotifyMouseMoved(x, y); }
};

// Set-up once, then frames at the target rate until the program ends. Frame pacing lives here
// and nowhere else: when the next frame is not yet due, the loop sleeps until it is or until
// the window system has input for us.
[[noreturn]] void runLoop(ofAppGlutWindow& window) {
    window.makeCurrent();
    ofNotifySetup();
    static KitEvents events;  // the loop never returns: it lasts until the process ends
    window.startEvents(events);

    Clock::time_point nextFrame = Clock::now();
    for (;;) {
        window.processEvents();
        if (window.closeRequested()) ofExit(0);
        if (window.takeExposure()) ofRequestRedraw();
        ofKit::takeWake();
        const Clock::time_point now = Clock::now();
        ofKit::takeTimedRedrawDue(now);
        if (ofGetRedrawOnDemand() && !ofKit::redrawWanted()) {
            const Clock::time_point redrawAt = ofKit::timedRedraw();
            const double untilTimed = redrawAt == Clock::time_point::max()
                                          ? idleWaitSeconds
                                          : std::chrono::duration<double>(redrawAt - now).count();
            window.waitForEvents(untilTimed < idleWaitSeconds ? untilTimed : idleWaitSeconds);
            continue;
        }
        if (targetFrameRate > 0 && now < nextFrame) {
            window.waitForEvents(std::chrono::duration<double>(nextFrame - now).count());
            continue;
        }
        window.makeCurrent();
        ofNotifyUpdate();
        // What update asked for is this frame's too.
        ofKit::redrawTaken();
        ofKit::FrameArea frame = ofKit::takeFrameArea(ofGetWidth(), ofGetHeight());
        // Without a way to show a part alone every frame is drawn and swapped whole.
        if (!window.presentsParts()) frame.area = ofKit::PixelArea{0, 0, ofGetWidth(), ofGetHeight()};
        ofNotifyDraw(frame.area);
        frameDrawn();
        window.present(frame.area.x, frame.area.y, frame.area.width, frame.area.height);
        if (targetFrameRate > 0) {
            // Keep the beat of the frames; after a stall start a new beat rather than
            // drawing a burst of frames to catch up.
            nextFrame += framePeriod();
            if (nextFrame <= now) nextFrame = now + framePeriod();
        }
    }
}

}  // namespace

void ofSetupOpenGL(ofAppGlutWindow* window, int w, int h, int screenMode) {
    assert(window && "ofSetupOpenGL needs a window object");
    mainWindow = window;
    window->setupOpenGL(w, h, screenMode, "trivolute");
    ofKit::setWindowSize(window->getWidth(), window->getHeight());
}

void ofRunApp(ofBaseApp* app) {
    assert(mainWindow && "ofSetupOpenGL must open the window before ofRunApp");
    assert(app && "ofRunApp needs an application object");
    ofKit::adoptApp(app);
    ofResetDataPathRoot();
    runLoop(*mainWindow);
}

void ofSetFrameRate(int targetRate) { targetFrameRate = static_cast<float>(targetRate); }

float ofGetFrameRate() { return measuredFrameRate; }

float ofGetTargetFrameRate() { return targetFrameRate; }

int ofGetFrameNum() { return framesDrawn; }

void ofSetWindowTitle(const std::string& title) {
    if (mainWindow) mainWindow->setWindowTitle(title.c_str());
}

int ofGetViewportWidth() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return viewport[2];
}

int ofGetViewportHeight() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return viewport[3];
}
