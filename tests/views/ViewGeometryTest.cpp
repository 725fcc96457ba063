// The arithmetic of the views that needs no display: the viewport table for a window size and
// the orthographic half extents for a viewport's aspect ratio and scale.

#include <gtest/gtest.h>

#include "views/OrthoCamera.h"
#include "views/ViewLayout.h"

namespace {

struct Rect {
    float x, y, w, h;
};

void expectRect(const ofRectangle& r, const Rect& e) {
    EXPECT_FLOAT_EQ(r.x, e.x);
    EXPECT_FLOAT_EQ(r.y, e.y);
    EXPECT_FLOAT_EQ(r.width, e.w);
    EXPECT_FLOAT_EQ(r.height, e.h);
}

struct LayoutCase {
    int width, height;
    Rect perspective;
    Rect views[4];  // views 1 to 4
};

}  // namespace

// The plan views of a 1024 by 650 window: 256 by 325 pixels, so the shorter side (the width)
// spans 2 x scale and the height 325 / 256 times as much.
TEST(OrthoCamera, ScenePointsLandInTheWindowWhereTheyAreDrawn) {
    OrthoCamera near;
    near.orthoScale = 1.6f;
    const ofRectangle view(0, 0, 256, 325);
    const struct {
        float x, y;
        float px, py;
    } cases[] = {
        {0, 0, 128, 162.5f},                            // the Sun in the middle
        {1.6f, 0, 256, 162.5f},                         // the right edge
        {-0.970721f, -0.156803f, 50.3423f, 175.0442f},  // Earth, 1 January 2000
        {0, 1.6f * 325 / 256, 128, 0},                  // the top edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        const OrthoCamera::WindowPoint p = near.toWindow(view, c.x, c.y);
        EXPECT_NEAR(p.x, c.px, 1e-3);
        EXPECT_NEAR(p.y, c.py, 1e-3);
    }
    // The far view below it, at its own place.
    OrthoCamera far;
    far.orthoScale = 32.5f;
    const OrthoCamera::WindowPoint p = far.toWindow(ofRectangle(0, 325, 256, 325), 16.25f, 0);
    EXPECT_NEAR(p.x, 192, 1e-3);
    EXPECT_NEAR(p.y, 487.5f, 1e-3);
}

TEST(ViewLayout, RectanglesForWindowSizes) {
    const LayoutCase cases[] = {
        // The program's own window.
        {1024,
         650,
         {256, 0, 512, 650},
         {{0, 0, 256, 325}, {0, 325, 256, 325}, {768, 0, 256, 325}, {768, 325, 256, 325}}},
        // Odd sizes truncate the quarter and the half; the centre keeps the full height and the
        // right column starts at three truncated quarters (765), not at 3 * 1023 / 4 = 767.
        {1023,
         651,
         {255, 0, 510, 651},
         {{0, 0, 255, 325}, {0, 325, 255, 325}, {765, 0, 255, 325}, {765, 325, 255, 325}}},
        // Too small to divide: zero-sized rectangles, which the camera turns into the window.
        {3, 1, {0, 0, 0, 1}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const ViewLayout layout = ViewLayout::forWindow(c.width, c.height);
        expectRect(layout.perspectiveRect, c.perspective);
        for (int v = 1; v <= 4; v++) {
            SCOPED_TRACE(testing::Message() << "view " << v);
            expectRect(layout.viewRects[v], c.views[v - 1]);
        }
    }
}

TEST(OrthoCamera, ShorterSideSpansTwiceTheScale) {
    struct Case {
        float width, height, scale, halfWidth, halfHeight;
    };
    const Case cases[] = {
        // A side column view of the 1024 x 650 window (aspect 0.7876923) at the three scales.
        {256, 325, 1.6f, 1.6f, 2.03125f}, {256, 325, 32.5f, 32.5f, 41.259766f}, {256, 325, 75, 75, 95.21484f},
        {300, 300, 75, 75, 75},   // square: a = 1 takes the tall branch, both equal
        {400, 200, 75, 150, 75},  // wide: the height gets the scale
        {512, 650, 1, 1, 1.2695312f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " scale " << c.scale);
        const OrthoCamera::Extents e = OrthoCamera::extentsFor(c.width / c.height, c.scale);
        EXPECT_NEAR(e.halfWidth, c.halfWidth, 1e-5f * c.halfWidth);
        EXPECT_NEAR(e.halfHeight, c.halfHeight, 1e-5f * c.halfHeight);
    }
}

TEST(OrthoCamera, ConstructedOrthographicWithUnitScale) {
    OrthoCamera camera;
    EXPECT_TRUE(camera.getOrtho());
    EXPECT_FLOAT_EQ(camera.orthoScale, 1.0f);
    // Not moved or turned: at the origin, looking down -z.
    EXPECT_EQ(camera.getPosition(), ofVec3f(0, 0, 0));
    EXPECT_EQ(camera.getLookAtDir(), ofVec3f(0, 0, -1));
}
