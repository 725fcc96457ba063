// The kit's run loop in a real window: the probe program (KitProbe.cpp) runs on its own Xvfb
// server, is driven with xdotool and writes each handler call to a log, which these tests read.
// Every test has its own X server because the pointer and the keyboard belong to a server.

#include <gtest/gtest.h>
// Xlib after gtest: its macros (None, Bool, ...) break gtest's templates otherwise.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/PrivateXServer.h"
#include "tests/support/TempConfigDir.h"

namespace {

using Clock = std::chrono::steady_clock;

bool waitUntil(const std::function<bool()>& done, double seconds) {
    const auto giveUp =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (!done()) {
        if (Clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The probe program as a child process on the given display.
class Probe {
public:
    Probe(const std::string& display, const std::string& logPath, int rate, bool onDemand = false)
        : logPath(logPath) {
        pid = fork();
        if (pid == 0) {
            setenv("DISPLAY", display.c_str(), 1);
            std::string out = logPath + ".out";
            int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            std::string rateText = std::to_string(rate);
            if (onDemand) {
                execl(KIT_PROBE_PATH, KIT_PROBE_PATH, logPath.c_str(), rateText.c_str(), "on-demand",
                      static_cast<char*>(nullptr));
            } else if (rate > 0) {
                execl(KIT_PROBE_PATH, KIT_PROBE_PATH, logPath.c_str(), rateText.c_str(),
                      static_cast<char*>(nullptr));
            } else {
                execl(KIT_PROBE_PATH, KIT_PROBE_PATH, logPath.c_str(), static_cast<char*>(nullptr));
            }
            _exit(127);
        }
    }
    ~Probe() {
        if (pid > 0 && !exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    pid_t id() const { return pid; }

    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::ifstream in(logPath);
        std::string l;
        while (std::getline(in, l)) out.push_back(l);
        return out;
    }
    bool hasLine(const std::string& wanted) const {
        for (const std::string& l : lines()) {
            if (l == wanted) return true;
        }
        return false;
    }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& l : lines()) n += l.compare(0, prefix.size(), prefix) == 0;
        return n;
    }
    // Waits for the process to end; its exit status, or -1 on a signal or a time-out.
    int waitForExit(double seconds) {
        int status = 0;
        bool done = waitUntil(
            [&] {
                pid_t r = waitpid(pid, &status, WNOHANG);
                return r == pid;
            },
            seconds);
        if (!done) return -1;
        exited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Processor time used by all its threads so far, in seconds.
    double cpuSeconds() const {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::istringstream fields(all.substr(all.rfind(')') + 2));
        std::string f;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> f; ++i) {
            if (i == 14 || i == 15) ticks += std::stod(f);
        }
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

private:
    pid_t pid = -1;
    bool exited = false;
    std::string logPath;
};

std::string runCommand(const std::string& display, const std::string& command) {
    std::string full = "DISPLAY=" + display + " " + command + " 2>/dev/null";
    std::string out;
    if (std::FILE* p = popen(full.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

struct WindowGeometry {
    int x = -1, y = -1, w = 0, h = 0;
};

class RunLoop : public testing::Test {
protected:
    void startProbe(int rate, bool onDemand = false) {
        ASSERT_TRUE(server.started()) << server.error();
        probe.reset(new Probe(server.name(), config.path() + "/probe.log", rate, onDemand));
        // The loop is running once the first frame has been drawn.
        ASSERT_TRUE(waitUntil([&] { return probe->count("draw ") > 0; }, 30)) << "the probe drew no frame";
        windowId = runCommand(server.name(), "timeout 20 xdotool search --sync --name '^trivolute$'");
        while (!windowId.empty() && (windowId.back() == '\n' || windowId.back() == ' ')) windowId.pop_back();
        ASSERT_FALSE(windowId.empty()) << "no window named trivolute";
        ASSERT_EQ(windowId.find('\n'), std::string::npos) << "more than one window named trivolute";
        geometry = windowGeometry();
    }

    WindowGeometry windowGeometry() {
        WindowGeometry g;
        std::string out = runCommand(server.name(), "xdotool getwindowgeometry --shell " + windowId);
        std::istringstream in(out);
        std::string l;
        while (std::getline(in, l)) {
            if (startsWith(l, "X=")) g.x = std::stoi(l.substr(2));
            if (startsWith(l, "Y=")) g.y = std::stoi(l.substr(2));
            if (startsWith(l, "WIDTH=")) g.w = std::stoi(l.substr(6));
            if (startsWith(l, "HEIGHT=")) g.h = std::stoi(l.substr(7));
        }
        return g;
    }

    void xdotool(const std::string& args) { runCommand(server.name(), "xdotool " + args); }

    // Moves the pointer to window pixel (x, y) and waits until the probe has seen it there.
    void pointerTo(int x, int y) {
        xdotool("mousemove --sync " + std::to_string(geometry.x + x) + " " + std::to_string(geometry.y + y));
    }

    bool waitForLine(const std::string& wanted, double seconds = 10) {
        return waitUntil([&] { return probe->hasLine(wanted); }, seconds);
    }

    // The log without the frame lines: what the input and lifecycle handlers saw, in order.
    std::vector<std::string> eventLines() const {
        std::vector<std::string> out;
        for (const std::string& l : probe->lines()) {
            if (!startsWith(l, "update ") && !startsWith(l, "draw ")) out.push_back(l);
        }
        return out;
    }

    // The screen's pixel at window pixel (x, y), as 0xRRGGBB.
    unsigned long screenPixel(int x, int y) {
        Display* d = XOpenDisplay(server.name().c_str());
        if (!d) return 0xFFFFFFFFul;
        XImage* image =
            XGetImage(d, DefaultRootWindow(d), geometry.x + x, geometry.y + y, 1, 1, AllPlanes, ZPixmap);
        unsigned long p = image ? XGetPixel(image, 0, 0) & 0xFFFFFFul : 0xFFFFFFFFul;
        if (image) XDestroyImage(image);
        XCloseDisplay(d);
        return p;
    }

    // What a window manager sends when the user closes the window.
    void sendDeleteWindow() {
        Display* d = XOpenDisplay(server.name().c_str());
        ASSERT_NE(d, nullptr);
        XEvent e = {};
        e.xclient.type = ClientMessage;
        e.xclient.window = std::stoul(windowId);
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
        XFlush(d);
        XCloseDisplay(d);
    }

    PrivateXServer server{1280, 1024};
    TempConfigDir config;
    std::unique_ptr<Probe> probe;
    std::string windowId;
    WindowGeometry geometry;
};

struct Frame {
    int number = -1;
    double t = 0, rate = 0;
    int viewportW = 0, viewportH = 0, w = 0, h = 0, r = -1, g = -1, b = -1;
};

bool parseDraw(const std::string& l, Frame& f) {
    return std::sscanf(l.c_str(), "draw %d t %lf rate %lf viewport %d %d size %d %d cleared %d %d %d",
                       &f.number, &f.t, &f.rate, &f.viewportW, &f.viewportH, &f.w, &f.h, &f.r, &f.g,
                       &f.b) == 10;
}

}  // namespace

TEST_F(RunLoop, SetupOnceThenUpdateAndDrawAtTheSetRateUntilEscape) {
    startProbe(30);
    ASSERT_TRUE(waitUntil([&] { return probe->count("draw ") >= 45; }, 30));
    double cpu0 = probe->cpuSeconds();
    auto wall0 = Clock::now();
    ASSERT_TRUE(waitUntil([&] { return probe->count("draw ") >= 75; }, 30));
    double cpuPerSecond =
        (probe->cpuSeconds() - cpu0) / std::chrono::duration<double>(Clock::now() - wall0).count();

    std::vector<std::string> lines = probe->lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "setup size 1024 650 gl 1");
    EXPECT_EQ(lines[1], "dataRoot " + config.dataDir());
    EXPECT_EQ(probe->count("setup"), 1);

    // Frame lines alternate update, draw, each pair with the same frame number counting from 0.
    std::vector<Frame> frames;
    int expectedFrame = 0;
    bool updateDue = true;
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        SCOPED_TRACE(testing::Message() << "log line " << i << ": " << l);
        if (startsWith(l, "update ")) {
            EXPECT_TRUE(updateDue);
            EXPECT_EQ(l, "update " + std::to_string(expectedFrame));
            updateDue = false;
        } else if (startsWith(l, "draw ")) {
            EXPECT_FALSE(updateDue);
            Frame f;
            ASSERT_TRUE(parseDraw(l, f));
            EXPECT_EQ(f.number, expectedFrame);
            EXPECT_EQ(f.viewportW, 1024);
            EXPECT_EQ(f.viewportH, 650);
            EXPECT_EQ(f.w, 1024);
            EXPECT_EQ(f.h, 650);
            EXPECT_EQ(f.r, 10);
            EXPECT_EQ(f.g, 20);
            EXPECT_EQ(f.b, 30);
            frames.push_back(f);
            ++expectedFrame;
            updateDue = true;
        }
    }
    ASSERT_GE(frames.size(), 75u);

    // A functional check of the pacing, not a benchmark: about 30 frames per second, from
    // the probe's own clock and from the kit's measured rate, and no core kept busy waiting.
    const Frame& first = frames[10];
    const Frame& last = frames.back();
    double rate = (last.number - first.number) / (last.t - first.t);
    EXPECT_GT(rate, 15.0);
    EXPECT_LT(rate, 45.0);
    EXPECT_GT(last.rate, 15.0);
    EXPECT_LT(last.rate, 45.0);
    EXPECT_LT(cpuPerSecond, 0.6) << "the loop seems to spin between frames";

    WindowGeometry g = windowGeometry();
    EXPECT_EQ(g.w, 1024);
    EXPECT_EQ(g.h, 650);
    EXPECT_EQ(runCommand(server.name(), "xdotool getwindowname " + windowId), "trivolute\n");
    // The frames reach the screen: the probe's red rectangle over the cleared background.
    EXPECT_EQ(screenPixel(15, 15), 0xFF0000ul);
    EXPECT_EQ(screenPixel(29, 19), 0xFF0000ul);
    EXPECT_EQ(screenPixel(5, 5), 0x0A141Eul);
    EXPECT_EQ(screenPixel(30, 20), 0x0A141Eul);
    EXPECT_EQ(screenPixel(1023, 649), 0x0A141Eul);

    pointerTo(500, 300);
    xdotool("key Escape");
    EXPECT_EQ(probe->waitForExit(20), 0);
    std::vector<std::string> events = eventLines();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[events.size() - 3], "keyPressed 27");
    EXPECT_EQ(events[events.size() - 2], "exit");
    EXPECT_EQ(events[events.size() - 1], "destroyed");
}

TEST_F(RunLoop, DefaultFrameRateIsSixtyUntilSet) {
    startProbe(0);
    ASSERT_TRUE(waitUntil([&] { return probe->count("draw ") >= 90; }, 30));
    std::vector<Frame> frames;
    for (const std::string& l : probe->lines()) {
        Frame f;
        if (parseDraw(l, f)) frames.push_back(f);
    }
    const Frame& first = frames[10];
    const Frame& last = frames.back();
    double rate = (last.number - first.number) / (last.t - first.t);
    EXPECT_GT(rate, 30.0);
    EXPECT_LT(rate, 90.0);
}

TEST_F(RunLoop, InputReachesTheApplicationFirstThenTheListeners) {
    startProbe(30);
    const size_t before = eventLines().size();

    struct Step {
        std::string action;  // "move x y", or xdotool arguments
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        {"move 300 200", {"mouseMoved 300 200", "listenerMoved 300 200"}},
        {"mousedown 1", {"mousePressed 300 200 0", "listenerPressed 300 200 0 app 300 200"}},
        {"move 310 205", {"mouseDragged 310 205 0", "listenerDragged 310 205 0"}},
        {"mouseup 1", {"mouseReleased 310 205 0", "mouseReleased", "listenerReleased 310 205 0"}},
        {"mousedown 3", {"mousePressed 310 205 2", "listenerPressed 310 205 2 app 310 205"}},
        {"move 400 100", {"mouseDragged 400 100 2", "listenerDragged 400 100 2"}},
        {"mouseup 3", {"mouseReleased 400 100 2", "mouseReleased", "listenerReleased 400 100 2"}},
        {"mousedown 2", {"mousePressed 400 100 1", "listenerPressed 400 100 1 app 400 100"}},
        {"move 390 110", {"mouseDragged 390 110 1", "listenerDragged 390 110 1"}},
        {"mouseup 2", {"mouseReleased 390 110 1", "mouseReleased", "listenerReleased 390 110 1"}},
        // The wheel is not a button: nothing arrives until the key that follows it.
        {"click 4 click 5 key a", {"keyPressed 97", "keyReleased 97"}},
        {"key Left", {"keyPressed 356", "keyReleased 356"}},
    };
    std::vector<std::string> expected;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.action);
        int x, y;
        if (std::sscanf(s.action.c_str(), "move %d %d", &x, &y) == 2) {
            pointerTo(x, y);
        } else {
            xdotool(s.action);
        }
        ASSERT_TRUE(waitForLine(s.expected.back())) << "missing: " << s.expected.back();
        expected.insert(expected.end(), s.expected.begin(), s.expected.end());
    }
    std::vector<std::string> events = eventLines();
    std::vector<std::string> seen(events.begin() + static_cast<long>(before), events.end());
    EXPECT_EQ(seen, expected);
}

TEST_F(RunLoop, ResizingTheWindowReachesWindowResizedAndTheNextFrames) {
    startProbe(30);
    xdotool("windowsize " + windowId + " 800 600");
    ASSERT_TRUE(waitForLine("windowResized 800 600"));
    // The frames after it use the whole new window.
    auto drawnAtNewSize = [&] {
        bool resized = false;
        for (const std::string& l : probe->lines()) {
            Frame f;
            if (l == "windowResized 800 600") resized = true;
            if (resized && parseDraw(l, f)) {
                return f.viewportW == 800 && f.viewportH == 600 && f.w == 800 && f.h == 600;
            }
        }
        return false;
    };
    EXPECT_TRUE(waitUntil(drawnAtNewSize, 10)) << "the first frame after the resize is not 800 by 600";
    WindowGeometry g = windowGeometry();
    EXPECT_EQ(g.w, 800);
    EXPECT_EQ(g.h, 600);
}

TEST_F(RunLoop, ClosingTheWindowEndsTheProgramLikeEscape) {
    startProbe(30);
    sendDeleteWindow();
    EXPECT_EQ(probe->waitForExit(20), 0);
    std::vector<std::string> events = eventLines();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "exit");
    EXPECT_EQ(events[events.size() - 1], "destroyed");
    EXPECT_EQ(probe->count("exit"), 1);
}

