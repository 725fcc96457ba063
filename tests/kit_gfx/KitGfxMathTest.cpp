// Matrices, node axes, camera projection and the orbiting camera's mouse handling, all without
// a graphics context. Expected values are worked by hand from the geometry.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <new>
#include <thread>

#include "kit/ofCamera.h"
#include "kit/ofConstants.h"
#include "kit/ofEasyCam.h"
#include "kit/ofEvents.h"
#include "kit/ofMatrix4x4.h"
#include "kit/ofMouseListener.h"
#include "kit/ofNode.h"

namespace {

void expectVec(const ofVec3f& actual, const ofVec3f& expected, float tol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

void expectIdentity(const ofMatrix4x4& m, float tol) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], (i % 5 == 0) ? 1.0f : 0.0f, tol) << "element " << i;
}

// --- matrices ---------------------------------------------------------------------------

TEST(Matrix, RotationIsRightHanded) {
    struct Case {
        const char* name;
        float degrees;
        ofVec3f axis, point, expected;
    } cases[] = {
        {"z: x to y", 90, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {"x: y to z", 90, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"y: z to x", 90, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {"x -90: y to -z", -90, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {"unnormalised axis", 90, {0, 0, 5}, {1, 0, 0}, {0, 1, 0}},
        {"z 30", 30, {0, 0, 1}, {2, 0, 0}, {float(2 * std::cos(ofPi / 6)), 1, 0}},
        {"about (1,1,1) 120: x to y", 120, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectVec(ofMatrix4x4::rotation(c.degrees, c.axis).transformPoint(c.point), c.expected, 1e-6f);
    }
}

TEST(Matrix, ProductAppliesRightFactorFirst) {
    const ofMatrix4x4 m = ofMatrix4x4::translation(10, 0, 0) * ofMatrix4x4::rotation(90, ofVec3f(0, 0, 1));
    expectVec(m.transformPoint(ofVec3f(1, 0, 0)), ofVec3f(10, 1, 0), 1e-6f);
    // Directions ignore the translation.
    expectVec(m.transformDirection(ofVec3f(1, 0, 0)), ofVec3f(0, 1, 0), 1e-6f);
    // Column-major storage: the translation sits in elements 12 to 14.
    EXPECT_EQ(ofMatrix4x4::translation(1, 2, 3).m[12], 1.0f);
    EXPECT_EQ(ofMatrix4x4::translation(1, 2, 3).m[13], 2.0f);
    EXPECT_EQ(ofMatrix4x4::translation(1, 2, 3).m[14], 3.0f);
}

TEST(Matrix, InverseUndoesTheTransform) {
    struct Case {
        const char* name;
        ofMatrix4x4 m;
    } cases[] = {
        {"translation", ofMatrix4x4::translation(1, -2, 3)},
        {"scaling", ofMatrix4x4::scaling(2, 4, 8)},
        {"rotation", ofMatrix4x4::rotation(37, ofVec3f(1, 2, 3))},
        {"camera-like T R S", ofMatrix4x4::translation(0, 500, 500) *
                                  ofMatrix4x4::rotation(-45, ofVec3f(1, 0, 0)) *
                                  ofMatrix4x4::scaling(1, 1, 1)},
        {"T R S with scale", ofMatrix4x4::translation(5, 6, 7) *
                                 ofMatrix4x4::rotation(120, ofVec3f(0, 1, 1)) *
                                 ofMatrix4x4::scaling(0.5f, 3, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Float rounding of translations of several hundred units leaves a few 1e-5 in the
        // translation column.
        expectIdentity(c.m * c.m.getInverse(), 1e-4f);
        expectIdentity(c.m.getInverse() * c.m, 1e-4f);
        expectVec(c.m.getInverse().transformPoint(c.m.transformPoint(ofVec3f(3, -4, 5))), ofVec3f(3, -4, 5),
                  1e-4f);
    }
    // Known inverses, worked by hand.
    const ofMatrix4x4 t = ofMatrix4x4::translation(1, -2, 3).getInverse();
    expectVec(t.transformPoint(ofVec3f(0, 0, 0)), ofVec3f(-1, 2, -3), 1e-6f);
    const ofMatrix4x4 s = ofMatrix4x4::scaling(2, 4, 8).getInverse();
    expectVec(s.transformPoint(ofVec3f(1, 1, 1)), ofVec3f(0.5f, 0.25f, 0.125f), 1e-7f);
}

TEST(Matrix, InverseOfSingularMatrixIsIdentity) {
    expectIdentity(ofMatrix4x4::scaling(1, 0, 1).getInverse(), 0);
}

// --- nodes ------------------------------------------------------------------------------

TEST(Node, LocalTurnsMoveTheAxes) {
    struct Case {
        const char* name;
        void (*turn)(ofNode&);
        ofVec3f x, y, z;
    } cases[] = {
        // The ring top view: looking down local -z ends up looking down world -y, with +x to the
        // right and world -z toward the top of the viewport (local +y).
        {"tilt -90", [](ofNode& n) { n.tilt(-90); }, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {"pan 90", [](ofNode& n) { n.pan(90); }, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
        {"roll 90", [](ofNode& n) { n.roll(90); }, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        // The second turn is about the node's own (already turned) y axis, world -z: x goes to -y.
        {"tilt -90 then pan 90",
         [](ofNode& n) {
             n.tilt(-90);
             n.pan(90);
         },
         {0, -1, 0},
         {0, 0, -1},
         {1, 0, 0}},
        // About the world y axis instead: x goes to -z.
        {"tilt -90 then world y 90",
         [](ofNode& n) {
             n.tilt(-90);
             n.rotate(90, ofVec3f(0, 1, 0));
         },
         {0, 0, -1},
         {-1, 0, 0},
         {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ofNode n;
        c.turn(n);
        expectVec(n.getXAxis(), c.x, 1e-6f);
        expectVec(n.getYAxis(), c.y, 1e-6f);
        expectVec(n.getZAxis(), c.z, 1e-6f);
        expectVec(n.getLookAtDir(), -c.z, 1e-6f);
    }
}

TEST(Node, TransformIsTranslationTimesOrientationTimesScale) {
    ofNode n;
    n.setPosition(1, 2, 3);
    n.setScale(2);
    n.pan(90);
    // (1,0,0) scaled to (2,0,0), turned about y to (0,0,-2), moved to (1,2,1).
    expectVec(n.getGlobalTransformMatrix().transformPoint(ofVec3f(1, 0, 0)), ofVec3f(1, 2, 1), 1e-6f);
    n.resetTransform();
    expectIdentity(n.getGlobalTransformMatrix(), 0);
}

// --- cameras ----------------------------------------------------------------------------

TEST(Camera, ClipPlanesComeFromTheFirstViewportHeightAndStay) {
    ofCamera cam;
    EXPECT_EQ(cam.getNearClip(), 0.0f);
    EXPECT_EQ(cam.getFarClip(), 0.0f);
    cam.getProjectionMatrix(512, 650);
    // d = 650 / (2 tan 30 degrees) = 562.9165
    EXPECT_NEAR(cam.getNearClip(), 5.629165f, 1e-5f);
    EXPECT_NEAR(cam.getFarClip(), 5629.165f, 1e-2f);
    // A later, differently sized view keeps them.
    cam.getProjectionMatrix(300, 200);
    EXPECT_NEAR(cam.getNearClip(), 5.629165f, 1e-5f);
    EXPECT_NEAR(cam.getFarClip(), 5629.165f, 1e-2f);
}

TEST(Camera, OnlyTheUnsetClipPlaneIsComputed) {
    ofCamera cam;
    cam.setNearClip(1);
    cam.getProjectionMatrix(512, 650);
    EXPECT_EQ(cam.getNearClip(), 1.0f);
    EXPECT_NEAR(cam.getFarClip(), 5629.165f, 1e-2f);
}

TEST(Camera, PerspectiveMatrixIsGluPerspective) {
    ofCamera cam;
    const ofMatrix4x4 p = cam.getProjectionMatrix(512, 650);
    const double n = 5.629165, f = 5629.165, cot30 = std::sqrt(3.0), aspect = 512.0 / 650.0;
    const double expected[16] = {
        cot30 / aspect, 0, 0, 0, 0, cot30, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0, 2 * f * n / (n - f), 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(p.m[i], expected[i], 1e-4 * std::max(1.0, std::fabs(expected[i]))) << i;
}

TEST(Camera, OrthographicMatrixIsGlOrthoFromZeroToSize) {
    ofCamera cam;
    cam.enableOrtho();
    cam.setNearClip(1);
    cam.setFarClip(11);
    const ofMatrix4x4 p = cam.getProjectionMatrix(200, 100);
    // glOrtho(0, 200, 0, 100, 1, 11)
    const float expected[16] = {0.01f, 0, 0, 0, 0, 0.02f, 0, 0, 0, 0, -0.2f, 0, -1, -1, -1.2f, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(p.m[i], expected[i], 1e-6f) << i;
    // The corner (200, 100) at the near plane lands on the top-right corner of the view.
    expectVec(p.transformPoint(ofVec3f(200, 100, -1)), ofVec3f(1, 1, -1), 1e-6f);
}

TEST(Camera, ViewIsTheInverseOfTheCameraTransform) {
    ofCamera front;
    front.setPosition(0, 0, 100);
    expectVec(front.getModelViewMatrix().transformPoint(ofVec3f(0, 0, 0)), ofVec3f(0, 0, -100), 1e-4f);

    // The ring top view's camera: world -y is straight ahead, +x right, world -z up.
    ofCamera top;
    top.tilt(-90);
    const ofMatrix4x4 v = top.getModelViewMatrix();
    expectVec(v.transformPoint(ofVec3f(0, -10, 0)), ofVec3f(0, 0, -10), 1e-5f);
    expectVec(v.transformPoint(ofVec3f(1, 0, 0)), ofVec3f(1, 0, 0), 1e-6f);
    expectVec(v.transformPoint(ofVec3f(0, 0, -5)), ofVec3f(0, 5, 0), 1e-5f);
}

TEST(Camera, ViewportYCountsFromTheWindowBottom) {
    struct Case {
        const char* name;
        ofRectangle rect, expected;
    } cases[] = {
        {"centre column", {256, 0, 512, 650}, {256, 0, 512, 650}},
        {"near plan view (top left)", {0, 0, 256, 325}, {0, 325, 256, 325}},
        {"far plan view (bottom left)", {0, 325, 256, 325}, {0, 0, 256, 325}},
        {"ring top view", {768, 0, 256, 325}, {768, 325, 256, 325}},
        {"ring front view", {768, 325, 256, 325}, {768, 0, 256, 325}},
        {"zero width and height are the window's", {0, 0, 0, 0}, {0, 0, 1024, 650}},
        {"zero height only", {10, 0, 100, 0}, {10, 0, 100, 650}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ofCameraGLViewport(c.rect, 1024, 650), c.expected);
    }
}

// --- the orbiting camera ----------------------------------------------------------------

// The centre column of the 1024 by 650 window: arcball centre (512, 325), radius 256.
const ofRectangle view(256, 0, 512, 650);
const int cx = 512, cy = 325;

class EasyCamMouse : public ::testing::Test {
protected:
    void SetUp() override {
        cam.setDistance(100);
        cam.applyMouseMotion(view);  // the first frame: the camera learns its view
    }
    // A press, drags through the given points and a release, through the kit's event dispatch.
    void drag(int button, std::initializer_list<std::pair<int, int>> points) {
        auto it = points.begin();
        ofNotifyMousePressed(it->first, it->second, button);
        for (++it; it != points.end(); ++it) ofNotifyMouseDragged(it->first, it->second, button);
        ofNotifyMouseReleased((points.end() - 1)->first, (points.end() - 1)->second, button);
    }
    void click(int x, int y) {
        ofNotifyMousePressed(x, y, 0);
        ofNotifyMouseReleased(x, y, 0);
    }
    // Angle of the camera about the y axis, from +z toward -x (the scene turning right).
    double yawDegrees() const {
        const ofVec3f p = cam.getPosition();
        return std::atan2(-p.x, p.z) * 180 / ofPi;
    }
    ofEasyCam cam;
};

TEST(EasyCam, SetDistancePlacesTheCameraOnTheZAxis) {
    ofEasyCam cam;
    cam.setDistance(100);
    EXPECT_EQ(cam.getDistance(), 100.0f);
    expectVec(cam.getPosition(), ofVec3f(0, 0, 100), 0);
    expectVec(cam.getLookAtDir(), ofVec3f(0, 0, -1), 0);
    cam.setDistance(-5);  // ignored
    EXPECT_EQ(cam.getDistance(), 100.0f);
    EXPECT_TRUE(cam.getMouseInputEnabled());
}

TEST(EasyCam, ArcballTurnsAboutTheAxisAcrossTheDrag) {
    struct Case {
        const char* name;
        float x0, y0, x1, y1;
        ofVec3f point, expected;  // a point in front of the ball and where the turn takes it
    } cases[] = {
        // Half the radius to the right: the front point (0,0,1) goes to (0.5, 0, 0.866).
        {"right", cx, cy, cx + 128, cy, {0, 0, 1}, {0.5f, 0, float(std::sqrt(0.75))}},
        {"up", cx, cy, cx, cy - 128, {0, 0, 1}, {0, 0.5f, float(std::sqrt(0.75))}},
        // Beyond the rim the point slides onto it: a quarter turn.
        {"far right, off the ball", cx, cy, cx + 1000, cy, {0, 0, 1}, {1, 0, 0}},
        {"no movement", cx + 20, cy + 30, cx + 20, cy + 30, {0, 0, 1}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectVec(ofArcballRotation(view, c.x0, c.y0, c.x1, c.y1).transformPoint(c.point), c.expected, 1e-5f);
    }
}

TEST_F(EasyCamMouse, LeftDragOrbitsTheCameraAboutTheTarget) {
    drag(0, {{cx, cy}, {cx + 64, cy}, {cx + 128, cy}});
    // Nothing moves until the next frame's begin.
    expectVec(cam.getPosition(), ofVec3f(0, 0, 100), 0);
    cam.applyMouseMotion(view);
    // The scene turned 30 degrees to the right, so the camera went 30 degrees to the left.
    expectVec(cam.getPosition(), ofVec3f(-50, 0, float(100 * std::sqrt(0.75))), 1e-3f);
    expectVec(cam.getLookAtDir(), ofVec3f(0.5f, 0, -float(std::sqrt(0.75))), 1e-5f);
    EXPECT_FLOAT_EQ(cam.getDistance(), 100);

    // Dragging up: the camera goes below the target and looks up at it.
    ofEasyCam up;
    up.setDistance(100);
    up.applyMouseMotion(view);
    drag(0, {{cx, cy}, {cx, cy - 128}});
    up.applyMouseMotion(view);
    expectVec(up.getPosition(), ofVec3f(0, -50, float(100 * std::sqrt(0.75))), 1e-3f);
}

TEST_F(EasyCamMouse, DragSpreadOverFramesTurnsOnceNotTwice) {
    ofNotifyMousePressed(cx, cy, 0);
    ofNotifyMouseDragged(cx + 64, cy, 0);
    cam.applyMouseMotion(view);
    ofNotifyMouseDragged(cx + 128, cy, 0);
    cam.applyMouseMotion(view);
    cam.applyMouseMotion(view);  // a frame without motion changes nothing
    ofNotifyMouseReleased(cx + 128, cy, 0);
    cam.applyMouseMotion(view);
    EXPECT_NEAR(yawDegrees(), 30.0, 1e-3);
}

TEST_F(EasyCamMouse, RightDragChangesTheDistance) {
    // Down by half the view's height: twice as far.
    drag(2, {{cx, cy}, {cx, cy + 325}});
    cam.applyMouseMotion(view);
    EXPECT_NEAR(cam.getDistance(), 200.0f, 1e-3f);
    expectVec(cam.getPosition(), ofVec3f(0, 0, 200), 1e-3f);
    // Up by a quarter of it: 1 / sqrt(2) of that.
    drag(2, {{cx, cy}, {cx + 40, cy - 162}, {cx, cy - 162.5}});
    cam.applyMouseMotion(view);
    EXPECT_NEAR(cam.getDistance(), 200.0f / std::sqrt(2.0f), 0.3f);
    EXPECT_NEAR(yawDegrees(), 0.0, 1e-6);  // a right drag never turns
    // However far up, the camera stays in front of the target.
    drag(2, {{cx, cy}, {cx, cy - 20000}});
    cam.applyMouseMotion(view);
    EXPECT_GT(cam.getDistance(), 0.0f);
}

TEST_F(EasyCamMouse, DoubleClickRestoresStartOrientationAndDistance) {
    drag(0, {{cx, cy}, {cx + 128, cy}});
    drag(2, {{cx, cy}, {cx, cy + 325}});
    cam.applyMouseMotion(view);
    ASSERT_GT(std::fabs(yawDegrees()), 1.0);
    click(600, 300);
    click(602, 301);
    cam.applyMouseMotion(view);
    EXPECT_FLOAT_EQ(cam.getDistance(), 100);
    expectVec(cam.getPosition(), ofVec3f(0, 0, 100), 1e-4f);
    expectVec(cam.getLookAtDir(), ofVec3f(0, 0, -1), 1e-6f);
}

TEST_F(EasyCamMouse, ClicksTooFarApartAreNoDoubleClick) {
    drag(0, {{cx, cy}, {cx + 128, cy}});
    cam.applyMouseMotion(view);
    click(600, 300);
    click(610, 300);  // 10 pixels away
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    click(610, 300);  // same place, too late
    cam.applyMouseMotion(view);
    EXPECT_NEAR(yawDegrees(), 30.0, 1e-3);
}

TEST_F(EasyCamMouse, DisabledInputIgnoresEvents) {
    cam.disableMouseInput();
    drag(0, {{cx, cy}, {cx + 128, cy}});
    drag(2, {{cx, cy}, {cx, cy + 325}});
    click(cx, cy);
    click(cx, cy);
    cam.applyMouseMotion(view);
    expectVec(cam.getPosition(), ofVec3f(0, 0, 100), 0);
}

// The gate is asked on every drag, not once per gesture: a drag that began with it closed
// turns the camera from the first drag that finds it open.
TEST_F(EasyCamMouse, DragThatBeganDisabledTurnsOnceInputOpens) {
    cam.disableMouseInput();
    ofNotifyMousePressed(cx, cy, 0);
    ofNotifyMouseDragged(cx + 10, cy, 0);  // ignored
    cam.enableMouseInput();
    ofNotifyMouseDragged(cx + 128, cy, 0);  // turns from cx + 10
    ofNotifyMouseReleased(cx + 128, cy, 0);
    cam.applyMouseMotion(view);
    EXPECT_NEAR(yawDegrees(), (std::asin(0.5) - std::asin(10.0 / 256)) * 180 / ofPi, 1e-3);
}

// The application opens the gate on drags only, so a press arrives with the gate as the last
// drag left it: a press in the view after a drag that ended outside it must still orbit.
TEST_F(EasyCamMouse, PressWithGateLeftClosedTurnsWhenItsFirstDragOpensIt) {
    cam.disableMouseInput();
    ofNotifyMousePressed(cx, cy, 0);
    cam.enableMouseInput();  // the application's gate, on the first drag
    ofNotifyMouseDragged(cx + 128, cy, 0);
    ofNotifyMouseReleased(cx + 128, cy, 0);
    cam.applyMouseMotion(view);
    EXPECT_NEAR(yawDegrees(), 30.0, 1e-3);
}

// A press in the left column, outside the view, then a drag into the centre with the gate
// closed over the left column and open in the centre, as the application sets it: the drags in
// the centre turn the camera. The first open drag counts from the last closed one at x 200,
// off the arcball and so on its rim (90 degrees to the centre), then 30 degrees to cx + 128.
TEST_F(EasyCamMouse, PressOutsideTheViewTurnsForTheDragsInsideTheGate) {
    ofNotifyMousePressed(100, cy, 0);
    cam.disableMouseInput();
    ofNotifyMouseDragged(150, cy, 0);
    ofNotifyMouseDragged(200, cy, 0);
    cam.enableMouseInput();
    ofNotifyMouseDragged(cx, cy, 0);
    ofNotifyMouseDragged(cx + 128, cy, 0);
    ofNotifyMouseReleased(cx + 128, cy, 0);
    cam.applyMouseMotion(view);
    EXPECT_NEAR(yawDegrees(), 120.0, 1e-3);
}

TEST_F(EasyCamMouse, DragStartedOnThePanelNeverTurns) {
    // The panel overlaps the view; the application closes the gate on every drag of a press
    // that hit it, wherever the pointer goes, until the release.
    ofNotifyMousePressed(600, 100, 0);
    for (int x = 600; x > 300; x -= 20) {
        cam.disableMouseInput();
        ofNotifyMouseDragged(x, 100 + (600 - x) / 3, 0);
        cam.applyMouseMotion(view);
    }
    ofNotifyMouseReleased(300, 200, 0);
    cam.applyMouseMotion(view);
    expectVec(cam.getPosition(), ofVec3f(0, 0, 100), 0);
}

TEST_F(EasyCamMouse, GateClosingMidDragPausesWithoutAJump) {
    ofNotifyMousePressed(cx, cy, 0);
    ofNotifyMouseDragged(cx + 64, cy, 0);  // turns asin(64/256)
    cam.disableMouseInput();
    ofNotifyMouseDragged(cx + 200, cy, 0);  // ignored
    cam.enableMouseInput();
    ofNotifyMouseDragged(cx + 256, cy, 0);  // turns from 200 to the rim: 90 - asin(200/256)
    ofNotifyMouseReleased(cx + 256, cy, 0);
    cam.applyMouseMotion(view);
    const double expected = (std::asin(64.0 / 256) + ofPi / 2 - std::asin(200.0 / 256)) * 180 / ofPi;
    EXPECT_NEAR(yawDegrees(), expected, 1e-3);
}

// A destroyed camera is no longer among the listeners. A listener that counts events is built
// in the camera's storage, its listener part where the camera's was: a registration the
// camera left behind would now reach it.
TEST(EasyCam, StopsListeningWhenDestroyed) {
    struct Counter : ofMouseListener {
        int events = 0;
        void onMousePressed(int, int, int) override { ++events; }
        void onMouseDragged(int, int, int) override { ++events; }
        void onMouseReleased(int, int, int) override { ++events; }
    };
    alignas(std::max_align_t) unsigned char storage[sizeof(ofEasyCam) + sizeof(Counter) + alignof(Counter)];
    auto* cam = new (storage) ofEasyCam;
    cam->setDistance(100);
    const std::size_t listenerOffset = static_cast<std::size_t>(
        reinterpret_cast<unsigned char*>(static_cast<ofMouseListener*>(cam)) - storage);
    ASSERT_EQ(listenerOffset % alignof(Counter), 0u);
    cam->~ofEasyCam();
    auto* counter = new (storage + listenerOffset) Counter;
    ofNotifyMousePressed(10, 10, 0);
    ofNotifyMouseDragged(20, 10, 0);
    ofNotifyMouseReleased(20, 10, 0);
    const int events = counter->events;
    ofRemoveMouseListener(counter);  // in case it was left registered, before the storage goes
    counter->~Counter();
    EXPECT_EQ(events, 0);
}

}  // namespace
