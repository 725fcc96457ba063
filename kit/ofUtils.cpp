/*
 * Turns relative file names into paths under one data directory and measures time since the
 * program was loaded. The root is a module-level string shared without a lock; it is worked out
 * from the environment at the first question or replaced by a set, and both ways store it through
 * ofSetDataPathRoot, so it ends in a slash. The clock depends on none of this.
 */
#include "kit/ofUtils.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace {

std::string dataPathRoot;
bool rootKnown = false;

// The base directory of user configuration by the XDG rule: $XDG_CONFIG_HOME when it is an
// absolute path (relative values must be ignored), otherwise $HOME/.config.
std::string configHome() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    std::string base;
    if (home && home[0] != '\0') {
        base = home;
    } else if (const passwd* pw = getpwuid(getuid())) {
        base = pw->pw_dir ? pw->pw_dir : "";
    }
    // Keeps base non-empty, which back() on the next line requires.
    if (base.empty()) base = "/tmp";
    if (base.back() != '/') base += '/';
    return base + ".config";
}

// Leaves exactly one slash at the end: "/a//" becomes "/a/", and an empty string becomes "/".
std::string withTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/' && dir[dir.size() - 2] == '/') dir.pop_back();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

using Clock = std::chrono::steady_clock;

Clock::time_point kitStart() {
    // Being local, it is set by whichever call comes first, even one from another file's static
    // initialiser.
    static const Clock::time_point start = Clock::now();
    return start;
}

// Fixes the start time while the program is being loaded, not at the first question.
const Clock::time_point startAtLoad = kitStart();

}  // namespace

std::string ofGetDataPathRoot() {
    if (!rootKnown) ofResetDataPathRoot();
    return dataPathRoot;
}

void ofSetDataPathRoot(const std::string& root) {
    dataPathRoot = withTrailingSlash(root);
    rootKnown = true;
}

void ofResetDataPathRoot() {
    std::string base = configHome();
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    ofSetDataPathRoot(base + "/trivolute/");
}

std::string ofToDataPath(const std::string& path, bool absolute) {
    (void)absolute;
    const std::string root = ofGetDataPathRoot();
    if (path.empty()) return root;
    if (path[0] == '/') return path;
    if (path.size() >= 2 && path[1] == ':') return path;
    // Makes a second call on a result harmless even when the root was set to a relative directory.
    if (path.compare(0, root.size(), root) == 0) return path;
    return root + path;
}

unsigned long long ofGetElapsedTimeMillis() {
    (void)startAtLoad;
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - kitStart());
    return static_cast<unsigned long long>(elapsed.count());
}

float ofGetElapsedTimef() {
    std::chrono::duration<double> elapsed = Clock::now() - kitStart();
    // Narrowed last: near 100000 seconds a float moves in steps of 1/128 second.
    return static_cast<float>(elapsed.count());
}
