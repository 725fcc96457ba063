// The five views of the whole application, drawn into a real 1024 x 650 window and read back:
// frames, labels and panel of the overlay, the plan views' bodies and triangle where the
// orthographic projection puts them, the ring views' shaded ring, box, triangle and gizmo, the
// response to a resize and the orbiting camera. Expected pixels come from the positions the
// ephemeris is known to give for the default date (1 January 2000) and from the geometry of
// the cameras worked by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/testApp.h"
#include "design/RingPipeline.h"
#include "kit/ofAppRunner.h"
#include "kit/ofConstants.h"
#include "kit/ofEvents.h"
#include "tests/support/GlTestWindow.h"
#include "tests/support/TempConfigDir.h"

namespace {

// Everything is drawn lit by the scene's light, worked out by hand: OpenGL's light 0 with the
// settings the application gives it (diffuse white, no ambient of its own, a specular colour
// that meets the material's black specular and adds nothing), shining along the eye's line of
// sight, under OpenGL's global ambient of 0.2; colour material makes the drawing colour the
// ambient and diffuse colour. So a surface whose normal makes the cosine k with the line of
// sight shows (0.2 + max(k, 0)) times its drawing colour, clamped to 255 and rounded: 1.2 times
// for the flat shapes of the plan views and the overlay, which face the eye. Lines, outlines
// and text are lit through a normal facing the eye, so 1.2 times in every view.
const ofColor background(10, 10, 10);
const ofColor frameGrey(120, 120, 120);  // 100 x 1.2
const ofColor red(255, 0, 0);            // 255 x 1.2, clamped
const ofColor sunOrange(255, 152, 0);    // 127 x 1.2 = 152.4
const ofColor planAxis(36, 36, 36);      // 30 x 1.2
const ofColor planCircle(36, 36, 60);    // (30, 30, 50) x 1.2

// One frame read back, with its width.
struct Frame {
    std::vector<unsigned char> rgb;
    int width = 0, height = 0;

    ofColor at(int x, int y) const { return GlTestWindow::pixel(rgb, x, y, width); }
    ofColor at(double x, double y) const { return at(int(std::floor(x)), int(std::floor(y))); }
    bool sameRegion(const Frame& o, int x0, int y0, int x1, int y1) const {
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++)
                if (at(x, y) != o.at(x, y)) return false;
        return true;
    }
};

// An orthographic side view of 256 x 325 pixels: the width spans 2 * scale units.
struct OrthoView {
    double x, y, w, h, scale;

    double unitsToPixels() const { return (std::min(w, h) / 2) / scale; }
    // Window pixel of a scene point (a, b) in the view's image plane: a to the right, b up.
    double px(double a) const { return x + w / 2 + a * unitsToPixels(); }
    double py(double b) const { return y + h / 2 - b * unitsToPixels(); }
};

const OrthoView nearView{0, 0, 256, 325, 1.6};
const OrthoView farView{0, 325, 256, 325, 32.5};
const OrthoView topView{768, 0, 256, 325, 75};
const OrthoView frontView{768, 325, 256, 325, 75};

// The centre view: the easy camera at (0, 0, 100) looking at the origin, a vertical field of
// view of 60 degrees over 650 pixels, so a point at distance d from the eye plane moves
// 562.9165 / d pixels per millimetre.
struct PerspectivePoint {
    double px, py;
};
PerspectivePoint perspective(double X, double Y, double Z) {
    const double focal = 325.0 / std::tan(ofPi / 6);  // 562.9165 pixels
    const double depth = 100.0 - Z;
    return {512 + X / depth * focal, 325 - Y / depth * focal};
}

// Heliocentric ecliptic positions (astronomical units) for 1 January 2000, the default date.
struct Body {
    int index;
    double x, y;
    ofColor colour;
};
// Their disc colours lit: (0, 255, 255), (255, 128, 64), (0, 0, 255), (255, 128, 0) and
// (128, 255, 255) times 1.2 (128 x 1.2 = 153.6, 64 x 1.2 = 76.8).
const Body mercury{1, 0.442135, -0.146210, ofColor(0, 255, 255)};
const Body venus{2, 0.0138036, -0.718861, ofColor(255, 154, 77)};
const Body earth{3, -0.970721, -0.156803, ofColor(0, 0, 255)};
const Body jupiter{5, -2.897374, 4.035371, ofColor(255, 154, 0)};
const Body neptune{8, 25.356319, 16.165184, ofColor(154, 255, 255)};

// The default triangle (Mercury, Venus, Earth, clockwise) in ring millimetres, scale 10.
const double triX[3] = {4.42135, 0.138036, -9.70721};
const double triY[3] = {-1.46210, -7.18861, -1.56803};
const double defaultRadius = 30;  // millimetres

