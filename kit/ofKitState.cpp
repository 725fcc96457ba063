#include "kit/ofKitState.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cassert>
#include <cstdint>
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

// Asked from another thread: the flag is the request, the eventfd only what wakes the wait.
std::atomic<bool> wokenFromAnyThread{false};

int wakeFd() {
    static const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return fd;
}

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

void ofRequestRedrawFromAnyThread() {
    wokenFromAnyThread.store(true);
    const std::uint64_t one = 1;
    if (wakeFd() >= 0) {
        // Nothing to do when it fails: the counter is already past zero, and the wait wakes.
        [[maybe_unused]] const ssize_t written = write(wakeFd(), &one, sizeof one);
    }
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

int wakeDescriptor() { return wakeFd(); }

void takeWake() {
    if (wakeFd() >= 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t read_ = read(wakeFd(), &count, sizeof count);
    }
    if (wokenFromAnyThread.exchange(false)) wanted = true;
}

}  // namespace ofKit
