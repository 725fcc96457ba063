#pragma once
// The kit's log. Messages at the threshold (OF_LOG_WARNING by default) and above are printed,
// one line each: "OF: <level name>: <message>". Warnings go to standard output, errors and
// fatal errors to standard error (warnings too, once ofSetLogWarningsToStandardError(true)). The message is printed as given; a message that carries its
// own trailing newline is followed by an empty line.

#include <string>

enum ofLogLevel {
    OF_LOG_VERBOSE,
    OF_LOG_NOTICE,
    OF_LOG_WARNING,
    OF_LOG_ERROR,
    OF_LOG_FATAL_ERROR,
    OF_LOG_SILENT,
};

// printf-style: only the program's own constant formats are passed here, never outside text.
void ofLog(ofLogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The message is printed verbatim (no format expansion).
void ofLog(ofLogLevel level, const std::string& message);

void ofSetLogLevel(ofLogLevel level);
// Warnings to standard error as well, for a program whose standard output holds its results
// (the command line).
void ofSetLogWarningsToStandardError(bool toStandardError);
ofLogLevel ofGetLogLevel();
// "OF_LOG_WARNING", "OF_LOG_ERROR", ...
const char* ofGetLogLevelName(ofLogLevel level);
