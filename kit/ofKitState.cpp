#include "kit/ofKitState.h"

#include <cassert>
#include <cstdlib>

#include "kit/ofBaseApp.h"

namespace {

using ofKit::Clock;

ofBaseApp* currentApp = nullptr;
bool appOwnedByKit = false;
bool shuttingDown = false;

int windowWidth = 0, windowHeight = 0;

bool redrawOnDemand = false;
bool wanted = true;
Clock::time_point timedAt = Clock::time_point::max();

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

ofBaseApp* ofGetAppPtr() { return currentApp; }

void ofSetAppPtr(ofBaseApp* app) {
    assert(!appOwnedByKit && "the running application belongs to the kit");
    currentApp = app;
}

void ofExit(int status) {
    shutDownApp();
    std::exit(status);
}

void ofSetRedrawOnDemand(bool onDemand) {
    redrawOnDemand = onDemand;
    wanted = true;
}

bool ofGetRedrawOnDemand() { return redrawOnDemand; }

void ofRequestRedraw() { wanted = true; }

void ofRequestRedrawIn(double seconds) {
    const Clock::time_point at =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    if (at < timedAt) timedAt = at;
}

int ofGetWidth() { return windowWidth; }

int ofGetHeight() { return windowHeight; }

namespace ofKit {

void setWindowSize(int w, int h) {
    windowWidth = w;
    windowHeight = h;
}

void adoptApp(ofBaseApp* app) {
    currentApp = app;
    appOwnedByKit = true;
    std::atexit(exitHook);
}

bool redrawWanted() { return wanted; }

Clock::time_point timedRedraw() { return timedAt; }

void takeTimedRedrawDue(Clock::time_point now) {
    if (now >= timedAt) {
        wanted = true;
        timedAt = Clock::time_point::max();
    }
}

void redrawTaken() { wanted = false; }

}  // namespace ofKit
