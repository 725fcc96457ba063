/*
 * Forks a child that calls the body with its standard output sent to a temporary file, then passes
 * the returned text and the captured output to the parent through a pipe. The parent gathers the
 * stream until it ends or the deadline passes, kills a late child, reaps it, and only then decodes
 * the two fields, so a stream cut short does not count as finished.
 */
#include "tests/support/ForkedRun.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// A pipe may take fewer bytes than offered, so the rest is offered again. Errors other than an
// interruption end the loop silently, and readField then finds the field incomplete.
void writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        size -= static_cast<size_t>(n);
    }
}

void writeField(int fd, const std::string& text) {
    const uint64_t size = text.size();
    writeAll(fd, &size, sizeof size);
    writeAll(fd, text.data(), text.size());
}

// Moves at past one field: an 8-byte length, then that many bytes, so "abc" at 0 leaves at on 11.
// Comparing against the bytes that remain keeps a huge length from overflowing a sum.
bool readField(const std::string& stream, size_t& at, std::string& field) {
    uint64_t size;
    if (stream.size() - at < sizeof size) return false;
    std::memcpy(&size, stream.data() + at, sizeof size);
    at += sizeof size;
    if (stream.size() - at < size) return false;
    field = stream.substr(at, size);
    at += size;
    return true;
}

std::string captured(FILE* file) {
    std::string text;
    std::fflush(stdout);
    std::rewind(file);
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
    return text;
}

}  // namespace

std::string ForkedRun::Result::describe() const {
    if (timedOut) return "the child did not finish in time";
    if (signal) return std::string("the child was killed by signal ") + strsignal(signal);
    if (!finished) return "the child exited with code " + std::to_string(exitCode);
    return "finished";
}

ForkedRun::Result ForkedRun::run(const std::function<std::string()>& body, int seconds) {
    Result result;
    int channel[2];
    if (::pipe(channel) != 0) return result;
    // Text still buffered here would be copied into the child and turn up in its captured output
    // as well.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return result;
    }
    if (child == 0) {
        ::close(channel[0]);
        // A second guard in case the parent is gone: a hung child still ends.
        ::alarm(static_cast<unsigned>(seconds) + 5);
        FILE* output = std::tmpfile();
        if (!output || ::dup2(fileno(output), STDOUT_FILENO) < 0) ::_exit(97);
        const std::string value = body();
        // The order, value before output, must match the order of the readField calls in the
        // parent.
        writeField(channel[1], value);
        writeField(channel[1], captured(output));
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string stream;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The pipe is drained before waitpid, since a child with more to send than the pipe holds
    // would block and never exit.
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            break;
        }
        pollfd wait = {channel[0], POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char chunk[4096];
        const ssize_t n = ::read(channel[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        stream.append(chunk, static_cast<size_t>(n));
    }
    ::close(channel[0]);
    if (result.timedOut) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The parent's own SIGKILL is left out, so a timeout is not reported as a crash.
    if (WIFSIGNALED(status) && !result.timedOut) result.signal = WTERMSIG(status);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    size_t at = 0;
    result.finished = !result.timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                      readField(stream, at, result.value) && readField(stream, at, result.output);
    return result;
}
