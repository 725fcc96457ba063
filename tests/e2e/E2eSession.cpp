/*
 * Runs one instance of the program on a private X server inside a temporary directory, drives it
 * with xdotool and hands back its picture, its output and its exit status. The constructor sets up
 * the directory, the config home and the server; start() then spawns the program and records its
 * window's rectangle, to which pointer positions and pictures are relative. The program writes
 * stdout and stderr to files that are read afresh at each question. Its life is tracked in pid and
 * exitStatus: running() reaps it and stores the status, so the waiting loops go through running().
 * Helper commands run as separate children with their own time limits.
 */
#include "tests/e2e/E2eSession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Steady clock, so setting the system time neither shortens nor stretches a deadline. Only the
// difference between two values means anything.
double now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A file that cannot be opened reads as empty text, the same as an empty file.
std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string makeTempDir() {
    const char* tmp = std::getenv("TMPDIR");
    // A TMPDIR that is not absolute is passed over for /tmp: the program is started in another
    // directory, where a relative path would point elsewhere.
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/trivolute-e2e-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable copy that ends in NUL.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    return name.data();
}

// While drop is false the ids are not used and the child keeps our user.
struct Credentials {
    bool drop = false;
    uid_t uid = 0;
    gid_t gid = 0;
};

Credentials nobody() {
    Credentials c;
    const passwd* pw = getpwnam("nobody");
    if (!pw) throw std::runtime_error("there is no user nobody");
    c.drop = true;
    c.uid = pw->pw_uid;
    c.gid = pw->pw_gid;
    return c;
}

// fork + exec with the given environment; stdout and stderr go to the given descriptors (or
// /dev/null when -1). The child dies with us (PR_SET_PDEATHSIG) and leads its own process group,
// so that it and its children can be ended together.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int outFd, int errFd,
            const Credentials& cred, const std::string& cwd) {
    // Both pointer arrays are built before the fork, because allocating in the child could
    // deadlock on a heap lock that another thread held at that moment. They borrow the strings of
    // argv and env, which stay alive until the exec.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    const pid_t parent = getpid();
    pid_t child = fork();
    if (child < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (child > 0) return child;

    // Child: only async-signal-safe calls from here on.
    setpgid(0, 0);
    int devnull = open("/dev/null", O_RDWR);
    // The copies dup2 makes do not carry close-on-exec, so the child keeps these three while
    // descriptors opened with O_CLOEXEC vanish at the exec.
    dup2(devnull, 0);
    dup2(outFd >= 0 ? outFd : devnull, 1);
    dup2(errFd >= 0 ? errFd : devnull, 2);
    if (cred.drop) {
        // The order matters: once setuid has given up root, the groups could no longer be changed.
        // The exit codes 124 to 127 tell the parent which step in the child failed.
        if (setgroups(0, nullptr) != 0 || setgid(cred.gid) != 0 || setuid(cred.uid) != 0) _exit(126);
    }
    // Set after any change of credentials, which clears it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A parent that died between fork and prctl sends no death signal any more; the changed parent
    // id is what gives it away.
    if (getppid() != parent) _exit(125);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(124);
    // A name without a slash, such as xdotool, is looked up in PATH. The call returns only on
    // failure, which the parent then sees as status 127.
    execvpe(args[0], args.data(), envp.data());
    _exit(127);
}

// Waits for a child; returns its status as a shell would (128 + signal), or -1 at the deadline.
int waitChild(pid_t child, double deadline) {
    for (;;) {
        int status = 0;
        // The child is asked before the clock, so one that has already ended is reported even when
        // the deadline has passed. The other negative results are -2 for a status that is neither
        // exit nor signal and -3 when waitpid itself fails, for example because the child was
        // reaped before.
        pid_t r = waitpid(child, &status, WNOHANG);
        if (r == child) {
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
            return -2;
        }
        if (r < 0) return -3;
        if (now() > deadline) return -1;
        sleepMs(5);
    }
}

// Asks with SIGTERM, waits up to three seconds, then uses SIGKILL and reaps. Both the group and
// the process are signalled, because the child makes its own group and may not have got that far.
// The guard is essential: kill with 0 reaches our own group, and with -1 every process we may
// signal.
void endChild(pid_t child) {
    if (child <= 0) return;
    ::kill(-child, SIGTERM);
    ::kill(child, SIGTERM);
    if (waitChild(child, now() + 3.0) == -1) {
        ::kill(-child, SIGKILL);
        ::kill(child, SIGKILL);
        waitChild(child, now() + 5.0);
    }
}

}  // namespace

