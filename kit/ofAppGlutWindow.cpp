#include "kit/ofAppGlutWindow.h"

// ofGL.h before freeglut: it declares the extension entry points, which gl.h skips otherwise.
// clang-format off
#include "kit/ofGL.h"
#include <GL/freeglut.h>
// clang-format on
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include <cassert>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "kit/ofKeys.h"
#include "kit/ofKitState.h"
#include "kit/ofLog.h"
#include "kit/ofWindowListener.h"

namespace {

using Clock = std::chrono::steady_clock;

ofAppGlutWindow* openWindow = nullptr;

// freeglut numbers special keys apart from characters; the kit lifts them above the
// character range so that both fit in one int.
const int specialKeyOffset = 0x100;

// freeglut may be initialised once per process; every window goes through here first.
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

// With Shift the Tab key's symbol is ISO_Left_Tab, for which Xlib gives no character and
// freeglut knows no special key, so Shift+Tab would never arrive. Bound to the tab character
// it comes as Tab with Shift held. Xlib compares the modifiers left after the lookup (Shift
// is used up by it) exactly, hence one binding for each lock that may be on.
void deliverShiftTab() {
    Display* display = glXGetCurrentDisplay();
    if (!display) return;
    // XRebindKeysym asks for the keyboard map while it holds the display's lock, which
    // deadlocks in a threaded Xlib unless the map is already there: fetch it first.
    XkbKeysymToModifiers(display, XK_Shift_L);
    const unsigned char tab[] = "\t";
    KeySym numLock[] = {XK_Num_Lock};
    KeySym capsLock[] = {XK_Caps_Lock};
    KeySym both[] = {XK_Num_Lock, XK_Caps_Lock};
    XRebindKeysym(display, XK_ISO_Left_Tab, nullptr, 0, tab, 1);
    XRebindKeysym(display, XK_ISO_Left_Tab, numLock, 1, tab, 1);
    XRebindKeysym(display, XK_ISO_Left_Tab, capsLock, 1, tab, 1);
    XRebindKeysym(display, XK_ISO_Left_Tab, both, 2, tab, 1);
}

// A held key repeats as presses alone, without a release before each (X's detectable
// autorepeat), so that a repeat can be told from a new press.
void detectKeyRepeats() {
    Display* display = glXGetCurrentDisplay();
    if (!display) return;
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display, True, &supported);
}

// The window system repeats only the key pressed last, while it is held.
int lastPressedKey = -1;
bool lastPressedHeld = false;

bool pressRepeats(int key) {
    const bool repeat = lastPressedHeld && key == lastPressedKey;
    lastPressedKey = key;
    lastPressedHeld = true;
    return repeat;
}

void released(int key) {
    if (key == lastPressedKey) lastPressedHeld = false;
}

// freeglut answers glutGetModifiers only inside its input callbacks, so they are read there.
void takeModifiers(ofWindowListener& listener) {
    const int m = glutGetModifiers();
    listener.keyModifiers(((m & GLUT_ACTIVE_SHIFT) ? OF_KEY_MOD_SHIFT : 0) |
                         ((m & GLUT_ACTIVE_CTRL) ? OF_KEY_MOD_CTRL : 0) |
                         ((m & GLUT_ACTIVE_ALT) ? OF_KEY_MOD_ALT : 0));
}

}  // namespace

// Every freeglut callback goes to the window's listener here and nowhere else.
struct ofAppGlutCallbacks {
    // The listener once events are started, else nullptr.
    static ofWindowListener* events() { return openWindow ? openWindow->listener : nullptr; }

    static void display() {
        if (!openWindow) return;
        openWindow->exposed = true;
        openWindow->exposedSinceAsked = true;
    }

    static void reshape(int w, int h) {
        if (!openWindow) return;
        openWindow->width = w;
        openWindow->height = h;
        // Before set-up the application has not built what windowResized would touch; it
        // reads the size from ofGetWidth/ofGetHeight in set-up instead.
        if (ofWindowListener* l = events()) l->windowResized(w, h);
    }

    static void close() {
        if (openWindow) openWindow->closed = true;
    }

