#pragma once
// One end-to-end session: a private Xvfb server, the real trivolute program on it with its own
// XDG_CONFIG_HOME, and the means to drive it as a person would (xdotool) and to look at it
// (ImageMagick's import of the root window). Every wait polls with a deadline; the destructor
// ends the program and the server whatever state they are in.
//
// Each session has its own X server because the pointer and the keyboard belong to a server
// and the tests run in parallel. Window coordinates are used throughout: (0, 0) is the
// top-left pixel of the program's window, wherever the server put it.

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/Image.h"
#include "tests/support/PrivateXServer.h"

struct E2eOptions {
    // The program to run; empty means $TRIVOLUTE_BINARY.
    std::string binary;
    // Its arguments (trivolute reads none).
    std::vector<std::string> arguments;
    // Entries "NAME=value" added to the program's environment (after the inherited ones).
    std::vector<std::string> environment;
    // XDG_CONFIG_HOME for the program; empty means a fresh directory that the session removes.
    std::string configHome;
    // Run the program as user nobody (only possible when the tests run as root).
    bool runAsNobody = false;
    // The server's screen, a little larger than the window so that the window's edge shows.
    int screenWidth = 1280;
    int screenHeight = 800;
    // Upper bound for start-up: window mapped and the first frame on the screen.
    double startTimeoutSeconds = 30.0;
    // Pause between two looks for the window and its first frame (they are cheap Xlib
    // round trips, so this is the resolution of startSeconds()).
    double probeIntervalMs = 2.0;
};

class E2eSession {
public:
    explicit E2eSession(E2eOptions options = E2eOptions());
    ~E2eSession();
    E2eSession(const E2eSession&) = delete;
    E2eSession& operator=(const E2eSession&) = delete;

    // The program as given by the options, or $TRIVOLUTE_BINARY; empty when neither is set.
    static std::string programPath(const E2eOptions& options);

    // Starts the program and waits until its window is mapped and its first frame is drawn
    // (a pixel that is not black). Throws std::runtime_error with the program's output when
    // the program dies or the deadline passes.
    void start();
    // Waits for the running program to end; returns its exit status (128 + signal when it was
    // killed) or -1 when it is still running at the deadline.
    int waitForExit(double timeoutSeconds);
    bool running();
    // Ends the program (SIGTERM, then SIGKILL) if it still runs.
    void kill();

    pid_t programPid() const { return pid; }
    const std::string& configHome() const { return config; }
    std::string dataDir() const { return config + "/trivolute"; }
    std::string settingsPath() const { return dataDir() + "/controlPanelxml"; }
    // The program's standard output and error of the current (or last) run.
    std::string stdoutText() const;
    std::string stderrText() const;
    bool waitForStdout(const std::string& needle, double timeoutSeconds);
    bool waitForStderr(const std::string& needle, double timeoutSeconds);
    // Seconds from the program's fork to the first non-black pixel of its window.
    double startSeconds() const { return startupSeconds; }
    Rect windowRect() const { return window; }
    std::string display() const { return server ? server->name() : std::string(); }

    // The window's pixels now, through ImageMagick's import of the root window.
    Image shot();
    // A region of the window read straight from the server (one XGetImage): for the figures,
    // where a screenshot process per look would be too slow.
    Image grab(const Rect& region);
    // Shots until two in a row agree, at least two frames apart: the program is idle.
    Image settle(double timeoutSeconds = 10.0);
    // Shots until `region` differs from `before`; then settles. `changed` tells whether it did.
    Image waitForChange(const Image& before, const Rect& region, double timeoutSeconds, bool* changed);
    // Shots until the predicate holds; `ok` tells whether it did before the deadline.
    Image waitFor(const std::function<bool(const Image&)>& predicate, double timeoutSeconds, bool* ok);
    // Saves the image as <shot dir>/<prefix><name>.png, for a person to look at.
    void savePng(const Image& img, const std::string& name) const;
    void setShotPrefix(const std::string& prefix) { shotPrefix = prefix; }
    static std::string shotDir();

    // Input, in window coordinates. Buttons are X's: 1 left, 2 middle, 3 right.
    void moveTo(int x, int y);
    void press(int button = 1);
    void release(int button = 1);
    void click(int x, int y, int button = 1);
    void doubleClick(int x, int y, int button = 1);
    // Press at the start, `steps` moves to the end `stepMs` apart, release.
    void drag(int x0, int y0, int x1, int y1, int button = 1, int steps = 10, int stepMs = 30);
    // A key by its X keysym name ("Escape", "a", "shift+Left", "ctrl+z"), sent to the window
    // under the pointer.
    void key(const std::string& keysym);
    // The key held down for `seconds` (the server repeats it as a held key), then let go.
    void holdKey(const std::string& keysym, double seconds);
    // Resizes the program's window (as a window manager would) and waits until the server
    // reports the new size; shots are cut to it from then on.
    void resizeWindow(int w, int h);
    // The window's title as xdotool reads it.
    std::string windowName();

    // Runs a command with this session's DISPLAY; returns its exit status, output in `out`.
    int runWithDisplay(const std::vector<std::string>& argv, std::string* out = nullptr);

private:
    void startServer();
    bool findWindow();
    bool windowDrawn();
    void xdotool(const std::vector<std::string>& args);
    [[noreturn]] void failStart(const std::string& why);
    std::vector<std::string> environmentFor(bool forProgram) const;

    E2eOptions opts;
    std::string base;    // private temporary directory: logs and the default config home
    std::string config;  // XDG_CONFIG_HOME of the program
    bool ownConfig = false;
    std::unique_ptr<PrivateXServer> server;
    void* x11 = nullptr;  // the session's own Xlib connection (Display*), for the probes
    pid_t pid = -1;
    int runCount = 0;
    int exitStatus = -1;
    std::string outPath, errPath;
    Rect window;
    unsigned long windowId = 0;
    double startupSeconds = 0;
    std::string shotPrefix;
};
