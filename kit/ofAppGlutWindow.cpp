#include "kit/ofAppGlutWindow.h"

// ofGL.h before freeglut: it declares the extension entry points, which gl.h skips otherwise.
// clang-format off
#include "kit/ofGL.h"
#include <GL/freeglut.h>
// clang-format on
#include <GL/glx.h>
#include <dlfcn.h>
#include <link.h>
#include <poll.h>

#include <cassert>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "kit/ofAppRunner.h"
#include "kit/ofEvents.h"
#include "kit/ofKitState.h"
#include "kit/ofLog.h"

namespace {

using Clock = std::chrono::steady_clock;

// freeglut knows one set of callbacks per window and no user pointer we need: the run loop has
// exactly one window, so its state lives here.
bool loopStarted = false;
bool exposed = false;
int heldButton = -1;  // the button whose press began the current drag

// freeglut numbers special keys apart from characters; the kit lifts them above the
// character range so that both fit in one int.
const int specialKeyOffset = 0x100;

void onDisplay() { exposed = true; }

void onReshape(int w, int h) {
    // Before set-up the application has not built what windowResized would touch; it reads
    // the size from ofGetWidth/ofGetHeight in set-up instead.
    if (loopStarted) {
        ofNotifyWindowResized(w, h);
    } else {
        ofKit::setWindowSize(w, h);
    }
}

void onKeyboard(unsigned char key, int, int) { ofNotifyKeyPressed(key); }
void onKeyboardUp(unsigned char key, int, int) { ofNotifyKeyReleased(key); }
void onSpecial(int key, int, int) { ofNotifyKeyPressed(key + specialKeyOffset); }
void onSpecialUp(int key, int, int) { ofNotifyKeyReleased(key + specialKeyOffset); }

void onMouse(int button, int state, int x, int y) {
    // Buttons above right are the wheel (3, 4) and side buttons: not presses of the kit.
    if (button < GLUT_LEFT_BUTTON || button > GLUT_RIGHT_BUTTON) return;
    if (state == GLUT_DOWN) {
        heldButton = button;
        ofNotifyMousePressed(x, y, button);
    } else {
        ofNotifyMouseReleased(x, y, button);
        if (heldButton == button) heldButton = -1;
    }
}

void onMotion(int x, int y) {
    // freeglut reports motion with any button down, the wheel included; only a held real
    // button makes a drag.
    if (heldButton < 0) {
        ofNotifyMouseMoved(x, y);
        return;
    }
    ofNotifyMouseDragged(x, y, heldButton);
}

void onPassiveMotion(int x, int y) { ofNotifyMouseMoved(x, y); }

void onClose() { ofExit(0); }

}  // namespace

namespace ofKit {

void initGlutOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    int argc = 1;
    char name[] = "trivolute";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    // Closing the window from the window manager must come back to us, so that the
    // application's exit() runs and the status is 0.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
}

void keepGlDriverLoaded() {
    // Mesa unloads its driver (swrast_dri.so under Xvfb) before the sanitizer's leak check
    // runs, so the driver's frames would read "<unknown module>" and no suppression below
    // could name them. Marking every loaded *_dri.so as never-unloaded keeps them nameable.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            size_t n = name ? std::strlen(name) : 0;
            if (n > 7 && std::strcmp(name + n - 7, "_dri.so") == 0)
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace ofKit

// Mesa's GLX and its driver keep per-display and per-context data for the life of the process,
// some of it in cycles that nothing points to any more, and the leak checker of the sanitizer
// build reports it at exit. It is the driver's, not ours. Every program that opens a window
// links this file (freeglut is initialised here), so the suppressions travel with it; outside
// the sanitizer build nothing calls this. libXi keeps an event of the input extension that
// freeglut leaves queued when a second window opens in the same process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa.so\n"
           "leak:_dri.so\n"
           "leak:libXi.so\n";
}

ofAppGlutWindow::ofAppGlutWindow() {}

ofAppGlutWindow::~ofAppGlutWindow() {
    if (windowId != 0 && glutGetWindow() != 0) glutDestroyWindow(windowId);
}

