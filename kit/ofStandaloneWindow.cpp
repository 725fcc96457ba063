#include "kit/ofStandaloneWindow.h"

// ofGL.h before freeglut: it declares the extension entry points, which gl.h skips otherwise.
// clang-format off
#include "kit/ofGL.h"
#include <GL/freeglut.h>
// clang-format on

#include <cassert>
#include <chrono>
#include <cstring>
#include <thread>

#include "kit/ofEvents.h"
#include "kit/ofKitState.h"
#include "kit/ofLog.h"

namespace {

// The callbacks carry no window pointer; there is at most one stand-alone window.
bool exposed = false;
int reportedWidth = 0, reportedHeight = 0;
bool windowOpen = false;

void onDisplay() { exposed = true; }

void onReshape(int w, int h) {
    reportedWidth = w;
    reportedHeight = h;
}

// The window system has closed the window under us: nothing to do but forget it.
void onClose() {}

}  // namespace

ofStandaloneWindow::ofStandaloneWindow(int w, int h, const char* title) {
    assert(!windowOpen && "one stand-alone window at a time");
    ofKit::initGlutOnce();
    exposed = false;
    reportedWidth = reportedHeight = 0;
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    glutInitWindowSize(w, h);
    // At the top-left corner of the screen: without a window manager freeglut would leave it
    // at (-1, -1), one row and column off the screen.
    glutInitWindowPosition(0, 0);
    windowId = glutCreateWindow(title ? title : "trivolute");
    windowOpen = true;
    ofKit::keepGlDriverLoaded();
    glutDisplayFunc(onDisplay);
    glutReshapeFunc(onReshape);
    glutCloseFunc(onClose);
    width = w;
    height = h;
    ofKit::setWindowSize(w, h);
    if (!waitForSize(w, h)) {
        ofLog(OF_LOG_WARNING, "ofStandaloneWindow: the window did not appear at %dx%d in time", w, h);
    }
}

ofStandaloneWindow::~ofStandaloneWindow() {
    glutDestroyWindow(windowId);
    // freeglut destroys windows at its next round of event handling.
    glutMainLoopEvent();
    windowOpen = false;
}

bool ofStandaloneWindow::waitForSize(int w, int h) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        glutMainLoopEvent();
        if (exposed && glutGet(GLUT_WINDOW_WIDTH) == w && glutGet(GLUT_WINDOW_HEIGHT) == h) return true;
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ofStandaloneWindow::processEvents() {
    glutSetWindow(windowId);
    glutMainLoopEvent();
}

void ofStandaloneWindow::swapBuffers() {
    glutSetWindow(windowId);
    // Mesa's software rasteriser puts the swapped frame on the screen but leaves the front
    // buffer that glReadPixels sees untouched; copying the frame there first makes a front
    // read show what the swap showed, on any driver.
    GLint readBuffer = 0, drawBuffer = 0;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glReadBuffer(GL_BACK);
    glDrawBuffer(GL_FRONT);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glReadBuffer(static_cast<GLenum>(readBuffer));
    glDrawBuffer(static_cast<GLenum>(drawBuffer));
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glutSwapBuffers();
}

std::vector<unsigned char> ofStandaloneWindow::readPixels(bool backBuffer) const {
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> bottomUp(rowBytes * static_cast<size_t>(height));
    GLint previousBuffer = 0, previousAlignment = 0;
    glGetIntegerv(GL_READ_BUFFER, &previousBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &previousAlignment);
    glReadBuffer(backBuffer ? GL_BACK : GL_FRONT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    glPixelStorei(GL_PACK_ALIGNMENT, previousAlignment);
    glReadBuffer(static_cast<GLenum>(previousBuffer));

    std::vector<unsigned char> topDown(bottomUp.size());
    for (int row = 0; row < height; ++row) {
        std::memcpy(&topDown[static_cast<size_t>(row) * rowBytes],
                    &bottomUp[static_cast<size_t>(height - 1 - row) * rowBytes], rowBytes);
    }
    return topDown;
}

void ofStandaloneWindow::resize(int w, int h) {
    glutSetWindow(windowId);
    glutReshapeWindow(w, h);
    if (!waitForSize(w, h)) {
        ofLog(OF_LOG_WARNING, "ofStandaloneWindow: the window did not take the size %dx%d in time", w, h);
    }
    width = glutGet(GLUT_WINDOW_WIDTH);
    height = glutGet(GLUT_WINDOW_HEIGHT);
    ofNotifyWindowResized(width, height);
}

void ofStandaloneWindow::beginFrame() {
    glutSetWindow(windowId);
    ofKit::setWindowSize(width, height);
    ofKit::beginFrame();
}