E2eSession::E2eSession(E2eOptions options) : opts(std::move(options)) {
    base = makeTempDir();
    // Others must be able to pass through when the program runs as nobody.
    chmod(base.c_str(), 0711);
    if (opts.configHome.empty()) {
        config = base + "/config";
        ownConfig = true;
        mkdir(config.c_str(), 0700);
    } else {
        config = opts.configHome;
    }
    // The config directory has mode 0700, so nobody could not enter it unless it owned it. A
    // config home given by the caller keeps its owner.
    if (opts.runAsNobody) {
        Credentials c = nobody();
        if (ownConfig && chown(config.c_str(), c.uid, c.gid) != 0)
            throw std::runtime_error("could not give the config directory to nobody");
    }
    startServer();
}

// The program goes first, while its server still runs. Our connection is closed before the server
// ends, since Xlib by default exits the whole process when a connection breaks. The directory goes
// last, because the server's log and the program's output lie in it.
E2eSession::~E2eSession() {
    kill();
    if (x11) XCloseDisplay(static_cast<Display*>(x11));
    server.reset();
    if (!std::getenv("TRIVOLUTE_E2E_KEEP")) {
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }
}

// The option wins over the environment. An empty result means there is no program to run: the
// fixture skips the test on it and start() throws.
std::string E2eSession::programPath(const E2eOptions& options) {
    if (!options.binary.empty()) return options.binary;
    const char* b = std::getenv("TRIVOLUTE_BINARY");
    return b ? b : "";
}

std::string E2eSession::shotDir() {
    const char* d = std::getenv("TRIVOLUTE_E2E_SHOTS");
    std::string dir = d && d[0] ? d : (std::filesystem::current_path() / "shots").string();
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return dir;
}

// Helper commands get our environment with only the display exchanged; the program also gets its
// config home and the options' own settings.
std::vector<std::string> E2eSession::environmentFor(bool forProgram) const {
    std::vector<std::string> env;
    for (char** e = environ; *e; e++) {
        std::string kv = *e;
        std::string key = kv.substr(0, kv.find('='));
        // The suite's own server (and its cookie) is not ours.
        if (key == "DISPLAY" || key == "XAUTHORITY") continue;
        // Left out here because our own value is added below; with two entries of one name, getenv
        // would normally find the inherited one first.
        if (forProgram && (key == "XDG_CONFIG_HOME" || (opts.runAsNobody && key == "HOME"))) continue;
        env.push_back(kv);
    }
    env.push_back("DISPLAY=" + display());
    if (forProgram) {
        env.push_back("XDG_CONFIG_HOME=" + config);
        if (opts.runAsNobody) env.push_back("HOME=" + base);
        for (const std::string& kv : opts.environment) {
            // The key keeps its equals sign, so that HOME= does not also remove HOMEDIR=. Earlier
            // entries of the name are erased, so the options can override even the values set just
            // above.
            const std::string key = kv.substr(0, kv.find('=') + 1);
            env.erase(std::remove_if(env.begin(), env.end(),
                                     [&](const std::string& e) { return e.rfind(key, 0) == 0; }),
                      env.end());
            env.push_back(kv);
        }
    }
    return env;
}