void ofAppGlutWindow::setupOpenGL(int w, int h, int screenMode) {
    assert(windowId == 0 && "the run loop opens one window");
    ofKit::initGlutOnce();
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(w, h);
    // At the top-left corner of the screen: without a window manager freeglut would leave it
    // at (-1, -1), one row and column off the screen.
    glutInitWindowPosition(0, 0);
    windowId = glutCreateWindow("trivolute");
    ofKit::keepGlDriverLoaded();
    ofKit::setWindowSize(w, h);

    glutDisplayFunc(onDisplay);
    glutReshapeFunc(onReshape);
    glutKeyboardFunc(onKeyboard);
    glutKeyboardUpFunc(onKeyboardUp);
    glutSpecialFunc(onSpecial);
    glutSpecialUpFunc(onSpecialUp);
    glutMouseFunc(onMouse);
    glutMotionFunc(onMotion);
    glutPassiveMotionFunc(onPassiveMotion);
    glutCloseFunc(onClose);
    if (screenMode == 1) glutFullScreen();

    // Set-up reads the window size, so the window should be on the screen at its size first.
    // A window manager may refuse the size; after a while we go on with what we have.
    const auto giveUp = Clock::now() + std::chrono::seconds(3);
    for (;;) {
        glutMainLoopEvent();
        bool sized = screenMode == 1 || (glutGet(GLUT_WINDOW_WIDTH) == w && glutGet(GLUT_WINDOW_HEIGHT) == h);
        if (exposed && sized) break;
        if (Clock::now() > giveUp) {
            ofLog(OF_LOG_WARNING, "ofAppGlutWindow: the window did not appear at %dx%d in time", w, h);
            break;
        }
        waitForEvents(0.005);
    }
    ofKit::setWindowSize(glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
}

void ofAppGlutWindow::runAppViaInfiniteLoop(ofBaseApp* app) {
    (void)app;  // the runner has made it the receiver of the events
    assert(windowId != 0 && "setupOpenGL first");
    glutSetWindow(windowId);
    ofNotifySetup();
    loopStarted = true;

    Clock::time_point nextFrame = Clock::now();
    for (;;) {
        glutMainLoopEvent();
        const float rate = ofGetTargetFrameRate();
        const Clock::time_point now = Clock::now();
        if (rate > 0 && now < nextFrame) {
            waitForEvents(std::chrono::duration<double>(nextFrame - now).count());
            continue;
        }
        glutSetWindow(windowId);
        ofNotifyUpdate();
        ofNotifyDraw();
        glutSwapBuffers();
        if (rate > 0) {
            // Keep the beat of the frames; after a stall start a new beat rather than
            // drawing a burst of frames to catch up.
            nextFrame +=
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
            if (nextFrame <= now) {
                nextFrame = now + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(1.0 / rate));
            }
        }
    }
}

void ofAppGlutWindow::waitForEvents(double seconds) {
    if (seconds <= 0) return;
    // Events that Xlib has already read into its queue do not wake poll; keep each wait short
    // enough that such an event waits at most a few milliseconds.
    const double maxWait = 0.004;
    if (seconds > maxWait) seconds = maxWait;
    timespec timeout;
    timeout.tv_sec = static_cast<time_t>(seconds);
    timeout.tv_nsec = static_cast<long>((seconds - std::floor(seconds)) * 1e9);
    Display* display = glXGetCurrentDisplay();
    if (display) {
        pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        ppoll(&fd, 1, &timeout, nullptr);
    } else {
        nanosleep(&timeout, nullptr);
    }
}

int ofAppGlutWindow::getWidth() const { return ofGetWidth(); }

int ofAppGlutWindow::getHeight() const { return ofGetHeight(); }

void ofAppGlutWindow::setWindowTitle(const char* title) {
    if (windowId == 0) return;
    int previous = glutGetWindow();
    glutSetWindow(windowId);
    glutSetWindowTitle(title);
    if (previous != 0) glutSetWindow(previous);
}