// On demand the loop rests: no frame without a reason, one soon after a key, and a drag gets
// frames at the set rate but no more.
TEST_F(RunLoop, OnDemandDrawsOnlyWhenAskedAndNoFasterThanTheRate) {
    startProbe(30, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int resting = probe->count("draw ");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(probe->count("draw "), resting) << "frames while nothing happened";
    pointerTo(300, 300);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(probe->count("draw "), resting) << "a bare pointer move drew";

    xdotool("key a");
    EXPECT_TRUE(waitUntil([&] { return probe->count("draw ") > resting; }, 5)) << "no frame after a key";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    const int beforeDrag = probe->count("draw ");
    xdotool("mousedown 1");
    const auto start = Clock::now();
    for (int i = 1; Clock::now() - start < std::chrono::seconds(1); i++) {
        xdotool("mousemove " + std::to_string(geometry.x + 300 + i % 100) + " " +
                std::to_string(geometry.y + 300));
    }
    xdotool("mouseup 1");
    // Frames counted up to now, over the time up to now (the release's own xdotool included).
    const int dragFrames = probe->count("draw ") - beforeDrag;
    const double dragSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_GE(dragFrames, 5) << "a drag must keep getting frames";
    // At 30 frames a second, one more for the press that starts the drag.
    EXPECT_LE(dragFrames, static_cast<int>(30 * dragSeconds) + 2);
}

TEST_F(RunLoop, AFrameAskedFromAnotherThreadWakesTheWaitingLoopOnce) {
    startProbe(30, true);
    xdotool("key w");
    ASSERT_TRUE(waitUntil([&] { return probe->count("wake asked ") > 0; }, 5)) << "the probe's thread never asked";
    // The frames drawn after the ask, without any input since, and the first one's delay.
    double askedAt = 0, delay = -1;
    auto framesAfterAsk = [&] {
        int frames = -1;
        for (const std::string& l : probe->lines()) {
            if (startsWith(l, "wake asked t ")) {
                askedAt = std::stod(l.substr(13));
                frames = 0;
            } else if (frames >= 0 && startsWith(l, "draw ")) {
                if (++frames == 1) delay = std::stod(l.substr(l.find(" t ") + 3)) - askedAt;
            }
        }
        return frames;
    };
    EXPECT_TRUE(waitUntil([&] { return framesAfterAsk() > 0; }, 2)) << "no frame after the other thread asked";
    // Woken, not found at the end of the idle wait (up to half a second; about 0.4 s after this
    // ask, which comes 0.1 s into it).
    EXPECT_LT(delay, 0.25) << "the loop slept through the ask";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(framesAfterAsk(), 1) << "one ask, one frame";
}