void E2eSession::startServer() {
    // -br gives a black root, so that "not black" means the program has drawn.
    server = std::make_unique<PrivateXServer>(
        opts.screenWidth, opts.screenHeight, std::vector<std::string>{"-br", "-noreset"}, base + "/xvfb.log");
    if (!server->started()) throw std::runtime_error("Xvfb did not start: " + server->error());
    x11 = XOpenDisplay(display().c_str());
    if (!x11) {
        const std::string name = display();
        server.reset();
        throw std::runtime_error("cannot connect to our own Xvfb at " + name);
    }
}

// Returns the command's status as waitChild gives it and drops its stderr. Output may take 30
// seconds and the exit 5 more; a command still alive then is ended and reported by an exception.
int E2eSession::runWithDisplay(const std::vector<std::string>& argv, std::string* out) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    pid_t child = spawn(argv, environmentFor(false), fds[1], -1, Credentials(), "");
    // Our copy of the write end must go, or the read below would never see the end of the output
    // and the loop would run into its deadline.
    close(fds[1]);
    std::string got;
    const double deadline = now() + 30.0;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        // Worked out anew each round, so the 30 seconds bound the whole output and not each piece
        // of it.
        int left = static_cast<int>((deadline - now()) * 1000);
        if (left <= 0) break;
        if (poll(&p, 1, left) <= 0) break;
        char buf[65536];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = waitChild(child, now() + 5.0);
    if (status == -1) {
        endChild(child);
        throw std::runtime_error("command hung: " + argv[0]);
    }
    if (out) *out = got;
    return status;
}

void E2eSession::xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    if (runWithDisplay(argv) != 0) throw std::runtime_error("xdotool failed: " + args[0]);
}

// Does not return. The output goes into the message, since the session may be gone by the time
// anyone looks at its files.
void E2eSession::failStart(const std::string& why) {
    std::string msg = why + "\n--- stdout ---\n" + stdoutText() + "\n--- stderr ---\n" + stderrText();
    kill();
    throw std::runtime_error(msg);
}

// Returns once the window exists and something has been drawn in it; both waits share one
// deadline. It may be called again after the program has ended, and each run gets output files of
// its own.
void E2eSession::start() {
    if (running()) throw std::runtime_error("E2eSession::start: the program is already running");
    std::string program = programPath(opts);
    if (program.empty()) throw std::runtime_error("TRIVOLUTE_BINARY is not set");
    // The program starts in the session's directory, so a relative path would miss it.
    program = std::filesystem::absolute(program).string();
    runCount++;
    outPath = base + "/stdout-" + std::to_string(runCount) + ".txt";
    errPath = base + "/stderr-" + std::to_string(runCount) + ".txt";
    int outFd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Credentials cred = opts.runAsNobody ? nobody() : Credentials();
    // Forgets the window of an earlier run, whose rectangle must not be used for this one.
    window = Rect();
    const double t0 = now();
    const double deadline = t0 + opts.startTimeoutSeconds;
    exitStatus = -1;
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), opts.arguments.begin(), opts.arguments.end());
    pid = spawn(argv, environmentFor(true), outFd, errFd, cred, base);
    // The child has its own copies; from here on the output is read back through the paths.
    close(outFd);
    close(errFd);

    // Both looks are single Xlib round trips, so the poll can be tight.
    const auto pause = std::chrono::microseconds(static_cast<long>(opts.probeIntervalMs * 1000));
    // Asking running() first makes a program that dies at once fail with its status, not after the
    // whole start-up bound.
    for (;;) {
        if (!running())
            failStart("the program ended before its window appeared, status " + std::to_string(exitStatus));
        if (findWindow()) break;
        if (now() > deadline) failStart("no visible window whose title starts with trivolute appeared");
        std::this_thread::sleep_for(pause);
    }
    // The first frame: the root is black and the program clears to (10, 10, 10).
    for (;;) {
        if (!running()) failStart("the program ended before drawing, status " + std::to_string(exitStatus));
        if (windowDrawn()) {
            // Counted from before the spawn, so it includes loading the program and creating the
            // window, to within one probe pause.
            startupSeconds = now() - t0;
            break;
        }
        if (now() > deadline) failStart("no frame was drawn within the start-up bound");
        std::this_thread::sleep_for(pause);
    }
    // A neutral place for the pointer, inside the window so that keys reach it: the middle of
    // the far plan view, where nothing reacts to a moving pointer.
    moveTo(128, 600);
}

