// The orthographic camera and the axis gizmo against a real OpenGL context: the projection and
// viewport that begin leaves in OpenGL, what end restores, and the gizmo's uploaded buffers.

#include <gtest/gtest.h>

#include <vector>

#include "kit/ofGL.h"
#include "kit/ofGraphics.h"
#include "tests/support/GlTestWindow.h"
#include "views/OrthoCamera.h"
#include "views/ofXYZ.h"

namespace {

// Snapshot of the OpenGL state that a camera's begin may change. Both matrices are column-major,
// so elements 12 to 14 hold the translation.
struct GlState {
    GLint viewport[4];
    GLdouble projection[16];
    GLdouble modelview[16];
    GLint matrixMode;

    // Needs a current context. Each matrix is queried by its own name, so reading neither depends
    // on the matrix mode nor changes it.
    static GlState read() {
        GlState s;
        glGetIntegerv(GL_VIEWPORT, s.viewport);
        glGetDoublev(GL_PROJECTION_MATRIX, s.projection);
        glGetDoublev(GL_MODELVIEW_MATRIX, s.modelview);
        glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
        return s;
    }
};

}  // namespace

class OrthoCameraGl : public GlTestWindow {};

TEST_F(OrthoCameraGl, BeginLoadsTheOrthographicVolumeForItsViewport) {
    struct Case {
        const char* what;
        ofRectangle rect;
        float scale;
        int glViewport[4];  // OpenGL counts y from the bottom of the 650-pixel window
        double halfWidth, halfHeight;
    };
    // For the wide case the OpenGL bottom edge is 650 - 50 - 200 = 400, and the aspect 400 / 200 =
    // 2 stretches the half width to 2 * 75 = 150. The near plan view is taller than wide, so its
    // half height is stretched instead: 1.6 * 325 / 256 = 2.03125.
    const Case cases[] = {
        {"near plan view", ofRectangle(0, 0, 256, 325), 1.6f, {0, 325, 256, 325}, 1.6, 2.03125},
        {"far plan view", ofRectangle(0, 325, 256, 325), 32.5f, {0, 0, 256, 325}, 32.5, 41.259766},
        {"ring top view", ofRectangle(768, 0, 256, 325), 75, {768, 325, 256, 325}, 75, 95.21484},
        {"wide", ofRectangle(100, 50, 400, 200), 75, {100, 400, 400, 200}, 150, 75},
        // A zero-sized rectangle stands for the whole window; the aspect is the window's.
        {"whole window", ofRectangle(0, 0, 0, 0), 10, {0, 0, 1024, 650}, 10 * 1024.0 / 650.0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window().beginFrame();
        // Read after beginFrame, so the state that end must bring back includes whatever
        // beginFrame set.
        const GlState before = GlState::read();
        OrthoCamera camera;
        // Must be set before begin, which reads the scale when it builds the projection.
        camera.orthoScale = c.scale;
        camera.begin(c.rect);
        const GlState in = GlState::read();
        for (int i = 0; i < 4; i++) EXPECT_EQ(in.viewport[i], c.glViewport[i]) << "viewport " << i;
        // glOrtho(-hw, hw, -hh, hh, -20 s, 20 s) on the identity.
        const double n = -20.0 * c.scale, f = 20.0 * c.scale;
        // In column-major order. At scale 75 the depth range is -1500 to 1500, so element 10 is -2
        // / 3000 and element 14 is zero.
        const double expected[16] = {
            1 / c.halfWidth,    0, 0, 0, 0, 1 / c.halfHeight, 0, 0, 0, 0, -2 / (f - n), 0, 0, 0,
            -(f + n) / (f - n), 1};
        for (int i = 0; i < 16; i++) {
            // The tolerance is relative because the extents are computed in single precision; the
            // added 1e-3 leaves zero elements a margin of 1e-9.
            EXPECT_NEAR(in.projection[i], expected[i], 1e-6 * (std::fabs(expected[i]) + 1e-3))
                << "element " << i;
        }
        // Transforms issued between begin and end must reach the modelview matrix, not the
        // projection just loaded.
        EXPECT_EQ(in.matrixMode, GL_MODELVIEW);
        // An unmoved camera's view is the identity.
        for (int i = 0; i < 16; i++) EXPECT_DOUBLE_EQ(in.modelview[i], i % 5 == 0 ? 1.0 : 0.0);
        camera.end();
        const GlState after = GlState::read();
        // Compared without tolerance: end has to bring back the earlier values themselves, not
        // close ones.
        for (int i = 0; i < 4; i++) EXPECT_EQ(after.viewport[i], before.viewport[i]);
        for (int i = 0; i < 16; i++) {
            EXPECT_EQ(after.projection[i], before.projection[i]);
            EXPECT_EQ(after.modelview[i], before.modelview[i]);
        }
    }
}

TEST_F(OrthoCameraGl, TiltedTopViewLooksDownTheRingAxis) {
    window().beginFrame();
    OrthoCamera camera;
    camera.orthoScale = 75;
    camera.tilt(-90);
    camera.begin(ofRectangle(768, 0, 256, 325));
    GLdouble mv[16];
    // Read before end, which puts the earlier modelview back.
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    camera.end();
    // +x stays right; +y (up the ring's axis) points at the viewer; -z goes to the top.
    auto eye = [&](double x, double y, double z, int row) {
        return mv[row] * x + mv[4 + row] * y + mv[8 + row] * z;
    };
    EXPECT_NEAR(eye(1, 0, 0, 0), 1, 1e-6);
    EXPECT_NEAR(eye(0, 1, 0, 2), 1, 1e-6);
    EXPECT_NEAR(eye(0, 0, -1, 1), 1, 1e-6);
}

class GizmoGl : public GlTestWindow {};

TEST_F(GizmoGl, InitUploadsThreeColouredSegments) {
    // A width other than the one passed to init, so the check below cannot pass on a leftover
    // value.
    ofSetLineWidth(4);
    ofXYZ axes;
    EXPECT_FALSE(axes.vboX.getIsAllocated());
    EXPECT_EQ(axes.posX, 0);
    EXPECT_EQ(axes.posY, 0);
    axes.init(20, 1);
    EXPECT_EQ(ofGetLineWidth(), 1);  // init sets the current line width

    struct Segment {
        const char* what;
        const ofVbo& vbo;
        float end[3];
        float colour[4];
    };
    const Segment segments[] = {
        {"x", axes.vboX, {20, 0, 0}, {1, 0, 0, 1}},
        {"y", axes.vboY, {0, 20, 0}, {0, 1, 0, 1}},
        {"z", axes.vboZ, {0, 0, 20}, {0, 0, 1, 1}},
    };
    for (const Segment& s : segments) {
        SCOPED_TRACE(s.what);
        // Stops the test here, since the buffer reads below need real buffer ids.
        ASSERT_TRUE(s.vbo.getIsAllocated());
        EXPECT_EQ(s.vbo.getNumVertices(), 2);
        EXPECT_EQ(s.vbo.getNumColors(), 2);
        EXPECT_EQ(s.vbo.getNumNormals(), 0);
        EXPECT_EQ(s.vbo.getVertUsage(), GL_STATIC_DRAW);
        // Filled with -1 so that a read that delivers nothing fails the origin checks, which zeros
        // would pass.
        float vertices[6] = {-1, -1, -1, -1, -1, -1};
        float colours[8] = {};
        glBindBuffer(GL_ARRAY_BUFFER, s.vbo.getVertId());
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof vertices, vertices);
        glBindBuffer(GL_ARRAY_BUFFER, s.vbo.getColorId());
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof colours, colours);
        // Unbound again, because a bound array buffer turns later client-side vertex pointers into
        // offsets.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(vertices[i], 0) << "origin " << i;
            EXPECT_EQ(vertices[3 + i], s.end[i]) << "end " << i;
        }
        // Both ends carry the same colour, so the segment shows no gradient.
        for (int i = 0; i < 8; i++) EXPECT_EQ(colours[i], s.colour[i % 4]) << "colour " << i;
    }
}

TEST_F(GizmoGl, UninitialisedGizmoDrawsNothing) {
    window().beginFrame();
    ofXYZ axes;
    axes.vboX.draw(GL_LINES, 0, 2);
    axes.vboY.draw(GL_LINES, 0, 2);
    axes.vboZ.draw(GL_LINES, 0, 2);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    const std::vector<unsigned char> frame = window().readPixels();
    // Three bytes a pixel, 1024 pixels a row: i = 3075 is pixel 1025, at x = 1, y = 1.
    for (size_t i = 0; i < frame.size(); i += 3) {
        ASSERT_EQ(pixel(frame, int(i / 3 % 1024), int(i / 3 / 1024)), ofGetBackground());
    }
}
