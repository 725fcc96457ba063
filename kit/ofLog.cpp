/*
 * Filters messages against one process-wide threshold and prints those that pass. Both ofLog
 * overloads test the level first, so a suppressed message costs no formatting, and both end in
 * printLine, which picks the stream. The settings are plain variables without locking.
 */
#include "kit/ofLog.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

ofLogLevel threshold = OF_LOG_WARNING;
bool warningsToStandardError = false;

// OF_LOG_SILENT is the highest level, so a message carrying it would pass the comparison alone; it
// is ruled out by name.
bool passes(ofLogLevel level) {
    return level != OF_LOG_SILENT && threshold != OF_LOG_SILENT && level >= threshold;
}

void printLine(ofLogLevel level, const char* message) {
    // One fprintf per line so that a line is never split between writers, and a flush so the
    // line is out before a crash or an exit that skips the stdio buffers.
    FILE* stream = level >= OF_LOG_ERROR || (level == OF_LOG_WARNING && warningsToStandardError) ? stderr : stdout;
    std::fprintf(stream, "OF: %s: %s\n", ofGetLogLevelName(level), message);
    std::fflush(stream);
}

}  // namespace

void ofSetLogWarningsToStandardError(bool toStandardError) { warningsToStandardError = toStandardError; }

void ofLog(ofLogLevel level, const char* format, ...) {
    if (!passes(level)) return;
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    // The first vsnprintf uses up args, so a second pass over the arguments needs its own copy,
    // and each way out has to end it.
    va_copy(again, args);
    char small[512];
    int needed = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (needed < 0) {
        va_end(again);
        return;
    }
    // The count excludes the terminating zero: 511 characters still fit in small, while 512 take
    // the second pass with a 513-byte buffer.
    if (static_cast<size_t>(needed) < sizeof small) {
        va_end(again);
        printLine(level, small);
        return;
    }
    std::vector<char> big(static_cast<size_t>(needed) + 1);
    std::vsnprintf(big.data(), big.size(), format, again);
    va_end(again);
    printLine(level, big.data());
}

void ofLog(ofLogLevel level, const std::string& message) {
    if (!passes(level)) return;
    printLine(level, message.c_str());
}

void ofSetLogLevel(ofLogLevel level) { threshold = level; }

ofLogLevel ofGetLogLevel() { return threshold; }

const char* ofGetLogLevelName(ofLogLevel level) {
    switch (level) {
        case OF_LOG_VERBOSE:
            return "OF_LOG_VERBOSE";
        case OF_LOG_NOTICE:
            return "OF_LOG_NOTICE";
        case OF_LOG_WARNING:
            return "OF_LOG_WARNING";
        case OF_LOG_ERROR:
            return "OF_LOG_ERROR";
        case OF_LOG_FATAL_ERROR:
            return "OF_LOG_FATAL_ERROR";
        case OF_LOG_SILENT:
            return "OF_LOG_SILENT";
    }
    // Reached by a value cast from outside the enumeration.
    return "OF_LOG_UNKNOWN";
}
