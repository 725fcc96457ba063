// The stand-alone window and the frame set-up that the run loop shares with it, read back
// from a real frame.

#include <gtest/gtest.h>

#include <vector>

#include "kit/ofAppRunner.h"
#include "kit/ofBaseApp.h"
#include "kit/ofGL.h"
#include "kit/ofGraphics.h"
#include "tests/support/ofStandaloneWindow.h"
#include "tests/support/GlTestWindow.h"

namespace {

// A filled axis-aligned rectangle in the current coordinates, drawn with raw OpenGL so that
// the test does not lean on the kit's drawing primitives.
void fillRect(float x, float y, float w, float h, float z = 0) {
    // The vertices go round the rectangle in order, as GL_QUADS needs; the colour is whatever is
    // current. Whole-number corners lie on pixel boundaries, so pixel centres are clearly in or
    // out: x = 100, w = 40 fills columns 100 to 139.
    glBegin(GL_QUADS);
    glVertex3f(x, y, z);
    glVertex3f(x + w, y, z);
    glVertex3f(x + w, y + h, z);
    glVertex3f(x, y + h, z);
    glEnd();
}

// Counts the notifications as well as keeping the last size, so that a resize reported twice does
// not pass for one.
struct ResizeRecorder : ofBaseApp {
    int calls = 0, w = 0, h = 0;
    void windowResized(int w_, int h_) override {
        ++calls;
        w = w_;
        h = h_;
    }
};

}  // namespace

class StandaloneWindow : public GlTestWindow {
protected:
    // Tests here set backgrounds of their own; one fixed grey afterwards keeps them from carrying
    // over.
    void TearDown() override { ofBackground(200, 200, 200); }
};

TEST_F(StandaloneWindow, OpensAtItsSizeAndTheKitAnswersIt) {
    EXPECT_EQ(window().getWidth(), 1024);
    EXPECT_EQ(window().getHeight(), 650);
    EXPECT_EQ(ofGetWidth(), 1024);
    EXPECT_EQ(ofGetHeight(), 650);
    // The viewport is asked for only after beginFrame, which sets it.
    window().beginFrame();
    EXPECT_EQ(ofGetViewportWidth(), 1024);
    EXPECT_EQ(ofGetViewportHeight(), 650);
    EXPECT_EQ(window().readPixels().size(), size_t(1024) * 650 * 3);
}

