#pragma once
// An Xvfb server of one test's own, on a display number the server picks itself (-displayfd), so
// that tests running at once never share a pointer, a keyboard or a root window. Owns the server
// process only: opens no X connection and links no GL. The server is ended when the object goes.

#include <sys/types.h>

#include <string>
#include <vector>

class PrivateXServer {
public:
    // Starts Xvfb with one screen of width x height at 24 bits, no TCP, and the further arguments
    // given; its output goes to logPath (nowhere when empty). Waits up to 20 s for the server to
    // name its display; started() then tells whether it did.
    PrivateXServer(int width, int height, const std::vector<std::string>& moreArguments = {},
                   const std::string& logPath = "");
    ~PrivateXServer();

    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool started() const { return number >= 0; }
    // ":N", or empty when the server did not start.
    std::string name() const { return started() ? ":" + std::to_string(number) : std::string(); }
    // What went wrong when it did not start, with the server's log when there is one.
    const std::string& error() const { return why; }

private:
    void stop();

    pid_t pid = -1;
    int number = -1;
    std::string why;
};