// Whether pixels are the ring lit as a solid: none is background or black (the global
// ambient alone gives a fifth of full scale), they are not all one colour and not all white.
::testing::AssertionResult litSolid(const std::vector<ofColor>& pixels) {
    std::set<int> levels;
    bool allWhite = true;
    for (const ofColor& c : pixels) {
        const int lo = std::min({c.r, c.g, c.b}), hi = std::max({c.r, c.g, c.b});
        if (c == background || hi < 40) {
            return ::testing::AssertionFailure()
                   << "dark pixel (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
        }
        if (lo != 255) allWhite = false;
        levels.insert(hi);
    }
    if (pixels.size() < 4) return ::testing::AssertionFailure() << "only " << pixels.size() << " samples";
    if (allWhite) return ::testing::AssertionFailure() << "flat white";
    if (levels.size() < 2)
        return ::testing::AssertionFailure() << "one flat colour over " << pixels.size() << " pixels";
    return ::testing::AssertionSuccess() << levels.size() << " levels";
}

bool anyIs(const Frame& f, int x0, int y0, int x1, int y1, const ofColor& c) {
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (f.at(x, y) == c) return true;
    return false;
}

}  // namespace

class ViewsDisplay : public GlTestWindow {
protected:
    void SetUp() override {
        GlTestWindow::SetUp();
        if (IsSkipped()) return;
        config.reset(new TempConfigDir);
        app.reset(new testApp);
        ofSetAppPtr(app.get());
        app->setup();
    }
    void TearDown() override {
        ofSetAppPtr(nullptr);
        app.reset();
        config.reset();
    }

    // One turn of the run loop: what the kit does before draw, update, draw, read back.
    Frame frame() {
        window().beginFrame();
        app->update();
        app->draw();
        Frame f;
        f.rgb = window().readPixels();
        f.width = window().getWidth();
        f.height = window().getHeight();
        return f;
    }

    // Rebuilds the ring from the members as they stand (the recomputation would re-read the
    // panel), the way the views see a new shape.
    void rebuildRing() {
        app->setVXY();
        app->ring.init(app->shapeMode, app->ringRadius, app->ringOffsetY, app->triangleX, app->triangleY,
                       float(app->waveCycle), app->waveWidth);
    }

    std::unique_ptr<TempConfigDir> config;
    std::unique_ptr<testApp> app;
};

// The frames of views 2, 3, 4 and the centre end on the window's own border; drawn as wide
// lines their centre lay just outside the window and the whole edge was clipped away. Their
// inner pixel, the last column or row, must show.
TEST_F(ViewsDisplay, FrameEdgesOnTheWindowBorderShow) {
    const Frame f = frame();
    const struct {
        const char* what;
        int x, y;
    } samples[] = {
        {"view 3 right", 1023, 100}, {"view 4 right", 1023, 500}, {"view 2 bottom", 100, 649},
        {"centre bottom", 300, 649}, {"view 4 bottom", 950, 649},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(testing::Message() << s.what << " (" << s.x << ", " << s.y << ")");
        EXPECT_EQ(f.at(s.x, s.y), frameGrey);
    }
}

TEST_F(ViewsDisplay, FramesLieOnTheViewRectanglesWithSharedEdges) {
    const Frame f = frame();
    // A 2-pixel outline along the pixel boundary e lights pixel e and one neighbour. Samples
    // avoid the labels and the panel (x 580 to 870, y 20 to 620); the outlines along the
    // window's own right and bottom boundary (x = 1024, y = 650) have no pixel e to light
    // (their inner neighbour is checked below).
    struct Sample {
        const char* what;
        int x, y;
    };
    const Sample samples[] = {
        {"view 1 left", 0, 100},          {"view 1 top", 100, 0},
        {"views 1/2 shared", 100, 325},   {"view 2 left", 0, 500},
        {"x = 256 high", 256, 200},       {"x = 256 low", 256, 500},
        {"centre top", 400, 0},           {"x = 768 below panel", 768, 640},
        {"x = 768 above panel", 768, 10}, {"view 3 top", 950, 0},
        {"views 3/4 shared", 950, 325},   {"views 3/4 shared", 1000, 325},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(testing::Message() << s.what << " (" << s.x << ", " << s.y << ")");
        EXPECT_EQ(f.at(s.x, s.y), frameGrey);
    }
    // Two pixels wide, no more: of the five pixels across an edge, centred on e, two are lit.
    struct Across {
        const char* what;
        int x, y;
        bool vertical;
    };
    const Across across[] = {{"x = 256", 256, 100, true},
                             {"x = 256", 256, 500, true},
                             {"x = 768", 768, 640, true},
                             {"y = 325 left", 100, 325, false},
                             {"y = 325 right", 950, 325, false}};
    for (const Across& a : across) {
        SCOPED_TRACE(testing::Message() << a.what << " (" << a.x << ", " << a.y << ")");
        int lit = 0;
        for (int d = -2; d <= 2; d++) {
            if (f.at(a.vertical ? a.x + d : a.x, a.vertical ? a.y : a.y + d) == frameGrey) lit++;
        }
        EXPECT_EQ(lit, 2);
    }
}

