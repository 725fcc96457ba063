#pragma once
// A GoogleTest fixture with a real window and OpenGL context (Mesa under Xvfb in the suite):
// one ofStandaloneWindow of 1024 by 650 pixels is opened per test suite and shared by its
// tests. Without a DISPLAY every test of the suite is skipped.
//
//   class MyDrawing : public GlTestWindow {};
//   TEST_F(MyDrawing, ClearsToBackground) {
//       window().beginFrame();            // what the run loop does before draw
//       ... draw ...
//       auto frame = window().readPixels();
//       EXPECT_EQ(pixel(frame, 10, 20), ofColor(10, 10, 10));
//   }

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

#include "kit/ofColor.h"
#include "tests/support/ofStandaloneWindow.h"

class GlTestWindow : public ::testing::Test {
public:
    static constexpr int defaultWidth = 1024;
    static constexpr int defaultHeight = 650;

    static bool haveDisplay() {
        const char* display = std::getenv("DISPLAY");
        return display && display[0] != '\0';
    }

    static void SetUpTestSuite() {
        if (!haveDisplay()) return;
        shared().reset(new ofStandaloneWindow(defaultWidth, defaultHeight));
    }
    static void TearDownTestSuite() { shared().reset(); }

    static ofStandaloneWindow& window() { return *shared(); }

    // The RGB pixel at (x, y), counted from the window's top-left corner, of a frame from
    // readPixels() of a window `width` pixels wide.
    static ofColor pixel(const std::vector<unsigned char>& frame, int x, int y, int width) {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
        return ofColor(frame.at(i), frame.at(i + 1), frame.at(i + 2));
    }
    // The same for a frame of the suite's window at its current width.
    static ofColor pixel(const std::vector<unsigned char>& frame, int x, int y) {
        return pixel(frame, x, y, window().getWidth());
    }

protected:
    void SetUp() override {
        if (!shared()) GTEST_SKIP() << "no DISPLAY: needs an X server (run under xvfb-run)";
        // A test may have resized the window; every test starts from the default size.
        if (window().getWidth() != defaultWidth || window().getHeight() != defaultHeight) {
            window().resize(defaultWidth, defaultHeight);
        }
        window().processEvents();
    }

private:
    static std::unique_ptr<ofStandaloneWindow>& shared() {
        static std::unique_ptr<ofStandaloneWindow> w;
        return w;
    }
};

// Lets gtest print colours in failure messages.
inline void PrintTo(const ofColor& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