namespace {

// Ignores the errors of a window that vanishes between the listing and the question.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

// Looks only at direct children of the root, so it relies on no window manager putting the
// program's window inside a frame. The rectangle and the id are set only when a match is found.
bool E2eSession::findWindow() {
    Display* d = static_cast<Display*>(x11);
    XErrorHandler old = XSetErrorHandler(ignoreXErrors);
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned int n = 0;
    bool found = false;
    if (XQueryTree(d, root, &root, &parent, &children, &n)) {
        // Top-most first: the last child is on top.
        for (unsigned int i = n; i-- > 0 && !found;) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
            char* name = nullptr;
            if (XFetchName(d, children[i], &name) && name) {
                // The program's title carries its state after the name: "trivolute — ...".
                const std::string title = name;
                // The space keeps out longer names: "trivolute 2" matches, "trivolute2" does not.
                if (title == "trivolute" || title.rfind("trivolute ", 0) == 0) {
                    int x = 0, y = 0;
                    Window child = 0;
                    // Gives the corner of the drawable area in root coordinates; the position in
                    // the attributes would be that of the border's outer corner.
                    XTranslateCoordinates(d, children[i], root, 0, 0, &x, &y, &child);
                    window = Rect(x, y, a.width, a.height);
                    windowId = children[i];
                    found = true;
                }
                XFree(name);
            }
        }
        if (children) XFree(children);
    }
    // Errors arrive asynchronously. The sync brings in those still under way while they are being
    // ignored, before the old handler returns.
    XSync(d, False);
    XSetErrorHandler(old);
    return found;
}

// Samples nine points of the root inside the window's rectangle; for a width of 100 the columns
// are 4, 50 and 95. One pixel that is not black is enough.
bool E2eSession::windowDrawn() {
    Display* d = static_cast<Display*>(x11);
    // A frame replaces the whole window at once, so a few pixels tell: the corners' insides
    // and the middle.
    const int xs[] = {4, window.w / 2, window.w - 5};
    const int ys[] = {4, window.h / 2, window.h - 5};
    for (int y : ys)
        for (int x : xs) {
            XImage* img =
                XGetImage(d, DefaultRootWindow(d), window.x + x, window.y + y, 1, 1, AllPlanes, ZPixmap);
            if (!img) continue;
            unsigned long p = XGetPixel(img, 0, 0);
            XDestroyImage(img);
            // Only the 24 colour bits count. The program's clear colour (10, 10, 10) reads as
            // 0x0a0a0a and so passes.
            if ((p & 0xffffff) != 0) return true;
        }
    return false;
}

// Not a mere question: the call that finds the program ended also reaps it, stores its status and
// clears pid, so that a number the system may reuse is never signalled or waited for again.
bool E2eSession::running() {
    if (pid <= 0) return false;
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == 0) return true;
    // An end by signal is stored as a shell would show it: SIGSEGV, 11, becomes 139.
    if (r == pid) exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pid = -1;
    return false;
}

// Gives -1 if the program still runs at the deadline, and leaves it running. For one that has
// already ended it returns the stored status at once.
int E2eSession::waitForExit(double timeoutSeconds) {
    const double deadline = now() + timeoutSeconds;
    while (running()) {
        if (now() > deadline) return -1;
        sleepMs(5);
    }
    return exitStatus;
}

// The reaping happens in endChild, not in running(), so exitStatus keeps the -1 that start() gave
// it.
void E2eSession::kill() {
    if (pid <= 0) return;
    if (running()) {
        pid_t p = pid;
        endChild(p);
        pid = -1;
    }
}

std::string E2eSession::stdoutText() const { return outPath.empty() ? "" : readFile(outPath); }
std::string E2eSession::stderrText() const { return errPath.empty() ? "" : readFile(errPath); }

