// The event functions driven directly, without a window: who is called, in which order, with
// which arguments.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/ofAppRunner.h"
#include "kit/ofBaseApp.h"
#include "kit/ofEvents.h"
#include "kit/ofMouseListener.h"

namespace {

// One log shared by the application and the listeners, so that their calls can be compared as a
// single sequence. SetUp empties it before each test.
std::vector<std::string> calls;

struct RecordingApp : ofBaseApp {
    void setup() override { calls.push_back("setup"); }
    void update() override { calls.push_back("update"); }
    void windowResized(int w, int h) override {
        calls.push_back("resized " + std::to_string(w) + " " + std::to_string(h));
    }
    void keyPressed(int k) override { calls.push_back("keyPressed " + std::to_string(k)); }
    void keyReleased(int k) override { calls.push_back("keyReleased " + std::to_string(k)); }
    void mousePressed(int x, int y, int b) override { record("app pressed", x, y, b); }
    void mouseDragged(int x, int y, int b) override { record("app dragged", x, y, b); }
    void mouseReleased(int x, int y, int b) override { record("app released", x, y, b); }
    // The application has two release handlers, one with arguments and one without. Both are
    // recorded, under different texts, so a test can see that each ran and in which order.
    void mouseReleased() override { calls.push_back("app released()"); }
    void mouseMoved(int x, int y) override { record("app moved", x, y, -1); }
    // Adds the inherited mouseX and mouseY to the arguments, which shows whether they already hold
    // the event's position when the handler runs. Moves carry no button and are logged with -1.
    void record(const std::string& what, int x, int y, int b) {
        calls.push_back(what + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(b) +
                        " at " + std::to_string(mouseX) + " " + std::to_string(mouseY));
    }
};

struct RecordingListener : ofMouseListener {
    // In the initialiser, the name inside std::move is the parameter, which hides the member of
    // the same name.
    explicit RecordingListener(std::string name) : name(std::move(name)) {}
    void onMousePressed(int x, int y, int b) override { record("pressed", x, y, b); }
    void onMouseDragged(int x, int y, int b) override { record("dragged", x, y, b); }
    void onMouseReleased(int x, int y, int b) override { record("released", x, y, b); }
    void onMouseMoved(int x, int y) override { record("moved", x, y, -1); }
    // The listener's name leads each entry, so two listeners receiving the same event can be told
    // apart in the log.
    void record(const std::string& what, int x, int y, int b) {
        calls.push_back(name + " " + what + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(b));
    }
    std::string name;
};

class Events : public testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        ofSetAppPtr(&app);
    }
    // The application and listeners are members of the fixture and are registered by address, so
    // they are taken out while they still exist. Both listeners are removed whatever the test did,
    // including one that was never added or is already gone.
    void TearDown() override {
        ofRemoveMouseListener(&first);
        ofRemoveMouseListener(&second);
        ofSetAppPtr(nullptr);
    }
    RecordingApp app;
    RecordingListener first{"first"}, second{"second"};
};

}  // namespace

// Each event reaches the application and then both listeners before the next one is sent. Three
// events give three entries each and the release gives four, because both of the application's
// release handlers run before the first listener: 13 in all. The buttons 0, 2 and 1 differ so that
// a fixed or swapped value would show.
TEST_F(Events, TheApplicationFirstThenListenersInTheOrderAdded) {
    ofAddMouseListener(&first);
    ofAddMouseListener(&second);
    ofAddMouseListener(&first);  // a second registration changes nothing
    ofNotifyMouseMoved(5, 6);
    ofNotifyMousePressed(10, 20, 0);
    ofNotifyMouseDragged(11, 22, 2);
    ofNotifyMouseReleased(12, 24, 1);
    const std::vector<std::string> expected = {
        "app moved 5 6 -1 at 5 6",       "first moved 5 6 -1",    "second moved 5 6 -1",
        "app pressed 10 20 0 at 10 20",  "first pressed 10 20 0", "second pressed 10 20 0",
        "app dragged 11 22 2 at 11 22",  "first dragged 11 22 2", "second dragged 11 22 2",
        "app released 12 24 1 at 12 24", "app released()",        "first released 12 24 1",
        "second released 12 24 1",
    };
    EXPECT_EQ(calls, expected);
}

// The first of two listeners is the one removed, so the test also shows that the one behind it is
// still reached.
TEST_F(Events, ARemovedListenerHearsNothingMore) {
    ofAddMouseListener(&first);
    ofAddMouseListener(&second);
    ofRemoveMouseListener(&first);
    ofNotifyMousePressed(1, 2, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"app pressed 1 2 0 at 1 2", "second pressed 1 2 0"}));
}

TEST_F(Events, ListenersStillHearEventsWithoutAnApplication) {
    // Takes out the application that SetUp installed, so the release must skip both of its
    // handlers and still go on to the listener.
    ofSetAppPtr(nullptr);
    ofAddMouseListener(&first);
    ofNotifyMouseReleased(3, 4, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first released 3 4 2"}));
}

// Keys are logged as numbers, so 'a' appears as 97. The recording windowResized stores nothing, so
// the width and height read back at the end have to come from the kit's own handling of the
// resize.
TEST_F(Events, LifecycleKeysAndResize) {
    ofNotifySetup();
    ofNotifyUpdate();
    ofNotifyKeyPressed('a');
    ofNotifyKeyReleased('a');
    ofNotifyWindowResized(640, 480);
    EXPECT_EQ(calls, (std::vector<std::string>{"setup", "update", "keyPressed 97", "keyReleased 97",
                                               "resized 640 480"}));
    // The application's windowResized reads the size back from the kit.
    EXPECT_EQ(ofGetWidth(), 640);
    EXPECT_EQ(ofGetHeight(), 480);
}