TEST_F(ViewsDisplay, LabelsInkTheirCharacterCellsAtTheAnchors) {
    const Frame f = frame();
    struct Label {
        std::string text;
        int x, y;  // anchor
    };
    // "Ring:front" at (773, 340) lies under the panel and is checked with it.
    const Label labels[] = {
        {"Planet:near", 5, 15},        {"Planet:far", 5, 340},
        {"Ring:perspective", 261, 15}, {"box size: 50mm x 50mm x 50mm", 261, 642},
        {"Ring:top", 773, 15},
    };
    for (const Label& l : labels) {
        SCOPED_TRACE(l.text);
        // Each cell is 8 wide, from 11 above the anchor to 3 below: a printed character leaves
        // ink in its own cell, a blank leaves none.
        for (size_t i = 0; i < l.text.size(); i++) {
            SCOPED_TRACE(testing::Message() << "cell " << i << " '" << l.text[i] << "'");
            const int x0 = l.x + int(8 * i);
            const bool ink = anyIs(f, x0, l.y - 11, x0 + 7, l.y + 2, frameGrey);
            EXPECT_EQ(ink, l.text[i] != ' ');
        }
        // Nothing in the cell after the last one, nor in the rows just above and below.
        const int x1 = l.x + int(8 * l.text.size());
        EXPECT_FALSE(anyIs(f, x1, l.y - 11, x1 + 7, l.y + 2, frameGrey));
        EXPECT_FALSE(anyIs(f, l.x, l.y - 13, x1 - 1, l.y - 12, frameGrey));
    }
}

TEST_F(ViewsDisplay, PanelIsDrawnOverTheRightOfTheCentreView) {
    const Frame withPanel = frame();
    // The shared frame edge at x = 768 and the label "Ring:front" lie under the panel's box
    // (580, 20, 290, 600) and are covered there, while below it the edge shows.
    EXPECT_NE(withPanel.at(768, 300), frameGrey);
    EXPECT_NE(withPanel.at(767, 300), frameGrey);
    EXPECT_EQ(withPanel.at(768, 640), frameGrey);
    EXPECT_FALSE(anyIs(withPanel, 773, 329, 852, 342, frameGrey));
    // Against the same scenes without the overlay: the panel changes the pixels of its box and
    // nothing left of it, where no label or frame lies either.
    window().beginFrame();
    for (int v = 0; v <= 4; v++) {
        app->cameras[v]->begin(v == 0 ? app->perspectiveRect : app->viewRects[v]);
        app->drawScene(v);
        app->cameras[v]->end();
    }
    Frame scenes;
    scenes.rgb = window().readPixels();
    scenes.width = window().getWidth();
    scenes.height = window().getHeight();
    EXPECT_FALSE(withPanel.sameRegion(scenes, 590, 30, 860, 610));
    EXPECT_TRUE(withPanel.sameRegion(scenes, 300, 100, 560, 600));
}

TEST_F(ViewsDisplay, NearPlanViewShowsSunBodiesAndTriangle) {
    const Frame f = frame();
    const OrthoView& v = nearView;  // 80 pixels per astronomical unit; discs of 4 pixels
    EXPECT_EQ(f.at(v.px(0), v.py(0)), sunOrange);
    // The chosen bodies are corners of the red triangle, which covers the part of each disc
    // inside it: sample each disc 2.5 pixels away from the triangle.
    const double d = 2.5 / v.unitsToPixels();
    EXPECT_EQ(f.at(v.px(mercury.x + d), v.py(mercury.y)), mercury.colour) << "Mercury";
    EXPECT_EQ(f.at(v.px(venus.x), v.py(venus.y - d)), venus.colour) << "Venus";
    EXPECT_EQ(f.at(v.px(earth.x - d), v.py(earth.y)), earth.colour) << "Earth";
    const double cx = (mercury.x + venus.x + earth.x) / 3, cy = (mercury.y + venus.y + earth.y) / 3;
    EXPECT_EQ(f.at(v.px(cx), v.py(cy)), red) << "triangle";
    // Body 9 sits at the origin too; drawn, it would be a disc of twice the radius (8 pixels)
    // about the Sun. Outside the Sun's 4 pixels there is only background.
    EXPECT_EQ(f.at(v.px(0) + 5, v.py(0) + 5), background);
    EXPECT_EQ(f.at(v.px(0) - 5, v.py(0) - 5), background);
    // The axis lines and the reference circle of radius 1.5 units.
    // The axes run through the view's centre, which falls on a pixel centre in y and a pixel
    // boundary in x: allow the line either neighbouring row or column.
    EXPECT_TRUE(anyIs(f, int(v.px(-1.0)), int(v.py(0)) - 1, int(v.px(-1.0)), int(v.py(0)) + 1, planAxis));
    EXPECT_TRUE(anyIs(f, int(v.px(0)) - 1, int(v.py(1.0)), int(v.px(0)) + 1, int(v.py(1.0)), planAxis));
    EXPECT_TRUE(
        anyIs(f, int(v.px(0)) - 1, int(v.py(1.5)) - 1, int(v.px(0)) + 1, int(v.py(1.5)) + 1, planCircle));
}

