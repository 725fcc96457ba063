// A small application on the kit's real run loop that writes one line per handler call to a
// log file, for the run-loop tests to drive with xdotool and read back.
//
//   kit_probe <log file> [frame rate]   (no rate: the kit's default is left in force)
//
// The key w has another thread ask for a frame 100 ms later (ofRequestRedrawFromAnyThread),
// logging "wake asked t <elapsed seconds>" just before.
//
// In set-up it sets the background to (10, 20, 30); each draw first reads back the pixel at
// (0, 0) (what the kit cleared to) and then fills the window pixels [10, 30) x [10, 20) red.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <chrono>

#include "kit/ofAppGlutWindow.h"
#include "kit/ofAppRunner.h"
#include "kit/ofBaseApp.h"
#include "kit/ofEvents.h"
#include "kit/ofGL.h"
#include "kit/ofGraphics.h"
#include "kit/ofMouseListener.h"
#include "kit/ofUtils.h"

namespace {

std::FILE* logFile = nullptr;

void line(const char* format, ...) __attribute__((format(printf, 1, 2)));
void line(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(logFile, format, args);
    va_end(args);
    std::fputc('\n', logFile);
    std::fflush(logFile);
}

class ProbeListener : public ofMouseListener {
public:
    // The application's pointer position is logged with each event: it must already be the
    // event's position when a listener runs.
    void onMousePressed(int x, int y, int button) override {
        line("listenerPressed %d %d %d app %d %d", x, y, button, ofGetAppPtr()->mouseX,
             ofGetAppPtr()->mouseY);
    }
    void onMouseDragged(int x, int y, int button) override { line("listenerDragged %d %d %d", x, y, button); }
    void onMouseReleased(int x, int y, int button) override {
        line("listenerReleased %d %d %d", x, y, button);
    }
    void onMouseMoved(int x, int y) override { line("listenerMoved %d %d", x, y); }
};

class ProbeApp : public ofBaseApp {
public:
    ProbeApp(int rate, bool onDemand) : rate(rate), onDemand(onDemand) {}
    ~ProbeApp() override {
        ofRemoveMouseListener(&listener);
        line("destroyed");
    }

    void setup() override {
        const GLubyte* version = glGetString(GL_VERSION);
        line("setup size %d %d gl %d", ofGetWidth(), ofGetHeight(), version ? 1 : 0);
        line("dataRoot %s", ofGetDataPathRoot().c_str());
        if (rate > 0) ofSetFrameRate(rate);
        if (onDemand) ofSetRedrawOnDemand(true);
        ofBackground(10, 20, 30);
        ofAddMouseListener(&listener);
    }
    void update() override { line("update %d", ofGetFrameNum()); }
    void draw() override {
        unsigned char cleared[3] = {0, 0, 0};
        glReadPixels(0, ofGetHeight() - 1, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, cleared);
        line("draw %d t %.4f rate %.2f viewport %d %d size %d %d cleared %d %d %d", ofGetFrameNum(),
             ofGetElapsedTimef(), ofGetFrameRate(), ofGetViewportWidth(), ofGetViewportHeight(), ofGetWidth(),
             ofGetHeight(), cleared[0], cleared[1], cleared[2]);
        glColor3ub(255, 0, 0);
        glBegin(GL_QUADS);
        glVertex2f(10, 10);
        glVertex2f(30, 10);
        glVertex2f(30, 20);
        glVertex2f(10, 20);
        glEnd();
    }
    void exit() override { line("exit"); }
    void windowResized(int w, int h) override { line("windowResized %d %d", w, h); }
    void keyPressed(int key) override {
        line("keyPressed %d", key);
        if (key == 'w') {
            std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                line("wake asked t %.4f", ofGetElapsedTimef());
                ofRequestRedrawFromAnyThread();
            }).detach();
        }
    }
    void keyReleased(int key) override { line("keyReleased %d", key); }
    void mouseMoved(int x, int y) override { line("mouseMoved %d %d", x, y); }
    void mouseDragged(int x, int y, int button) override { line("mouseDragged %d %d %d", x, y, button); }
    void mousePressed(int x, int y, int button) override { line("mousePressed %d %d %d", x, y, button); }
    void mouseReleased() override { line("mouseReleased"); }
    void mouseReleased(int x, int y, int button) override { line("mouseReleased %d %d %d", x, y, button); }

private:
    int rate;
    bool onDemand;
    ProbeListener listener;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kit_probe <log file> [frame rate [on-demand]]\n");
        return 2;
    }
    logFile = std::fopen(argv[1], "w");
    if (!logFile) return 2;
    int rate = argc > 2 ? std::atoi(argv[2]) : 0;
    const bool onDemand = argc > 3 && std::strcmp(argv[3], "on-demand") == 0;
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 650, 0);
    ofRunApp(new ProbeApp(rate, onDemand));
    return 0;
}