TEST_F(StandaloneWindow, BeginFrameClearsColourAndDepthToTheBackground) {
    // Leave junk in both buffers and a narrow viewport, as a previous frame might.
    glViewport(0, 0, 10, 10);
    glClearColor(1, 0, 1, 1);
    // Neither junk value matches what is expected later, so beginFrame has to set its own clear
    // values as well as clear. glClear ignores the viewport, so the junk fills both buffers
    // entirely.
    glClearDepth(0.25);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    ofBackground(10, 20, 30);
    window().beginFrame();
    std::vector<unsigned char> frame = window().readPixels();
    const int corners[][2] = {{0, 0}, {1023, 0}, {0, 649}, {1023, 649}, {512, 325}};
    for (const auto& c : corners) {
        SCOPED_TRACE(testing::Message() << "pixel " << c[0] << ", " << c[1]);
        EXPECT_EQ(pixel(frame, c[0], c[1]), ofColor(10, 20, 30));
    }
    float depth = 0;
    // OpenGL counts y from the bottom, so this is row 49 from the top; 1.0 is the far end of the
    // depth range.
    glReadPixels(700, 600, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_FLOAT_EQ(depth, 1.0f);
}

TEST_F(StandaloneWindow, ScreenProjectionIsWindowPixelsFromTheTopLeft) {
    ofBackground(0, 0, 0);
    window().beginFrame();
    GLdouble modelview[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    // Indices 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix, so this checks for the
    // identity.
    for (int i = 0; i < 16; ++i) EXPECT_DOUBLE_EQ(modelview[i], i % 5 == 0 ? 1.0 : 0.0) << "element " << i;

    // Rectangles at z = 0 covering exactly the pixels [x, x + w) by [y, y + h), y counted down
    // from the top edge; one near the top left and one touching the bottom right corner.
    glColor3ub(255, 255, 255);
    fillRect(100, 50, 40, 20);
    glColor3ub(0, 255, 0);
    fillRect(1014, 640, 10, 10);
    std::vector<unsigned char> frame = window().readPixels();

    struct Probe {
        int x, y;
        ofColor expected;
    };
    const ofColor white(255, 255, 255), green(0, 255, 0), black(0, 0, 0);
    // Pixels just inside the edges are paired with pixels one step outside, so a projection off by
    // one pixel or upside down fails.
    const Probe probes[] = {
        {100, 50, white},   {139, 50, white},   {100, 69, white},   {139, 69, white},
        {99, 50, black},    {140, 50, black},   {100, 49, black},   {100, 70, black},
        {1014, 640, green}, {1023, 649, green}, {1013, 645, black}, {1018, 639, black},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "pixel " << p.x << ", " << p.y);
        EXPECT_EQ(pixel(frame, p.x, p.y), p.expected);
    }
}

TEST_F(StandaloneWindow, SwapShowsTheBackBufferInTheFront) {
    ofBackground(0, 0, 0);
    window().beginFrame();
    glColor3ub(200, 100, 50);
    fillRect(0, 0, 20, 10);
    window().swapBuffers();
    // Passing false reads the front buffer; after a swap the contents of the back buffer are
    // undefined.
    std::vector<unsigned char> front = window().readPixels(false);
    EXPECT_EQ(pixel(front, 5, 5), ofColor(200, 100, 50));
    EXPECT_EQ(pixel(front, 25, 5), ofColor(0, 0, 0));
    EXPECT_EQ(pixel(front, 5, 15), ofColor(0, 0, 0));
}

TEST_F(StandaloneWindow, ResizeWaitsForTheSizeAndTellsTheApplication) {
    ResizeRecorder app;
    ofSetAppPtr(&app);
    window().resize(640, 480);
    // The recorder is a local, so the pointer is cleared before it goes out of scope. The call
    // must therefore have arrived before resize returned.
    ofSetAppPtr(nullptr);
    EXPECT_EQ(app.calls, 1);
    EXPECT_EQ(app.w, 640);
    EXPECT_EQ(app.h, 480);
    EXPECT_EQ(ofGetWidth(), 640);
    EXPECT_EQ(ofGetHeight(), 480);

    ofBackground(0, 0, 255);
    window().beginFrame();
    EXPECT_EQ(ofGetViewportWidth(), 640);
    EXPECT_EQ(ofGetViewportHeight(), 480);
    glColor3ub(255, 0, 0);
    // Fills the last ten columns and rows of the new size. Under the old 1024-wide projection x =
    // 635 would land near column 397, leaving the probe blue.
    fillRect(630, 470, 10, 10);
    std::vector<unsigned char> frame = window().readPixels();
    ASSERT_EQ(frame.size(), size_t(640) * 480 * 3);
    EXPECT_EQ(pixel(frame, 635, 475), ofColor(255, 0, 0));
    EXPECT_EQ(pixel(frame, 625, 475), ofColor(0, 0, 255));
}

// A plain TEST has no fixture window, so it checks for a display itself and owns each window it
// opens.
TEST(StandaloneWindowLifetime, ASecondWindowAfterTheFirstIsDestroyed) {
    if (!GlTestWindow::haveDisplay()) GTEST_SKIP() << "no DISPLAY";
    const int sizes[][2] = {{320, 200}, {200, 120}};
    const ofColor colours[] = {ofColor(255, 0, 0), ofColor(0, 0, 255)};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message() << "window " << i);
        // Destroyed at the end of each pass, before the next window opens.
        ofStandaloneWindow w(sizes[i][0], sizes[i][1]);
        EXPECT_EQ(ofGetWidth(), sizes[i][0]);
        EXPECT_EQ(ofGetHeight(), sizes[i][1]);
        ofBackground(colours[i].r, colours[i].g, colours[i].b);
        w.beginFrame();
        std::vector<unsigned char> frame = w.readPixels();
        ASSERT_EQ(frame.size(), size_t(sizes[i][0]) * sizes[i][1] * 3);
        // The width is passed explicitly because this frame is not the fixture window's.
        EXPECT_EQ(GlTestWindow::pixel(frame, sizes[i][0] - 1, sizes[i][1] - 1, sizes[i][0]), colours[i]);
    }
    // No fixture TearDown runs here, so the background is put back by hand.
    ofBackground(200, 200, 200);
}