TEST_F(ViewsDisplay, FarPlanViewShowsOuterPlanetsWithDoubleDiscs) {
    const Frame f = frame();
    const OrthoView& v = farView;  // 3.94 pixels per unit; outer discs of radius 1 unit
    EXPECT_EQ(f.at(v.px(jupiter.x), v.py(jupiter.y)), jupiter.colour);
    EXPECT_EQ(f.at(v.px(neptune.x), v.py(neptune.y)), neptune.colour);
    // Twice the radius: 0.75 units from the centre is still inside the disc.
    EXPECT_EQ(f.at(v.px(neptune.x + 0.75), v.py(neptune.y)), neptune.colour);
    EXPECT_EQ(f.at(v.px(neptune.x + 1.6), v.py(neptune.y)), background);
    EXPECT_TRUE(anyIs(f, int(v.px(0)) - 1, int(v.py(-30)), int(v.px(0)) + 1, int(v.py(-30)), planAxis));
}

TEST_F(ViewsDisplay, FarPlanViewYAxisStopsAtMinusOneHundred) {
    // A tall, narrow window: the far view is 100 x 500 pixels (aspect 0.2), so it spans
    // y = +-162.5 units at 1.538 pixels per unit, and shows where the y axis begins.
    window().resize(400, 1000);
    const Frame f = frame();
    ASSERT_EQ(f.height, 1000);
    const OrthoView v{0, 500, 100, 500, 32.5};
    const ofColor axis = planAxis;
    EXPECT_TRUE(anyIs(f, int(v.px(0)) - 1, int(v.py(-90)), int(v.px(0)) + 1, int(v.py(-90)), axis));
    EXPECT_FALSE(anyIs(f, int(v.px(0)) - 1, int(v.py(-110)), int(v.px(0)) + 1, int(v.py(-110)), axis));
    EXPECT_FALSE(anyIs(f, int(v.px(0)) - 1, int(v.py(-150)), int(v.px(0)) + 1, int(v.py(-150)), axis));
    // The x axis spans the whole width.
    EXPECT_TRUE(anyIs(f, 5, int(v.py(0)) - 1, 5, int(v.py(0)) + 1, axis));
}

TEST_F(ViewsDisplay, RingViewsShowALitShadedRing) {
    const Frame f = frame();
    // The outer strip (corners Mercury to Venus) at mid height, sampled where no box edge,
    // axis, triangle or gizmo crosses it.
    const double rho = defaultRadius + (triX[0] + triX[1]) / 2;
    const double h = (triY[0] + triY[1]) / 2;

    std::vector<ofColor> front;
    for (double a = -10; a <= 16; a += 2) {
        if (std::fabs(a) < 1.5) continue;
        front.push_back(f.at(frontView.px(a), frontView.py(h)));
    }
    EXPECT_TRUE(litSolid(front)) << "front view";

    std::vector<ofColor> centre;
    for (double deg = 100; deg <= 142; deg += 6) {
        const double t = deg * ofPi / 180;
        const PerspectivePoint p = perspective(rho * std::cos(t), h, rho * std::sin(t));
        centre.push_back(f.at(p.px, p.py));
    }
    EXPECT_TRUE(litSolid(centre)) << "perspective view";

    // From above, the unshaped ring shows only its upper strip, one plane square to the view,
    // which any directional light paints in one tone. Twisted, its strips turn toward and away
    // from the light: sample the middle of each quad of each strip where nothing is drawn over
    // it (the panel, the box's edges, the gizmo and the edge-on triangle).
    app->shapeMode = 2;
    app->waveCycle = 3;
    app->waveWidth = 3;
    rebuildRing();
    const Frame twisted = frame();
    std::vector<ofColor> top;
    const double ppu = topView.unitsToPixels();
    for (int s = 0; s < app->ring.stripCount; s++) {
        const ofVec3f* v = app->ring.vertices[s];
        for (int j = 0; j + 3 < app->ring.vertexCount; j += 6) {
            const double x = (v[j].x + v[j + 1].x + v[j + 2].x + v[j + 3].x) / 4.0;
            const double z = (v[j].z + v[j + 1].z + v[j + 2].z + v[j + 3].z) / 4.0;
            const double px = topView.px(x), py = topView.py(-z);  // -z toward the top
            const bool nearBoxEdge =
                std::fabs(std::fabs(x) - 25) * ppu < 3 || std::fabs(std::fabs(z) - 25) * ppu < 3;
            const bool nearGizmo = std::fabs(z) * ppu < 3 || std::fabs(x - defaultRadius) * ppu < 3;
            if (px < 873 || nearBoxEdge || nearGizmo) continue;
            top.push_back(twisted.at(px, py));
        }
    }
    EXPECT_TRUE(litSolid(top)) << "top view, twisted";
}

