/*
 * Builds the argument list and environment, forks, and executes Xvfb with the writing end of a
 * pipe as its descriptor 3. The parent then waits on the reading end for the display number, and a
 * complete line is what makes started() true. On failure the constructor does not throw: it ends
 * the child and leaves the reason in why. The destructor uses the same stop() as that failure
 * path.
 */
#include "tests/support/PrivateXServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the child until the deadline; true once it has been reaped.
bool reapBy(pid_t child, Clock::time_point deadline) {
    for (;;) {
        pid_t r = waitpid(child, nullptr, WNOHANG);
        // A negative result means there is no such child left to wait for, which counts as gone.
        if (r == child || r < 0) return true;
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

PrivateXServer::PrivateXServer(int width, int height, const std::vector<std::string>& moreArguments,
                               const std::string& logPath) {
    // Descriptor 3 of the server is the pipe's writing end: -displayfd writes the number there.
    std::vector<std::string> argv = {
        "Xvfb",      "-displayfd", "3",
        "-screen",   "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
        "-nolisten", "tcp"};
    argv.insert(argv.end(), moreArguments.begin(), moreArguments.end());
    // These pointers lead into the strings of argv, which must not change from here on. The arrays
    // are made before the fork because allocating memory in the child is not async-signal-safe.
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    // The suite's own display (and its cookie) is not the new server's business.
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "XAUTHORITY=", 11) != 0)
            env.push_back(*e);
    }
    env.push_back(nullptr);

    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        why = std::string("pipe2: ") + std::strerror(errno);
        return;
    }
    const int out = logPath.empty() ? open("/dev/null", O_WRONLY | O_CLOEXEC)
                                    : open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t parent = getpid();
    pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        // Duplicating a descriptor onto itself changes nothing and would leave close-on-exec set,
        // so the flag is cleared by hand. In the other case the copy made by dup2 comes without
        // the flag.
        if (fds[1] == 3) {
            fcntl(3, F_SETFD, 0);
        } else {
            dup2(fds[1], 3);
        }
        // A test that crashes takes its server with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no signal would come any more, so the child
        // checks for itself.
        if (getppid() != parent) _exit(125);
        execvpe(args[0], args.data(), env.data());
        _exit(127);
    }
    // With the parent's copy closed, a server that exits early ends the pipe, and the wait stops
    // at once instead of lasting the full 20 s.
    close(fds[1]);
    if (out >= 0) close(out);
    if (pid < 0) {
        why = std::string("fork: ") + std::strerror(errno);
        close(fds[0]);
        return;
    }

    std::string got;
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    // Only the newline shows that the number is whole: "1" may arrive first and "2\n" after it,
    // for display 12.
    while (got.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{fds[0], POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char buf[64];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (got.find('\n') != std::string::npos) {
        number = std::atoi(got.c_str());
        return;
    }
    // The server is ended before its log is read, so the text includes what it wrote while
    // shutting down.
    stop();
    why = "Xvfb named no display within 20 s (is it installed? scripts/install-deps.sh)";
    if (!logPath.empty()) {
        std::ifstream log(logPath, std::ios::binary);
        std::ostringstream text;
        text << log.rdbuf();
        why += ": " + text.str();
    }
}

PrivateXServer::~PrivateXServer() { stop(); }

void PrivateXServer::stop() {
    // Makes a second call harmless, and keeps kill from getting -1, which would signal every
    // process it may reach.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (!reapBy(pid, Clock::now() + std::chrono::seconds(3))) {
        kill(pid, SIGKILL);
        reapBy(pid, Clock::now() + std::chrono::seconds(5));
    }
    pid = -1;
    number = -1;
}
