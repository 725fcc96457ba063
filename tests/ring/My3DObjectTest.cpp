// The ring object: its vertex buffers, filled by init from the sweep's arrays, and drawn in a real
// GL context by its draw hook, as the ring views draw them.

#include <gtest/gtest.h>

#include <vector>

#include "kit/ofGL.h"
#include "ring/My3DObject.h"
#include "ring/RingSweep.h"
#include "tests/support/GlTestWindow.h"

namespace {

TEST(RingObject, ConstructsWithoutBuffersOnTheSweepsEmptyArrays) {
    My3DObject ring;
    EXPECT_EQ(ring.stripCount, 3);
    EXPECT_EQ(ring.vertexCount, 258);
    EXPECT_EQ(ring.angleStep, 2.8125);
    for (int s = 0; s < ring.stripCount; ++s) {
        EXPECT_FALSE(ring.vbos[s].getIsAllocated());
        for (int k = 0; k < ring.vertexCount; ++k) {
            EXPECT_EQ(ring.vertices[s][k], ofVec3f(0, 0, 0));
            EXPECT_EQ(ring.normals[s][k], ofVec3f(0, 0, 0));
        }
    }
    // The transform stays the identity: strips are built directly in ring coordinates.
    EXPECT_EQ(ring.getPosition(), ofVec3f(0, 0, 0));
    EXPECT_EQ(ring.getScale(), ofVec3f(1, 1, 1));
}

// ---------------------------------------------------------------------------------------------
// Uploads and drawing, in a real GL context.

class RingBuffers : public GlTestWindow {
protected:
    void SetUp() override {
        GlTestWindow::SetUp();
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    template <typename T>
    static std::vector<T> readBack(unsigned int buffer, int count) {
        std::vector<T> data(count);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, count * sizeof(T), data.data());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return data;
    }
    static GLint parameter(unsigned int buffer, GLenum name) {
        GLint value = -1;
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glGetBufferParameteriv(GL_ARRAY_BUFFER, name, &value);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return value;
    }
    // Every buffer of every strip holds a copy of the strip's arrays, with the dynamic hint.
    static void expectBuffersHoldArrays(const My3DObject& ring) {
        for (int s = 0; s < 3; ++s) {
            SCOPED_TRACE(testing::Message() << "strip " << s);
            const ofVbo& vbo = ring.vbos[s];
            ASSERT_NE(vbo.getVertId(), 0u);
            ASSERT_NE(vbo.getColorId(), 0u);
            ASSERT_NE(vbo.getNormalId(), 0u);
            for (unsigned int id : {vbo.getVertId(), vbo.getColorId(), vbo.getNormalId()})
                EXPECT_EQ(parameter(id, GL_BUFFER_USAGE), GL_DYNAMIC_DRAW);
            EXPECT_EQ(parameter(vbo.getVertId(), GL_BUFFER_SIZE), 258 * 12);
            EXPECT_EQ(parameter(vbo.getColorId(), GL_BUFFER_SIZE), 258 * 16);
            EXPECT_EQ(parameter(vbo.getNormalId(), GL_BUFFER_SIZE), 258 * 12);
            const auto positions = readBack<ofVec3f>(vbo.getVertId(), 258);
            const auto colours = readBack<ofFloatColor>(vbo.getColorId(), 258);
            const auto normals = readBack<ofVec3f>(vbo.getNormalId(), 258);
            for (int k = 0; k < 258; ++k) {
                EXPECT_EQ(positions[k], ring.vertices[s][k]) << k;
                EXPECT_EQ(colours[k], ofFloatColor(1, 1, 1, 1)) << k;
                EXPECT_EQ(normals[k], ring.normals[s][k]) << k;
            }
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // Front view of the ring in millimetres, x right and y up, 100 mm across a 64-pixel square
    // viewport in the window's bottom-left corner.
    static std::vector<unsigned char> drawFrame(My3DObject& ring, bool throughNode = false) {
        glViewport(0, 0, 64, 64);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-50, 50, -50, 50, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        if (throughNode) {
            ring.draw();
        } else {
            ring.customDraw();  // as the ring views draw it
        }
        glFinish();
        return window().readPixels();
    }
    // The pixel at column px and row rowFromTop of that viewport.
    static ofColor at(const std::vector<unsigned char>& frame, int px, int rowFromTop) {
        return pixel(frame, px, window().getHeight() - 64 + rowFromTop);
    }
    static int litPixels(const std::vector<unsigned char>& rgb) {
        int lit = 0;
        for (size_t p = 0; p + 2 < rgb.size(); p += 3) lit += (rgb[p] | rgb[p + 1] | rgb[p + 2]) != 0;
        return lit;
    }
};

TEST_F(RingBuffers, EachStripBufferHoldsItsArraysAfterARebuild) {
    My3DObject ring;
    float x[3] = {0, 0, 10}, y[3] = {0, 10, 0};
    ring.init(0, 30, 0, x, y, 1, 1);
    expectBuffersHoldArrays(ring);
    // And they are the ring's positions: strip 0 starts at (30, 0, 0) and (30, 10, 0).
    const auto positions = readBack<ofVec3f>(ring.vbos[0].getVertId(), 2);
    EXPECT_EQ(positions[0], ofVec3f(30, 0, 0));
    EXPECT_EQ(positions[1], ofVec3f(30, 10, 0));
}

TEST_F(RingBuffers, InitFillsTheArraysAsTheSweepDoesInEveryMode) {
    float x[3] = {4.42135f, 0.13804f, -9.70721f}, y[3] = {-1.46210f, -7.18861f, -1.56803f};
    My3DObject ring;
    RingSweep sweep;
    for (int mode = 0; mode <= 5; ++mode) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        ring.init(mode, 25, 2, x, y, 3, 2);
        sweep.rebuild(mode, 25, 2, x, y, 3, 2);
        for (int s = 0; s < 3; ++s) {
            for (int k = 0; k < 258; ++k) {
                ASSERT_EQ(ring.vertices[s][k], sweep.vertices[s][k]) << s << "/" << k;
                ASSERT_EQ(ring.normals[s][k], sweep.normals[s][k]) << s << "/" << k;
                ASSERT_EQ(ring.colors[s][k], sweep.colors[s][k]) << s << "/" << k;
            }
        }
        expectBuffersHoldArrays(ring);
    }
}

TEST_F(RingBuffers, SecondRebuildReplacesTheBufferContentsInPlace) {
    My3DObject ring;
    float x[3] = {0, 0, 10}, y[3] = {0, 10, 0};
    ring.init(0, 30, 0, x, y, 1, 1);
    const unsigned int firstId = ring.vbos[1].getVertId();
    float otherX[3] = {3, 0, 8}, otherY[3] = {4, 10, -6};
    ring.init(2, 20, 5, otherX, otherY, 3, 1);
    EXPECT_EQ(ring.vbos[1].getVertId(), firstId);
    expectBuffersHoldArrays(ring);
    const auto positions = readBack<ofVec3f>(ring.vbos[0].getVertId(), 2);
    EXPECT_EQ(positions[0], ofVec3f(23, 9, 0));
    EXPECT_EQ(positions[1], ofVec3f(20, 15, 0));
    // An unknown mode keeps the positions but still uploads everything again.
    ring.init(5, 20, 5, x, y, 3, 1);
    expectBuffersHoldArrays(ring);
}

TEST_F(RingBuffers, DrawingBeforeTheFirstRebuildDrawsNothing) {
    My3DObject ring;
    EXPECT_EQ(litPixels(drawFrame(ring)), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The same frame after a rebuild shows the ring's front face: a white band 80 mm wide
    // and 10 mm high, centred on x = 0, from y = 0 up.
    float x[3] = {0, 0, 10}, y[3] = {0, 10, 0};
    ring.init(0, 30, 0, x, y, 1, 1);
    const auto rgb = drawFrame(ring);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const ofColor white(255, 255, 255), black(0, 0, 0);
    EXPECT_EQ(at(rgb, 32, 28), white);  // x = 0, y = 5 mm
    EXPECT_EQ(at(rgb, 16, 28), white);  // x = -24 mm, on the inner cylinder
    EXPECT_EQ(at(rgb, 2, 28), black);   // x = -45 mm, beyond the outer radius
    EXPECT_EQ(at(rgb, 32, 40), black);  // y = -14 mm, below the ring
    // The node's draw goes through the same hook; its transform is the identity.
    EXPECT_EQ(drawFrame(ring, true), rgb);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
