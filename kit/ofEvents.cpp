/*
 * Hands window events to the application and, for the mouse, to registered listeners. Each notify
 * function looks up the current application and skips its handler when there is none, while
 * listeners still get their call. The application's handler runs before the listeners, so what it
 * changes on a press, such as closing a camera's mouse gate, already holds when they see that
 * event. Key modifiers and repeat are kept as state for handlers to query, since the handlers
 * receive only the key.
 */
#include "kit/ofEvents.h"

#include <algorithm>
#include <vector>

#include "kit/ofBaseApp.h"
#include "kit/ofGraphics.h"
#include "kit/ofKitState.h"
#include "kit/ofMouseListener.h"

namespace {

// Never destroyed: listeners (the orbiting camera among them) unregister from destructors that
// may run during static destruction, after a plain static vector would already be gone.
std::vector<ofMouseListener*>& listeners() {
    static auto* list = new std::vector<ofMouseListener*>();
    return *list;
}

// Indexed rather than iterated so that a listener that adds or removes one during the
// dispatch does not invalidate the loop.
template <typename Call>
void forEachListener(Call call) {
    std::vector<ofMouseListener*>& list = listeners();
    // The size is read again on each pass, so a listener added during the dispatch still gets this
    // event.
    for (size_t i = 0; i < list.size(); ++i) call(list[i]);
}

// Stores the position before the caller invokes a handler, so mouseX and mouseY already match the
// event there.
ofBaseApp* appAt(int x, int y) {
    ofBaseApp* app = ofGetAppPtr();
    if (app) {
        app->mouseX = x;
        app->mouseY = y;
    }
    return app;
}

const int escapeKey = 27;
bool escapeQuits = true;
int keyModifiers = 0;
bool keyRepeat = false;

}  // namespace

void ofAddMouseListener(ofMouseListener* listener) {
    if (!listener) return;
    std::vector<ofMouseListener*>& list = listeners();
    // A listener registered twice is kept once and so gets each event once; calls follow the order
    // of registration.
    if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void ofRemoveMouseListener(ofMouseListener* listener) {
    std::vector<ofMouseListener*>& list = listeners();
    // Removing a pointer that is not in the list changes nothing.
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

void ofNotifySetup() {
    if (ofBaseApp* app = ofGetAppPtr()) app->setup();
}

void ofNotifyUpdate() {
    if (ofBaseApp* app = ofGetAppPtr()) app->update();
}

void ofNotifyDraw() { ofNotifyDraw(ofKit::PixelArea{0, 0, ofGetWidth(), ofGetHeight()}); }

void ofNotifyDraw(const ofKit::PixelArea& redrawn) {
    ofBeginFrame(ofGetWidth(), ofGetHeight(), redrawn);
    if (ofBaseApp* app = ofGetAppPtr()) app->draw();
}

void ofNotifyWindowResized(int w, int h) {
    ofKit::setWindowSize(w, h);
    ofRequestRedraw();
    if (ofBaseApp* app = ofGetAppPtr()) app->windowResized(w, h);
}

void ofNotifyKeyPressed(int key) {
    ofRequestRedraw();
    if (ofBaseApp* app = ofGetAppPtr()) app->keyPressed(key);
    // Tested after the handler, so a keyPressed that calls ofSetEscapeQuitsApp(false) prevents the
    // exit for that same press.
    if (key == escapeKey && escapeQuits) ofExit(0);
}

void ofNotifyKeyReleased(int key) {
    ofRequestRedraw();
    if (ofBaseApp* app = ofGetAppPtr()) app->keyReleased(key);
}

void ofNotifyMousePressed(int x, int y, int button) {
    ofRequestRedraw();
    if (ofBaseApp* app = appAt(x, y)) app->mousePressed(x, y, button);
    forEachListener([&](ofMouseListener* l) { l->onMousePressed(x, y, button); });
}

void ofNotifyMouseDragged(int x, int y, int button) {
    // The whole window unless the handlers limit what the drag changes (ofLimitDragRedrawTo).
    ofKit::beginDrag();
    if (ofBaseApp* app = appAt(x, y)) app->mouseDragged(x, y, button);
    forEachListener([&](ofMouseListener* l) { l->onMouseDragged(x, y, button); });
    // Ends the drag only after the listeners, so their handlers also run between beginDrag and
    // endDrag.
    ofKit::endDrag();
}

void ofNotifyMouseReleased(int x, int y, int button) {
    ofRequestRedraw();
    if (ofBaseApp* app = appAt(x, y)) {
        // Both overloads run for one release, the one with the position first.
        app->mouseReleased(x, y, button);
        app->mouseReleased();
    }
    forEachListener([&](ofMouseListener* l) { l->onMouseReleased(x, y, button); });
}

// Unlike a press or release, a plain move requests no redraw here.
void ofNotifyMouseMoved(int x, int y) {
    if (ofBaseApp* app = appAt(x, y)) app->mouseMoved(x, y);
    forEachListener([&](ofMouseListener* l) { l->onMouseMoved(x, y); });
}

int ofGetKeyModifiers() { return keyModifiers; }

void ofNotifyKeyModifiers(int modifiers) { keyModifiers = modifiers; }

bool ofGetKeyRepeat() { return keyRepeat; }

void ofNotifyKeyRepeat(bool repeat) { keyRepeat = repeat; }

void ofSetEscapeQuitsApp(bool quits) { escapeQuits = quits; }