TEST_F(ViewsDisplay, RingViewsShowBoxTriangleAtTheRadiusAndGizmo) {
    const Frame f = frame();
    // The 50 mm box: right and bottom edges in the front view, right edge in the top view, the
    // near left edge in the perspective view (z = 25, 75 mm from the eye).
    EXPECT_TRUE(anyIs(f, int(frontView.px(25)) - 1, int(frontView.py(-15)), int(frontView.px(25)) + 1,
                      int(frontView.py(-15)), frameGrey));
    EXPECT_TRUE(anyIs(f, int(frontView.px(10)), int(frontView.py(-25)) - 1, int(frontView.px(10)),
                      int(frontView.py(-25)) + 1, frameGrey));
    EXPECT_TRUE(anyIs(f, int(topView.px(25)) - 1, int(topView.py(10)), int(topView.px(25)) + 1,
                      int(topView.py(10)), frameGrey));
    const PerspectivePoint edge = perspective(-25, 15, 25);
    EXPECT_TRUE(anyIs(f, int(edge.px) - 1, int(edge.py), int(edge.px) + 1, int(edge.py), frameGrey));

    // The red triangle, offset by the ring radius, in the front view.
    const double cx = defaultRadius + (triX[0] + triX[1] + triX[2]) / 3;
    const double cy = (triY[0] + triY[1] + triY[2]) / 3;
    EXPECT_EQ(f.at(frontView.px(cx), frontView.py(cy)), red);
    // Nothing red at the scene origin's side of the ring, where an unshifted triangle would be.
    EXPECT_NE(f.at(frontView.px(-cx), frontView.py(cy)), red);

    // The gizmo starts at (radius, 0): green 20 units up, red 20 units right (over the box's
    // right edge it shows, as it is drawn without the depth test).
    EXPECT_TRUE(anyIs(f, int(frontView.px(30)) - 1, int(frontView.py(12)), int(frontView.px(30)) + 1,
                      int(frontView.py(12)), ofColor(0, 255, 0)));
    EXPECT_TRUE(anyIs(f, int(frontView.px(42)), int(frontView.py(0)) - 1, int(frontView.px(42)),
                      int(frontView.py(0)) + 1, ofColor(255, 0, 0)));
    // In the top view the blue one runs toward the bottom (+z).
    EXPECT_TRUE(anyIs(f, int(topView.px(30)) - 1, int(topView.py(-12)), int(topView.px(30)) + 1,
                      int(topView.py(-12)), ofColor(0, 0, 255)));
}

// The lines, the box, the triangle and the gizmo were drawn unlit, in their bare colours. Lit,
// a surface turned away from the light keeps only the global ambient, 0.2 of its colour, while
// a line reads the same from every side. Seen from behind (the easy camera half round, after
// the first frame gave the light its direction along the eye's line of sight), the triangle's
// normal (0, 0, 1) points away from the eye: 255 x 0.2 = 51. The box's edges stay 120, where
// the plane's normal would have left them at 100 x 0.2 = 20; so do the box and the gizmo in
// the top view, which sees the plane z = 0 edge on.
TEST_F(ViewsDisplay, FlatPrimitivesAndGizmoWereDrawnUnlit) {
    frame();
    app->easyCam.pan(180);
    app->easyCam.setPosition(0, 0, -100);
    const Frame f = frame();

    // From (0, 0, -100) looking along +z, scene x runs to the left of the view.
    auto behind = [](double X, double Y, double Z) { return perspective(-X, Y, -Z); };
    const double cx = defaultRadius + (triX[0] + triX[1] + triX[2]) / 3;
    const double cy = (triY[0] + triY[1] + triY[2]) / 3;
    const PerspectivePoint centroid = behind(cx, cy, 0);
    EXPECT_EQ(f.at(centroid.px, centroid.py), ofColor(51, 0, 0)) << "triangle seen from behind";
    // The box's vertical edge nearest the eye on its left, at x = 25, z = -25.
    const PerspectivePoint edge = behind(25, 15, -25);
    EXPECT_TRUE(anyIs(f, int(edge.px) - 1, int(edge.py), int(edge.px) + 1, int(edge.py), frameGrey))
        << "box edge seen from behind";

    // The top view: the box's right edge and the gizmo's red x axis, 12 units from its origin.
    EXPECT_TRUE(anyIs(f, int(topView.px(25)) - 1, int(topView.py(10)), int(topView.px(25)) + 1,
                      int(topView.py(10)), frameGrey));
    EXPECT_TRUE(anyIs(f, int(topView.px(42)), int(topView.py(0)) - 1, int(topView.px(42)),
                      int(topView.py(0)) + 1, red));
    // The front view still faces the triangle: full red.
    EXPECT_EQ(f.at(frontView.px(cx), frontView.py(cy)), red);
}

TEST_F(ViewsDisplay, RadiusAndShapeModeChangeTheTopView) {
    const Frame before = frame();
    const int x0 = 871, y0 = 1, x1 = 1023, y1 = 324;  // the part of view 3 not under the panel

    app->ringRadius = 45;
    rebuildRing();
    const Frame wider = frame();
    EXPECT_FALSE(before.sameRegion(wider, x0, y0, x1, y1));
    // The ring now reaches 45 + 4.4 mm out; before it ended at 34.4 mm.
    const double r = 45 + (triX[0] + triX[2]) / 2;
    EXPECT_EQ(before.at(topView.px(0), topView.py(r)), background);
    EXPECT_NE(wider.at(topView.px(0), topView.py(r)), background);

    app->ringRadius = float(defaultRadius);
    app->shapeMode = 2;  // twist
    app->waveCycle = 3;
    app->waveWidth = 3;
    rebuildRing();
    const Frame twisted = frame();
    EXPECT_FALSE(before.sameRegion(twisted, x0, y0, x1, y1));
}