    static void keyboard(unsigned char key, int, int) {
        ofWindowListener* l = events();
        if (!l) return;
        takeModifiers(*l);
        l->keyRepeat(pressRepeats(key));
        l->keyPressed(key);
    }
    static void keyboardUp(unsigned char key, int, int) {
        ofWindowListener* l = events();
        if (!l) return;
        takeModifiers(*l);
        released(key);
        l->keyReleased(key);
    }
    static void special(int key, int, int) {
        ofWindowListener* l = events();
        if (!l) return;
        takeModifiers(*l);
        l->keyRepeat(pressRepeats(key + specialKeyOffset));
        l->keyPressed(key + specialKeyOffset);
    }
    static void specialUp(int key, int, int) {
        ofWindowListener* l = events();
        if (!l) return;
        takeModifiers(*l);
        released(key + specialKeyOffset);
        l->keyReleased(key + specialKeyOffset);
    }

    static void mouse(int button, int state, int x, int y) {
        ofWindowListener* l = events();
        // Buttons above right are the wheel (3, 4) and side buttons: not presses of the kit.
        if (!l || button < GLUT_LEFT_BUTTON || button > GLUT_RIGHT_BUTTON) return;
        if (state == GLUT_DOWN) {
            openWindow->heldButton = button;
            l->mousePressed(x, y, button);
        } else {
            l->mouseReleased(x, y, button);
            if (openWindow->heldButton == button) openWindow->heldButton = -1;
        }
    }

    static void motion(int x, int y) {
        ofWindowListener* l = events();
        if (!l) return;
        // freeglut reports motion with any button down, the wheel included; only a held real
        // button makes a drag.
        if (openWindow->heldButton < 0) {
            l->mouseMoved(x, y);
        } else {
            l->mouseDragged(x, y, openWindow->heldButton);
        }
    }

    static void passiveMotion(int x, int y) {
        if (ofWindowListener* l = events()) l->mouseMoved(x, y);
    }
};

ofAppGlutWindow::ofAppGlutWindow() {}

ofAppGlutWindow::~ofAppGlutWindow() {
    if (windowId == 0) return;
    if (!closed && glutGetWindow() != 0) {
        glutDestroyWindow(windowId);
        // freeglut destroys windows at its next round of event handling.
        glutMainLoopEvent();
    }
    if (openWindow == this) openWindow = nullptr;
}

void ofAppGlutWindow::setupOpenGL(int w, int h, int screenMode, const char* title) {
    assert(windowId == 0 && "a window object opens one window");
    assert(!openWindow && "one window at a time");
    initGlutOnce();
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(w, h);
    // At the top-left corner of the screen: without a window manager freeglut would leave it
    // at (-1, -1), one row and column off the screen.
    glutInitWindowPosition(0, 0);
    windowId = glutCreateWindow(title ? title : "trivolute");
    openWindow = this;
    deliverShiftTab();
    detectKeyRepeats();
    findCopySubBuffer();
    width = w;
    height = h;

    glutDisplayFunc(ofAppGlutCallbacks::display);
    glutReshapeFunc(ofAppGlutCallbacks::reshape);
    glutKeyboardFunc(ofAppGlutCallbacks::keyboard);
    glutKeyboardUpFunc(ofAppGlutCallbacks::keyboardUp);
    glutSpecialFunc(ofAppGlutCallbacks::special);
    glutSpecialUpFunc(ofAppGlutCallbacks::specialUp);
    glutMouseFunc(ofAppGlutCallbacks::mouse);
    glutMotionFunc(ofAppGlutCallbacks::motion);
    glutPassiveMotionFunc(ofAppGlutCallbacks::passiveMotion);
    glutCloseFunc(ofAppGlutCallbacks::close);
    if (screenMode == 1) glutFullScreen();

    // Set-up reads the window size, so the window should be on the screen at its size first.
    // A window manager may refuse the size; after a while we go on with what we have.
    if (!waitForSize(w, h, screenMode == 1)) {
        ofLog(OF_LOG_WARNING, "ofAppGlutWindow: the window did not appear at %dx%d in time", w, h);
    }
    width = glutGet(GLUT_WINDOW_WIDTH);
    height = glutGet(GLUT_WINDOW_HEIGHT);
}

