#include "kit/ofAppRunner.h"

#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "kit/ofAppGlutWindow.h"
#include "kit/ofBaseApp.h"
#include "kit/ofGL.h"
#include "kit/ofGraphics.h"
#include "kit/ofKitState.h"
#include "kit/ofUtils.h"

namespace {

ofAppGlutWindow* mainWindow = nullptr;
ofBaseApp* currentApp = nullptr;
bool appOwnedByKit = false;
bool shuttingDown = false;

int windowWidth = 0, windowHeight = 0;

float targetFrameRate = 60;
float measuredFrameRate = 0;
int framesDrawn = 0;
std::chrono::steady_clock::time_point lastFrameTime;

// exit() and deletion happen exactly once, whether the end comes through ofExit (Escape, the
// window's close box) or through some other call of exit() that the atexit hook catches.
void shutDownApp() {
    if (shuttingDown) return;
    shuttingDown = true;
    ofBaseApp* app = currentApp;
    if (!app) return;
    app->exit();
    if (appOwnedByKit) {
        currentApp = nullptr;
        appOwnedByKit = false;
        delete app;
    }
}

void exitHook() { shutDownApp(); }

}  // namespace

void ofSetupOpenGL(ofAppGlutWindow* window, int w, int h, int screenMode) {
    assert(window && "ofSetupOpenGL needs a window object");
    mainWindow = window;
    window->setupOpenGL(w, h, screenMode);
}

void ofRunApp(ofBaseApp* app) {
    assert(mainWindow && "ofSetupOpenGL must open the window before ofRunApp");
    assert(app && "ofRunApp needs an application object");
    currentApp = app;
    appOwnedByKit = true;
    ofResetDataPathRoot();
    std::atexit(exitHook);
    mainWindow->runAppViaInfiniteLoop(app);
}

ofBaseApp* ofGetAppPtr() { return currentApp; }

void ofSetAppPtr(ofBaseApp* app) {
    assert(!appOwnedByKit && "the running application belongs to the kit");
    currentApp = app;
}

void ofExit(int status) {
    shutDownApp();
    std::exit(status);
}

void ofSetFrameRate(int targetRate) { targetFrameRate = static_cast<float>(targetRate); }

float ofGetFrameRate() { return measuredFrameRate; }

float ofGetTargetFrameRate() { return targetFrameRate; }

int ofGetFrameNum() { return framesDrawn; }

int ofGetWidth() { return windowWidth; }

int ofGetHeight() { return windowHeight; }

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

namespace ofKit {

void setWindowSize(int w, int h) {
    windowWidth = w;
    windowHeight = h;
}

void beginFrame() {
    const int w = windowWidth, h = windowHeight;
    glViewport(0, 0, w, h);
    ofColor bg = ofGetBackground();
    glClearColor(bg.r / 255.0f, bg.g / 255.0f, bg.b / 255.0f, bg.a / 255.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // A perspective of 60 degrees whose eye stands back just far enough that the plane z = 0
    // fills the window one unit per pixel, then flipped so y runs down from the top-left
    // corner. Everything goes into the projection so the modelview starts as the identity.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (w > 0 && h > 0) {
        const double fovDegrees = 60.0;
        const double eyeX = w / 2.0, eyeY = h / 2.0;
        const double halfFov = fovDegrees * M_PI / 360.0;
        const double dist = eyeY / std::tan(halfFov);
        gluPerspective(fovDegrees, double(w) / double(h), dist / 10.0, dist * 10.0);
        gluLookAt(eyeX, eyeY, dist, eyeX, eyeY, 0.0, 0.0, 1.0, 0.0);
        glScaled(1.0, -1.0, 1.0);
        glTranslated(0.0, -double(h), 0.0);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void frameDrawn() {
    auto now = std::chrono::steady_clock::now();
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

}  // namespace ofKit