TEST_F(ViewsDisplay, ResizeRelaysOutFramesAndKeepsTheClipPlanes) {
    frame();
    EXPECT_NEAR(app->easyCam.getNearClip(), 5.629165f, 1e-4);
    EXPECT_NEAR(app->easyCam.getFarClip(), 5629.165f, 1e-2);

    window().resize(800, 500);
    const Frame f = frame();
    ASSERT_EQ(f.width, 800);
    // q = 200, h2 = 250: the frames share their edges at x = 200 and x = 600.
    // The panel keeps its place, so the right column lies under it but for the strip above it.
    EXPECT_EQ(f.at(200, 400), frameGrey);
    EXPECT_EQ(f.at(600, 10), frameGrey);
    EXPECT_EQ(f.at(50, 250), frameGrey);
    // The old edge at x = 256 is gone.
    EXPECT_NE(f.at(256, 400), frameGrey);
    // The label of the far plan view follows its rectangle: anchor (5, 265).
    EXPECT_TRUE(anyIs(f, 5, 254, 12, 267, frameGrey));
    // The easy camera keeps the planes of its first frame.
    EXPECT_NEAR(app->easyCam.getNearClip(), 5.629165f, 1e-4);
    EXPECT_NEAR(app->easyCam.getFarClip(), 5629.165f, 1e-2);
}

// The orbiting camera through the kit's event path: the application's handler runs first (it
// opens or closes the camera's mouse input), then the camera's listener.
class OrbitingCamera : public ViewsDisplay {
protected:
    void drag(int x0, int y0, int x1, int y1) {
        ofNotifyMousePressed(x0, y0, 0);
        const int steps = 8;
        for (int i = 1; i <= steps; i++) {
            ofNotifyMouseDragged(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, 0);
        }
        ofNotifyMouseReleased(x1, y1, 0);
    }
    static bool centreSame(const Frame& a, const Frame& b) { return a.sameRegion(b, 257, 1, 767, 649); }
    static bool sidesSame(const Frame& a, const Frame& b) {
        return a.sameRegion(b, 0, 0, 256, 650) && a.sameRegion(b, 768, 0, 1024, 650);
    }
};