void ofAppGlutWindow::findCopySubBuffer() {
    copySubBuffer = nullptr;
    Display* display = glXGetCurrentDisplay();
    if (!display) return;
    // The dispatch library answers glXGetProcAddress for any name: the extension string says
    // whether the driver behind this display has it.
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    const char* name = "GLX_MESA_copy_sub_buffer";
    const std::size_t length = std::strlen(name);
    for (const char* at = extensions; at != nullptr && (at = std::strstr(at, name)) != nullptr;
         at += length) {
        const bool starts = at == extensions || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) {
            copySubBuffer = reinterpret_cast<void*>(
                glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
            return;
        }
    }
}

bool ofAppGlutWindow::waitForSize(int w, int h, bool anySize) {
    const auto giveUp = Clock::now() + std::chrono::seconds(5);
    for (;;) {
        glutMainLoopEvent();
        const bool sized = anySize || (glutGet(GLUT_WINDOW_WIDTH) == w && glutGet(GLUT_WINDOW_HEIGHT) == h);
        if (exposed && sized) return true;
        if (Clock::now() > giveUp) return false;
        waitForEvents(0.005);
    }
}

void ofAppGlutWindow::startEvents(ofWindowListener& to) { listener = &to; }

bool ofAppGlutWindow::takeExposure() {
    const bool was = exposedSinceAsked;
    exposedSinceAsked = false;
    return was;
}

void ofAppGlutWindow::processEvents() {
    makeCurrent();
    glutMainLoopEvent();
}

void ofAppGlutWindow::waitForEvents(double seconds) const {
    if (seconds <= 0) return;
    // Events that Xlib has already read into its queue (while answering some other call) do not
    // wake poll: with any there, there is no waiting.
    Display* display = glXGetCurrentDisplay();
    if (display && QLength(display) > 0) return;
    // Without a display to poll the wait is a plain sleep, kept short.
    const double maxWait = display ? 1.0 : 0.004;
    if (seconds > maxWait) seconds = maxWait;
    timespec timeout;
    timeout.tv_sec = static_cast<time_t>(seconds);
    timeout.tv_nsec = static_cast<long>((seconds - std::floor(seconds)) * 1e9);
    if (display) {
        // The X connection, and the wake of a frame asked for from another thread.
        pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {ofKit::wakeDescriptor(), POLLIN, 0}};
        ppoll(fds, fds[1].fd >= 0 ? 2 : 1, &timeout, nullptr);
    } else {
        nanosleep(&timeout, nullptr);
    }
}

void ofAppGlutWindow::makeCurrent() const {
    // After the close box freeglut has destroyed the window and no longer knows its id.
    if (windowId != 0 && !closed) glutSetWindow(windowId);
}

void ofAppGlutWindow::swapBuffers() const {
    makeCurrent();
    glutSwapBuffers();
}

void ofAppGlutWindow::present(int x, int y, int w, int h) const {
    makeCurrent();
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (copySubBuffer == nullptr || display == nullptr || drawable == 0) {
        glutSwapBuffers();
        return;
    }
    // The copy counts rows from the window's bottom, and flushes the drawing first.
    reinterpret_cast<PFNGLXCOPYSUBBUFFERMESAPROC>(copySubBuffer)(display, drawable, x, height - (y + h), w,
                                                                 h);
}

void ofAppGlutWindow::resize(int w, int h) {
    makeCurrent();
    glutReshapeWindow(w, h);
    if (!waitForSize(w, h, false)) {
        ofLog(OF_LOG_WARNING, "ofAppGlutWindow: the window did not take the size %dx%d in time", w, h);
    }
    width = glutGet(GLUT_WINDOW_WIDTH);
    height = glutGet(GLUT_WINDOW_HEIGHT);
}

void ofAppGlutWindow::setWindowTitle(const char* title) {
    if (windowId == 0) return;
    int previous = glutGetWindow();
    glutSetWindow(windowId);
    // freeglut writes WM_NAME as Latin-1; window managers that read the UTF-8 name take it
    // from _NET_WM_NAME, which freeglut leaves alone. freeglut's window is the GLX drawable.
    glutSetWindowTitle(title);
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display && drawable) {
        XChangeProperty(display, drawable, XInternAtom(display, "_NET_WM_NAME", False),
                        XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title), static_cast<int>(std::strlen(title)));
        XFlush(display);
    }
    if (previous != 0) glutSetWindow(previous);
}

void ofAppGlutWindow::drawBitmapCharacter(unsigned char c) { glutBitmapCharacter(GLUT_BITMAP_8_BY_13, c); }
