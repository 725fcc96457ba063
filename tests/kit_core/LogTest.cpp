// The log's line format, its streams and its threshold, read from the real file descriptors.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "kit/ofLog.h"

namespace {

// Redirects one standard stream's file descriptor into a temporary file for its lifetime.
class CapturedFd {
public:
    // Flushes every stream first, so that text buffered earlier goes to the real destination and
    // not into the file. The duplicate in saved keeps that destination open while the descriptor's
    // number points at the file.
    explicit CapturedFd(int fd) : fd(fd), file(std::tmpfile()) {
        std::fflush(nullptr);
        saved = dup(fd);
        dup2(fileno(file), fd);
    }
    ~CapturedFd() {
        restore();
        std::fclose(file);
    }
    // Ends the capture before reading, so whatever is printed afterwards goes to the real stream
    // again.
    std::string text() {
        restore();
        std::string out;
        std::rewind(file);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) out.append(buf, n);
        return out;
    }

private:
    void restore() {
        // Already put back: the destructor calls this again after text() has.
        if (saved < 0) return;
        // Must come before the descriptor is switched back, or text still buffered would miss the
        // file.
        std::fflush(nullptr);
        dup2(saved, fd);
        close(saved);
        saved = -1;
    }
    int fd;
    std::FILE* file;
    int saved = -1;
};

struct Lines {
    std::string out, err;
};

// Captures both streams at once, so a case also sees that nothing went to the wrong one.
template <typename F>
Lines capture(F f) {
    CapturedFd out(STDOUT_FILENO), err(STDERR_FILENO);
    f();
    Lines l;
    l.out = out.text();
    l.err = err.text();
    return l;
}

class Log : public testing::Test {
protected:
    // The threshold is shared by the whole process, so a test that changes it must not pass it on
    // to the next.
    void TearDown() override { ofSetLogLevel(OF_LOG_WARNING); }
};

}  // namespace

TEST_F(Log, DefaultThresholdIsWarning) { EXPECT_EQ(ofGetLogLevel(), OF_LOG_WARNING); }

TEST_F(Log, LinesAtTheDefaultThreshold) {
    struct Case {
        ofLogLevel level;
        const char* format;
        const char* arg;
        const char* expectedOut;
        const char* expectedErr;
    };
    // Warnings are expected on standard output, errors and fatal errors on standard error, and
    // levels below the threshold on neither. A message sent at the silent level is not printed
    // either.
    const Case cases[] = {
        {OF_LOG_WARNING, "ofxControlPanel - parameter requested %s doesn't exist - returning 0", "FOO",
         "OF: OF_LOG_WARNING: ofxControlPanel - parameter requested FOO doesn't exist - returning 0\n", ""},
        {OF_LOG_ERROR, "Could not load %s.", "controlPanelxml", "",
         "OF: OF_LOG_ERROR: Could not load controlPanelxml.\n"},
        // A message with its own newline is followed by an empty line.
        {OF_LOG_ERROR, "ofxControlPanel::add*: duplicate xmlName '%s', not adding\n", "YEAR", "",
         "OF: OF_LOG_ERROR: ofxControlPanel::add*: duplicate xmlName 'YEAR', not adding\n\n"},
        {OF_LOG_FATAL_ERROR, "%s", "gone", "", "OF: OF_LOG_FATAL_ERROR: gone\n"},
        {OF_LOG_NOTICE, "%s", "not shown", "", ""},
        {OF_LOG_VERBOSE, "%s", "not shown", "", ""},
        {OF_LOG_SILENT, "%s", "never shown", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << ofGetLogLevelName(c.level) << " " << c.format);
        Lines l = capture([&] { ofLog(c.level, c.format, c.arg); });
        EXPECT_EQ(l.out, c.expectedOut);
        EXPECT_EQ(l.err, c.expectedErr);
    }
}

TEST_F(Log, StringMessagesArePrintedVerbatim) {
    // The text has conversions but no arguments to fill them, so it must not be used as a format.
    Lines l = capture([] { ofLog(OF_LOG_WARNING, std::string("100% sure: %s %d")); });
    EXPECT_EQ(l.out, "OF: OF_LOG_WARNING: 100% sure: %s %d\n");
    EXPECT_EQ(l.err, "");
}

TEST_F(Log, LongMessagesAreNotCut) {
    std::string longText(3000, 'x');
    // The marker and the closing bracket sit at the very end, where a fixed-size buffer would cut
    // first.
    longText += "END";
    Lines l = capture([&] { ofLog(OF_LOG_ERROR, "[%s]", longText.c_str()); });
    EXPECT_EQ(l.err, "OF: OF_LOG_ERROR: [" + longText + "]\n");
}

TEST_F(Log, ThresholdChangesWhatPasses) {
    ofSetLogLevel(OF_LOG_NOTICE);
    Lines l = capture([] {
        ofLog(OF_LOG_VERBOSE, "v");
        ofLog(OF_LOG_NOTICE, "n");
        ofLog(OF_LOG_WARNING, "w");
    });
    EXPECT_EQ(l.out, "OF: OF_LOG_NOTICE: n\nOF: OF_LOG_WARNING: w\n");

    ofSetLogLevel(OF_LOG_ERROR);
    l = capture([] {
        ofLog(OF_LOG_WARNING, "w");
        ofLog(OF_LOG_ERROR, "e");
    });
    EXPECT_EQ(l.out, "");
    EXPECT_EQ(l.err, "OF: OF_LOG_ERROR: e\n");

    ofSetLogLevel(OF_LOG_SILENT);
    l = capture([] { ofLog(OF_LOG_FATAL_ERROR, "f"); });
    // Joined, so that one check covers both streams.
    EXPECT_EQ(l.out + l.err, "");
}

TEST_F(Log, EachLineIsOutBeforeTheNextCall) {
    // Lines must be flushed as they are written: a crash or _exit must not swallow them.
    CapturedFd out(STDOUT_FILENO);
    ofLog(OF_LOG_WARNING, "first");
    char buf[64] = {0};
    // Opening the descriptor's path gives a separate reader that starts at the beginning of the
    // file and sees only what has left the stdio buffer. Calling text() here would prove nothing,
    // since it flushes before it reads.
    std::FILE* peek = std::fopen(("/proc/self/fd/" + std::to_string(STDOUT_FILENO)).c_str(), "r");
    ASSERT_NE(peek, nullptr);
    size_t n = std::fread(buf, 1, sizeof buf - 1, peek);
    std::fclose(peek);
    EXPECT_EQ(std::string(buf, n), "OF: OF_LOG_WARNING: first\n");
}