// The gate is asked on every drag: inside the centre half the camera turns, wherever the press
// fell, except for a press on the panel. A drag pressed in the near plan view used to turn
// nothing even after it reached the centre half.
TEST_F(OrbitingCamera, DragsTurnTheViewInsideTheGateUnlessPressedOnThePanel) {
    const struct {
        const char* name;
        int x0, y0, x1, y1;
        bool turns;
    } cases[] = {
        {"inside the gate", 400, 200, 480, 260, true},
        {"from the panel's empty lower part into the centre", 700, 590, 400, 300, false},
        {"in the near plan view only", 100, 200, 200, 260, false},
        {"from the near plan view into the centre", 100, 300, 500, 340, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app->easyCam.reset();
        const Frame before = frame();
        drag(c.x0, c.y0, c.x1, c.y1);
        const Frame after = frame();
        EXPECT_EQ(!centreSame(before, after), c.turns);
        EXPECT_TRUE(sidesSame(before, after));
    }
}

// A double click on the panel is the panel's (on a slider it opens the text field), even where
// the panel lies over the centre view: the view stays turned. One in the view, right after,
// still restores it.
TEST_F(OrbitingCamera, DoubleClickOnThePanelKeepsTheTurnedView) {
    const auto orientation = [this] {
        const ofMatrix4x4& m = app->easyCam.getOrientation();
        return std::vector<float>(m.m, m.m + 16);
    };
    const std::vector<float> start = orientation();
    drag(400, 200, 480, 260);
    frame();
    const std::vector<float> turned = orientation();
    ASSERT_NE(turned, start);
    const int yearTrackX = 650, yearTrackY = 20 + 40 + 13 + 12 + 13 + 5;  // in the centre half
    for (int i = 0; i < 2; i++) {
        ofNotifyMousePressed(yearTrackX, yearTrackY, 0);
        ofNotifyMouseReleased(yearTrackX, yearTrackY, 0);
    }
    frame();
    EXPECT_TRUE(app->panel.isEditing());
    EXPECT_EQ(orientation(), turned);
    for (int i = 0; i < 3; i++) {  // the first press closes the text field
        ofNotifyMousePressed(420, 300, 0);
        ofNotifyMouseReleased(420, 300, 0);
    }
    frame();
    EXPECT_EQ(orientation(), start);
}

TEST_F(OrbitingCamera, DoubleClickRestoresTheStartView) {
    const Frame start = frame();
    drag(400, 200, 480, 260);
    const Frame turned = frame();
    ASSERT_FALSE(centreSame(start, turned));
    for (int i = 0; i < 2; i++) {
        ofNotifyMousePressed(420, 300, 0);
        ofNotifyMouseReleased(420, 300, 0);
    }
    const Frame restored = frame();
    EXPECT_TRUE(centreSame(start, restored));
}

// "other sky:" set to hollow marks draws the other sky's planets in the two plan views and
// nowhere else: the ring views keep every pixel (beside the panel, whose list shows the choice).
TEST_F(ViewsDisplay, TheOtherSkysHollowMarksShowInThePlanViewsAlone) {
    const Frame hidden = frame();
    ASSERT_TRUE(app->panel.setParameterValue("SKY", ParameterValue::choice("precise")));
    ASSERT_TRUE(app->panel.setParameterValue("TIME", ParameterValue::text("20:17")));
    app->valueChangedByUser();
    const Frame precise = frame();
    ASSERT_TRUE(app->panel.setParameterValue("OTHER_SKY", ParameterValue::choice("marks")));
    app->valueChangedByUser();
    const Frame marked = frame();
    ASSERT_TRUE(app->otherSkyShown);
    const ofRectangle panelBox = app->panel.getBox();
    auto inside = [](const ofRectangle& r, int x, int y) {
        return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
    };
    int changedInPlans = 0, changedElsewhere = 0, movedByTheSky = 0;
    for (int y = 0; y < marked.height; ++y) {
        for (int x = 0; x < marked.width; ++x) {
            if (inside(panelBox, x, y)) continue;
            const bool plan = inside(app->viewRects[1], x, y) || inside(app->viewRects[2], x, y);
            if (pixel(marked.rgb, x, y, marked.width) != pixel(precise.rgb, x, y, precise.width))
                ++(plan ? changedInPlans : changedElsewhere);
            if (!plan && pixel(precise.rgb, x, y, precise.width) != pixel(hidden.rgb, x, y, hidden.width))
                ++movedByTheSky;
        }
    }
    EXPECT_GT(changedInPlans, 50) << "the marks of eight planets in two views";
    EXPECT_EQ(changedElsewhere, 0);
    // The sky itself moves the ring (Mercury goes some 3.5 degrees by 20:17): the ring views change.
    EXPECT_GT(movedByTheSky, 0);
}

// An inscription's letters show in the three ring views as the file cuts them: its outlines, in
// their colour lit as every line is (220, 100, 0 times 1.2, clamped), inside the outlines' own
// extent in the front view; without one, the views are the plain ring's to the pixel.
TEST_F(ViewsDisplay, AnInscriptionsLettersShowInTheRingViewsAndNothingWithoutOne) {
    const ofColor letters(255, 120, 0);
    app->shownBuild();  // the readout's worker done: its build, of no text, is not taken later
    const Frame plain = frame();
    RingDesign design = app->shownDesign();
    design.bore = 1;  // flat: a bore of revolution the letters are cut into
    design.inscription = "LOVE";
    const RingBuild build = RingPipeline::buildForFile(design);
    ASSERT_EQ(build.refusal, "");
    ASSERT_TRUE(build.inscription.cut);
    app->showInscription(build);
    const Frame lettered = frame();

    const ofRectangle panelBox = app->panel.getBox();
    auto count = [&](const Frame& f, const ofRectangle& r) {
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x)
                if (!(x >= panelBox.x && x < panelBox.x + panelBox.width && y >= panelBox.y &&
                      y < panelBox.y + panelBox.height) &&
                    f.at(x, y) == letters)
                    ++n;
        return n;
    };
    const ofRectangle views[3] = {app->perspectiveRect, app->viewRects[3], app->viewRects[4]};
    const char* names[3] = {"perspective", "top", "front"};
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(count(plain, views[v]), 0) << names[v];
        EXPECT_GT(count(lettered, views[v]), 0) << names[v];
    }
    EXPECT_EQ(count(lettered, app->viewRects[1]) + count(lettered, app->viewRects[2]), 0) << "plan views";

    // In the front view (x to the right, y up) every letter pixel lies within the outlines'
    // extent, a pixel's rounding either side.
    float lowX = 1e9f, highX = -1e9f, lowY = 1e9f, highY = -1e9f;
    for (const std::vector<ofVec3f>& loop : build.inscription.outlines) {
        for (const ofVec3f& p : loop) {
            lowX = std::min(lowX, p.x), highX = std::max(highX, p.x);
            lowY = std::min(lowY, p.y), highY = std::max(highY, p.y);
        }
    }
    const ofRectangle& front = app->viewRects[4];
    for (int y = int(front.y); y < int(front.y + front.height); ++y) {
        for (int x = int(front.x); x < int(front.x + front.width); ++x) {
            if (lettered.at(x, y) != letters) continue;
            EXPECT_GE(x, frontView.px(lowX) - 1.5);
            EXPECT_LE(x, frontView.px(highX) + 1.5);
            EXPECT_GE(y, frontView.py(highY) - 1.5);
            EXPECT_LE(y, frontView.py(lowY) + 1.5);
        }
    }

    app->showInscription(RingBuild());
    const Frame cleared = frame();
    EXPECT_TRUE(cleared.sameRegion(plain, 0, 0, plain.width, plain.height));
}