// Searches everything this run has written, so a line printed before the call counts too and a
// second occurrence cannot be waited for. Text still in the program's own buffer is not seen.
bool E2eSession::waitForStdout(const std::string& needle, double timeoutSeconds) {
    const double deadline = now() + timeoutSeconds;
    for (;;) {
        if (stdoutText().find(needle) != std::string::npos) return true;
        if (now() > deadline) return false;
        sleepMs(20);
    }
}

bool E2eSession::waitForStderr(const std::string& needle, double timeoutSeconds) {
    const double deadline = now() + timeoutSeconds;
    for (;;) {
        if (stderrText().find(needle) != std::string::npos) return true;
        if (now() > deadline) return false;
        sleepMs(20);
    }
}

// Captures the whole screen and cuts out the recorded rectangle, so anything lying over the window
// is in the picture. Before a window is known the whole screen is returned.
Image E2eSession::shot() {
    std::string ppm;
    int rc = runWithDisplay({"/usr/bin/import", "-silent", "-window", "root", "-depth", "8", "ppm:-"}, &ppm);
    if (rc != 0) throw std::runtime_error("import failed with status " + std::to_string(rc));
    Image root = Image::fromPpm(ppm);
    if (window.w <= 0) return root;
    return root.crop(window);
}

// Reads a region through our own connection, without starting a process as shot() does. The region
// is relative to the window and must lie on the screen, or the server refuses the request.
Image E2eSession::grab(const Rect& r) {
    Display* d = static_cast<Display*>(x11);
    XImage* img = XGetImage(d, DefaultRootWindow(d), window.x + r.x, window.y + r.y,
                            static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), AllPlanes, ZPixmap);
    if (!img) throw std::runtime_error("XGetImage failed");
    std::string ppm = "P6\n" + std::to_string(r.w) + " " + std::to_string(r.h) + "\n255\n";
    ppm.reserve(ppm.size() + std::size_t(r.w) * std::size_t(r.h) * 3);
    // In this common layout a pixel's bytes lie in memory as blue, green, red and one unused, so
    // they can be read without a call per pixel. Other layouts go through XGetPixel.
    const bool direct = img->bits_per_pixel == 32 && img->red_mask == 0xff0000 && img->green_mask == 0xff00 &&
                        img->blue_mask == 0xff && img->byte_order == LSBFirst;
    for (int y = 0; y < r.h; y++) {
        // Rows may be padded, so the step is bytes_per_line and not four times the width.
        const unsigned char* row =
            reinterpret_cast<const unsigned char*>(img->data) + y * img->bytes_per_line;
        for (int x = 0; x < r.w; x++) {
            unsigned long p;
            if (direct) {
                // Bytes 30 20 10 00 in hex give 0x102030, which is written out below as 10 20 30.
                const unsigned char* q = row + x * 4;
                p = (unsigned long)q[2] << 16 | (unsigned long)q[1] << 8 | q[0];
            } else {
                p = XGetPixel(img, x, y);
            }
            ppm.push_back(static_cast<char>((p >> 16) & 0xff));
            ppm.push_back(static_cast<char>((p >> 8) & 0xff));
            ppm.push_back(static_cast<char>(p & 0xff));
        }
    }
    XDestroyImage(img);
    return Image::fromPpm(ppm);
}

// At rest means two successive shots are equal in every pixel. A picture that keeps moving ends in
// an exception, while one that merely pauses that long counts as settled.
Image E2eSession::settle(double timeoutSeconds) {
    const double deadline = now() + timeoutSeconds;
    Image prev = shot();
    for (;;) {
        // Three frames at 30 per second, so that a frame in flight has been shown.
        sleepMs(100);
        Image cur = shot();
        if (cur.same(prev, Rect(0, 0, cur.width(), cur.height()))) return cur;
        if (now() > deadline) throw std::runtime_error("the window did not come to rest");
        prev = cur;
    }
}

