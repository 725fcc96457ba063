#include "kit/ofKitState.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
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

// An area as its edges, left <= right and top <= bottom, whichever way its size points.
struct Box {
    float left = 0, top = 0, right = 0, bottom = 0;
};

Box boxOf(const ofRectangle& area) {
    return {std::min(area.x, area.x + area.width), std::min(area.y, area.y + area.height),
            std::max(area.x, area.x + area.width), std::max(area.y, area.y + area.height)};
}

// Into `into` (which holds `held` areas so far), the box that holds it and `added` too.
void addBox(Box& into, bool& held, const Box& added) {
    if (!held) {
        into = added;
        held = true;
        return;
    }
    into = {std::min(into.left, added.left), std::min(into.top, added.top), std::max(into.right, added.right),
            std::max(into.bottom, added.bottom)};
}

// The requests' area since the last frame: whether any named the whole window, and the box of
// those that named an area (while any did).
bool damageWhole = false;
bool damageAny = false;
Box damage;

// The drag being handled, and the area its handlers limited it to.
bool inDrag = false;
bool dragLimited = false;
Box dragArea;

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

void ofRequestRedraw() {
    wanted = true;
    damageWhole = true;
}

void ofRequestRedrawOf(const ofRectangle& area) {
    wanted = true;
    addBox(damage, damageAny, boxOf(area));
}

void ofLimitDragRedrawTo(const ofRectangle& area) {
    if (inDrag) addBox(dragArea, dragLimited, boxOf(area));
}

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
        ofRequestRedraw();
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
    // What woke the loop may change anything: the whole window, as for ofRequestRedraw.
    if (wokenFromAnyThread.exchange(false)) ofRequestRedraw();
}

FrameArea takeFrameArea(int windowWidth, int windowHeight) {
    FrameArea frame;
    frame.area = PixelArea{0, 0, windowWidth, windowHeight};
    if (damageAny && !damageWhole) {
        // The whole pixels the area touches, inside the window.
        const int left = std::max(0, static_cast<int>(std::floor(damage.left)));
        const int top = std::max(0, static_cast<int>(std::floor(damage.top)));
        const int right = std::min(windowWidth, static_cast<int>(std::ceil(damage.right)));
        const int bottom = std::min(windowHeight, static_cast<int>(std::ceil(damage.bottom)));
        const PixelArea area{left, top, std::max(0, right - left), std::max(0, bottom - top)};
        if (!(area == frame.area)) {
            frame.whole = false;
            frame.area = area;
        }
    }
    damageWhole = false;
    damageAny = false;
    return frame;
}

void beginDrag() {
    inDrag = true;
    dragLimited = false;
}

void endDrag() {
    inDrag = false;
    if (dragLimited) {
        wanted = true;
        addBox(damage, damageAny, dragArea);
    } else {
        ofRequestRedraw();
    }
}

}  // namespace ofKit