// Orbiting the centre view redraws that view alone: the frame the run loop draws after a drag
// the camera takes is cleared, drawn inside the centre view's rectangle only and shown there
// alone. Every other event, and a frame whose update changes the panel (a new readout, a message
// that comes or goes), redraws the whole window.
class PartialFrames : public OrbitingCamera {
protected:
    void SetUp() override {
        OrbitingCamera::SetUp();
        if (IsSkipped()) return;
        // The readout's worker done and taken, the labels and title shown: nothing left to come.
        app->shownBuild();
        wholeFrame();
    }

    // The area the run loop would redraw now: what was asked for, update's requests included.
    ofKit::FrameArea nextArea() {
        app->update();
        return ofKit::takeFrameArea(window().getWidth(), window().getHeight());
    }

    // One turn of the run loop: the area it redraws, drawn (the screen is another test's).
    ofKit::FrameArea loopFrame() {
        const ofKit::FrameArea area = nextArea();
        window().beginFrame(area.area);
        app->draw();
        return area;
    }

    void wholeFrame() {
        nextArea();
        window().beginFrame();
        app->draw();
    }
};

TEST_F(PartialFrames, OnlyADragTheCameraTakesRedrawsTheCentreViewAlone) {
    const ofKit::PixelArea centre{256, 0, 512, 650};
    const int yearTrackY = 20 + 40 + 13 + 12 + 13 + 5;
    const struct {
        const char* name;
        int button, x0, y0, x1, y1;
        std::function<void(testApp&)> before;  // after the press, before the drag
        bool centreAlone;
    } cases[] = {
        {"an orbit", 0, 400, 200, 480, 260, nullptr, true},
        {"a zoom", 2, 400, 500, 400, 420, nullptr, true},
        {"from the near plan view into the centre half", 0, 200, 300, 600, 340, nullptr, true},
        {"in the near plan view only", 0, 100, 200, 200, 260, nullptr, false},
        {"a slider of the panel over the centre view", 0, 650, yearTrackY, 700, yearTrackY, nullptr, false},
        {"the panel's box moved by its top bar", 0, 600, 25, 560, 45, nullptr, false},
        {"an orbit after a change of the ring, its readout to come", 0, 400, 200, 480, 260,
         [](testApp& a) {
             a.panel.getControl("C_X")->setValue(25, 0);
             a.updateObject();
         },
         false},
        {"an orbit as a message runs out", 0, 400, 200, 480, 260,
         [](testApp& a) { a.panel.showNotice("going", 0.05); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ofNotifyMousePressed(c.x0, c.y0, c.button);
        EXPECT_TRUE(loopFrame().whole) << "the press";
        if (c.before) c.before(*app);
        const int steps = 4;
        for (int i = 1; i <= steps; ++i) {
            ofNotifyMouseDragged(c.x0 + (c.x1 - c.x0) * i / steps, c.y0 + (c.y1 - c.y0) * i / steps,
                                 c.button);
        }
        const ofKit::FrameArea area = loopFrame();
        EXPECT_EQ(area.whole, !c.centreAlone);
        if (c.centreAlone) {
            EXPECT_EQ(area.area.x, centre.x);
            EXPECT_EQ(area.area.y, centre.y);
            EXPECT_EQ(area.area.width, centre.width);
            EXPECT_EQ(area.area.height, centre.height);
        }
        ofNotifyMouseReleased(c.x1, c.y1, c.button);
        EXPECT_TRUE(loopFrame().whole) << "the release";
        app->shownBuild();
        wholeFrame();
    }
    // A ring whose readout is still being worked out: its frames are whole as more of it comes
    // (the sizes, then the verdict once the design has rested), the orbit's frames in between,
    // which take nothing new, are not.
    app->panel.showNotice("", 0);  // the message of a case above, run out
    loopFrame();
    app->panel.getControl("C_X")->setValue(27, 0);
    app->updateObject();
    EXPECT_TRUE(loopFrame().whole) << "the change";
    ofNotifyMousePressed(400, 200, 0);
    loopFrame();
    int between = 0;
    for (int i = 1; i <= 40 && app->readoutPending; ++i) {
        ofNotifyMouseDragged(400 + i, 200, 0);
        const std::uint64_t shownBefore = app->measuredShown;
        const ofKit::FrameArea during = loopFrame();
        if (app->readoutPending && app->measuredShown == shownBefore) {
            EXPECT_FALSE(during.whole) << "drag " << i;
            ++between;
        } else {
            EXPECT_TRUE(during.whole) << "drag " << i << ": more of the readout";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(between, 0);
    ofNotifyMouseReleased(440, 200, 0);
    app->shownBuild();
    loopFrame();

    // A message shown for a while: its first frame is whole, the orbit's after it are not.
    app->panel.showNotice("staying", 30);
    ofNotifyMousePressed(400, 200, 0);
    EXPECT_TRUE(loopFrame().whole);
    ofNotifyMouseDragged(420, 220, 0);
    EXPECT_FALSE(loopFrame().whole);
    ofNotifyMouseReleased(420, 220, 0);
}