// Only the region decides whether something changed, but then the whole window must come to rest,
// so the picture returned can be later than the one that showed the change. That settling has its
// own time limit on top of this one. Without a change the last shot is returned.
Image E2eSession::waitForChange(const Image& before, const Rect& region, double timeoutSeconds,
                                bool* changed) {
    bool ok = false;
    Image img = waitFor([&](const Image& s) { return !s.same(before, region); }, timeoutSeconds, &ok);
    if (changed) *changed = ok;
    return ok ? settle() : img;
}

// The predicate is tried at least once, even with no time left. A timeout does not throw: the last
// shot comes back and ok is set to false.
Image E2eSession::waitFor(const std::function<bool(const Image&)>& predicate, double timeoutSeconds,
                          bool* ok) {
    const double deadline = now() + timeoutSeconds;
    for (;;) {
        Image s = shot();
        if (predicate(s)) {
            if (ok) *ok = true;
            return s;
        }
        if (now() > deadline) {
            if (ok) *ok = false;
            return s;
        }
        sleepMs(30);
    }
}

void E2eSession::savePng(const Image& img, const std::string& name) const {
    img.writePng(shotDir() + "/" + shotPrefix + name + ".png");
}

// Callers use window coordinates: with the window at (100, 50), the point (128, 600) becomes (228,
// 650) on the screen.
void E2eSession::moveTo(int x, int y) {
    xdotool({"mousemove", std::to_string(window.x + x), std::to_string(window.y + y)});
}

void E2eSession::press(int button) { xdotool({"mousedown", std::to_string(button)}); }

void E2eSession::release(int button) { xdotool({"mouseup", std::to_string(button)}); }

void E2eSession::click(int x, int y, int button) {
    moveTo(x, y);
    sleepMs(20);
    press(button);
    // Longer than one frame at 30 per second, about 33 ms, so a program that looks at the button
    // once a frame finds it down.
    sleepMs(40);
    release(button);
}

void E2eSession::doubleClick(int x, int y, int button) {
    moveTo(x, y);
    sleepMs(20);
    // One command sends both clicks, so the gap between them is not stretched by starting a second
    // process.
    xdotool({"click", "--repeat", "2", "--delay", "80", std::to_string(button)});
}

void E2eSession::drag(int x0, int y0, int x1, int y1, int button, int steps, int stepMs) {
    moveTo(x0, y0);
    sleepMs(20);
    press(button);
    sleepMs(stepMs);
    for (int i = 1; i <= steps; i++) {
        // Multiplying before dividing keeps the rounding from adding up: from 10 to 20 in 4 steps
        // gives 12, 15, 17 and 20, and the last step lands exactly on the end point.
        int x = x0 + (x1 - x0) * i / steps;
        int y = y0 + (y1 - y0) * i / steps;
        moveTo(x, y);
        sleepMs(stepMs);
    }
    release(button);
}

void E2eSession::key(const std::string& keysym) { xdotool({"key", keysym}); }

// The key is down for at least the given time; starting the second xdotool adds a little.
void E2eSession::holdKey(const std::string& keysym, double seconds) {
    xdotool({"keydown", keysym});
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    xdotool({"keyup", keysym});
}

// Waits until the server reports the new size, which does not yet mean the program has redrawn.
// The recorded rectangle must follow, or later shots would be cut to the old size.
void E2eSession::resizeWindow(int w, int h) {
    xdotool({"windowsize", std::to_string(windowId), std::to_string(w), std::to_string(h)});
    Display* d = static_cast<Display*>(x11);
    const double deadline = now() + 10.0;
    for (;;) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, static_cast<Window>(windowId), &a) && a.width == w && a.height == h)
            break;
        if (now() > deadline) throw std::runtime_error("the window did not take the new size");
        sleepMs(10);
    }
    window.w = w;
    window.h = h;
}

// Asks anew at each call, since the title changes with the program's state, and strips the line
// end that xdotool prints.
std::string E2eSession::windowName() {
    std::string out;
    if (runWithDisplay({"xdotool", "getwindowname", std::to_string(windowId)}, &out) != 0)
        throw std::runtime_error("xdotool getwindowname failed");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}
