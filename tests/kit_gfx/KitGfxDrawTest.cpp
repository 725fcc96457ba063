// The kit's drawing in a real window (Mesa under Xvfb): vertex buffers, primitives on exact
// pixels, bitmap text cells, style push and pop, how primitives and buffers are lit, the
// light and the camera's begin and end. Frames are read back and checked at the pixels that
// matter.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "kit/ofAppGlutWindow.h"
#include "kit/ofAppRunner.h"
#include "kit/ofBitmapFont.h"
#include "kit/ofCamera.h"
#include "kit/ofConstants.h"
#include "kit/ofGL.h"
#include "kit/ofGraphics.h"
#include "kit/ofLight.h"
#include "kit/ofMesh.h"
#include "kit/ofVbo.h"
#include "tests/support/GlTestWindow.h"

namespace {

const ofColor black(0, 0, 0);
const ofColor white(255, 255, 255);

std::string rgb(const ofColor& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// Every test starts from the same GL state: a cleared frame in the screen projection, lighting
// and all lights off, the default style.
class KitDrawing : public GlTestWindow {
protected:
    void SetUp() override {
        GlTestWindow::SetUp();
        if (IsSkipped()) return;
        glDisable(GL_LIGHTING);
        glDisable(GL_COLOR_MATERIAL);
        for (int i = 0; i < 8; ++i) glDisable(GLenum(GL_LIGHT0 + i));
        glDisable(GL_DEPTH_TEST);
        ofBackground(0, 0, 0);
        ofSetColor(255, 255, 255);
        ofFill();
        ofSetLineWidth(1);
        ofDisableAlphaBlending();
        window().beginFrame();
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    void TearDown() override {
        if (!IsSkipped()) {
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        }
    }

    std::vector<unsigned char> frame() const { return window().readPixels(); }
    static bool lit(const std::vector<unsigned char>& f, int x, int y) { return pixel(f, x, y) != black; }

    enum Expect { dark, bright, either };
    // Compares the lit pixels of a region with what `expected` says of each; reports the first
    // few mismatches. `either` is for the end pixels of a line, which OpenGL's rasterisation
    // rule may leave out.
    static void expectLit(const std::vector<unsigned char>& f, int x0, int y0, int x1, int y1,
                          const std::function<Expect(int, int)>& expected) {
        int mismatches = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Expect e = expected(x, y);
                if (e != either && lit(f, x, y) != (e == bright) && ++mismatches <= 8) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is "
                                  << (lit(f, x, y) ? "lit" : "dark");
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
    static void expectLitExactly(const std::vector<unsigned char>& f, int x0, int y0, int x1, int y1,
                                 const std::function<bool(int, int)>& expected) {
        expectLit(f, x0, y0, x1, y1, [&](int x, int y) { return expected(x, y) ? bright : dark; });
    }
};

// --- vertex buffers ---------------------------------------------------------------------

template <typename T>
std::vector<T> readBack(unsigned int id, int count) {
    std::vector<T> out(static_cast<size_t>(count));
    glBindBuffer(GL_ARRAY_BUFFER, id);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(sizeof(T)) * count, out.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return out;
}

GLint bufferParameter(unsigned int id, GLenum what) {
    GLint v = 0;
    glBindBuffer(GL_ARRAY_BUFFER, id);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, what, &v);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return v;
}

TEST_F(KitDrawing, VboDrawBeforeUploadDrawsNothing) {
    ofVbo vbo;
    vbo.draw(GL_TRIANGLE_STRIP, 0, 258);
    EXPECT_FALSE(vbo.getIsAllocated());
    EXPECT_EQ(vbo.getVertId(), 0u);
    const auto f = frame();
    for (int y = 0; y < 650; y += 5) {
        for (int x = 0; x < 1024; x += 5) ASSERT_FALSE(lit(f, x, y));
    }
}

TEST_F(KitDrawing, VboUploadsReplaceWholeBuffersAndReadBack) {
    const ofVec3f v[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    const ofFloatColor c[3] = {{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 0.25f}};
    const ofVec3f n[3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    ofVbo vbo;
    vbo.setVertexData(v, 3, GL_DYNAMIC_DRAW);
    vbo.setColorData(c, 3, GL_DYNAMIC_DRAW);
    vbo.setNormalData(n, 3, GL_DYNAMIC_DRAW);
    ASSERT_TRUE(vbo.getIsAllocated());
    ASSERT_NE(vbo.getColorId(), 0u);
    ASSERT_NE(vbo.getNormalId(), 0u);
    EXPECT_EQ(bufferParameter(vbo.getVertId(), GL_BUFFER_SIZE), 36);
    EXPECT_EQ(bufferParameter(vbo.getColorId(), GL_BUFFER_SIZE), 48);
    EXPECT_EQ(bufferParameter(vbo.getNormalId(), GL_BUFFER_SIZE), 36);
    EXPECT_EQ(bufferParameter(vbo.getVertId(), GL_BUFFER_USAGE), GL_DYNAMIC_DRAW);
    EXPECT_EQ(std::memcmp(readBack<ofVec3f>(vbo.getVertId(), 3).data(), v, sizeof v), 0);
    EXPECT_EQ(std::memcmp(readBack<ofFloatColor>(vbo.getColorId(), 3).data(), c, sizeof c), 0);
    EXPECT_EQ(std::memcmp(readBack<ofVec3f>(vbo.getNormalId(), 3).data(), n, sizeof n), 0);

    // The next upload keeps the buffer name and replaces all of it; a null pointer is ignored.
    const unsigned int id = vbo.getVertId();
    const ofVec3f w[2] = {{-1, -2, -3}, {-4, -5, -6}};
    vbo.setVertexData(w, 2, GL_STATIC_DRAW);
    vbo.setVertexData(nullptr, 7, GL_DYNAMIC_DRAW);
    EXPECT_EQ(vbo.getVertId(), id);
    EXPECT_EQ(vbo.getNumVertices(), 2);
    EXPECT_EQ(bufferParameter(id, GL_BUFFER_SIZE), 24);
    EXPECT_EQ(bufferParameter(id, GL_BUFFER_USAGE), GL_STATIC_DRAW);
    EXPECT_EQ(std::memcmp(readBack<ofVec3f>(id, 2).data(), w, sizeof w), 0);

    vbo.clear();
    EXPECT_EQ(vbo.getVertId(), 0u);
    EXPECT_EQ(vbo.getColorId(), 0u);
    EXPECT_FALSE(glIsBuffer(id));
}

TEST_F(KitDrawing, VboSetMeshUploadsOnlyWhatTheMeshHas) {
    ofMesh mesh;
    mesh.addVertex(ofVec3f(0, 0, 0));
    mesh.addVertex(ofVec3f(20, 0, 0));
    mesh.addColor(ofFloatColor(1, 0, 0, 1));
    mesh.addColor(ofFloatColor(1, 0, 0, 1));
    ofVbo vbo;
    vbo.setMesh(mesh, GL_STATIC_DRAW);
    EXPECT_EQ(vbo.getNumVertices(), 2);
    EXPECT_EQ(vbo.getNumColors(), 2);
    EXPECT_EQ(vbo.getNormalId(), 0u);
    EXPECT_EQ(vbo.getVertUsage(), GL_STATIC_DRAW);
    const auto back = readBack<ofVec3f>(vbo.getVertId(), 2);
    EXPECT_EQ(back[1], ofVec3f(20, 0, 0));
}

TEST_F(KitDrawing, VboDrawShowsColoursAndLeavesStateAsFound) {
    // A filled square of two triangles in window pixels, one colour per vertex.
    const ofVec3f v[4] = {{100, 100, 0}, {200, 100, 0}, {100, 200, 0}, {200, 200, 0}};
    ofFloatColor c[4];
    for (auto& k : c) k.set(0.2f, 0.6f, 1.0f, 1.0f);
    ofVbo vbo;
    vbo.setVertexData(v, 4, GL_STATIC_DRAW);
    vbo.setColorData(c, 4, GL_STATIC_DRAW);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
    vbo.draw(GL_TRIANGLE_STRIP, 0, 4);

    const auto f = frame();
    EXPECT_EQ(pixel(f, 150, 150), ofColor(51, 153, 255));
    EXPECT_EQ(pixel(f, 100, 100), ofColor(51, 153, 255));
    EXPECT_FALSE(lit(f, 200, 150));
    EXPECT_FALSE(lit(f, 150, 99));

    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    GLint bound = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.25f);
    EXPECT_FLOAT_EQ(colour[2], 0.75f);
}

TEST_F(KitDrawing, VboWithNormalsIsLitThroughThem) {
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);  // OpenGL's default: white, shining along the eye's -z
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    const ofVec3f quad[4] = {{300, 100, 0}, {400, 100, 0}, {300, 200, 0}, {400, 200, 0}};
    ofFloatColor c[4];
    for (auto& k : c) k.set(1.0f, 0.5f, 0.0f, 1.0f);
    // Normals facing away from the light: only the global ambient (0.2) lights them.
    const ofVec3f away[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    ofVbo shaded;
    shaded.setVertexData(quad, 4, GL_STATIC_DRAW);
    shaded.setColorData(c, 4, GL_STATIC_DRAW);
    shaded.setNormalData(away, 4, GL_STATIC_DRAW);
    shaded.draw(GL_TRIANGLE_STRIP, 0, 4);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));

    const ofColor s = pixel(frame(), 350, 150);
    EXPECT_NEAR(s.r, 51, 2);
    EXPECT_NEAR(s.g, 26, 2);
    EXPECT_EQ(s.b, 0);
}

// --- flat primitives --------------------------------------------------------------------

TEST_F(KitDrawing, RectOutlineLightsTheColumnsAndRowsItsCornersName) {
    struct Case {
        float lineWidth;
        int before, after;  // pixels the edge covers before and after its own column or row
    } cases[] = {{1, 0, 0}, {2, 1, 0}, {3, 1, 1}};
    const int x = 256, y = 100, w = 100, h = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line width " << c.lineWidth);
        window().beginFrame();
        ofNoFill();
        ofSetLineWidth(c.lineWidth);
        ofRect(float(x), float(y), float(w), float(h));
        const auto f = frame();
        // Wider edges spread left and up first, as a line centred on the pixel boundary does.
        auto nearColumn = [&](int px, int col) { return px >= col - c.before && px <= col + c.after; };
        auto nearRow = [&](int py, int row) { return py >= row - c.before && py <= row + c.after; };
        expectLitExactly(f, x - 5, y - 5, x + w + 5, y + h + 5, [&](int px, int py) {
            const bool inRows = py >= y - c.before && py <= y + h + c.after;
            const bool inCols = px >= x - c.before && px <= x + w + c.after;
            return (inRows && (nearColumn(px, x) || nearColumn(px, x + w))) ||
                   (inCols && (nearRow(py, y) || nearRow(py, y + h)));
        });
    }
}

TEST_F(KitDrawing, NeighbouringFramesShareTheirEdgeColumn) {
    // The overlay's frames in a 1024 by 650 window, line width 2.
    ofNoFill();
    ofSetLineWidth(2);
    ofSetColor(100, 100, 100);
    const ofRectangle frames[] = {
        {0, 0, 256, 325}, {0, 325, 256, 325}, {768, 0, 256, 325}, {768, 325, 256, 325}, {256, 0, 512, 650}};
    for (const ofRectangle& r : frames) ofRect(r);
    const auto f = frame();
    for (int y = 0; y < 650; ++y) {
        EXPECT_EQ(pixel(f, 256, y), ofColor(100, 100, 100)) << "column 256, row " << y;
        EXPECT_EQ(pixel(f, 768, y), ofColor(100, 100, 100)) << "column 768, row " << y;
    }
    for (int x = 0; x < 1024; ++x) {
        EXPECT_TRUE(lit(f, x, 0)) << "row 0, column " << x;
        if (x < 256 || x > 768) {
            EXPECT_TRUE(lit(f, x, 325)) << "row 325, column " << x;
        }
    }
    EXPECT_FALSE(lit(f, 128, 200));
    EXPECT_FALSE(lit(f, 512, 325));
}

TEST_F(KitDrawing, FilledRectCoversExactlyItsPixels) {
    ofSetColor(0, 200, 0);
    ofRect(10, 20, 30, 40);
    const auto f = frame();
    expectLitExactly(f, 0, 10, 50, 70, [](int x, int y) { return x >= 10 && x < 40 && y >= 20 && y < 60; });
    EXPECT_EQ(pixel(f, 25, 40), ofColor(0, 200, 0));
}

TEST_F(KitDrawing, CirclesFilledAndOutlined) {
    // A 20-gon of radius 50 reaches 50 along its vertices and 49.38 between them.
    ofCircle(200, 200, 50);
    ofNoFill();
    ofCircle(400, 200, 0, 50);
    const auto f = frame();
    EXPECT_TRUE(lit(f, 200, 200));
    EXPECT_TRUE(lit(f, 248, 200));
    EXPECT_TRUE(lit(f, 200, 152));
    EXPECT_FALSE(lit(f, 252, 200));
    EXPECT_FALSE(lit(f, 236, 236));  // beyond the rim on the diagonal (50.9 from the centre)
    EXPECT_FALSE(lit(f, 400, 200));  // the outline's centre stays dark
    EXPECT_TRUE(lit(f, 450, 200));   // its vertex at angle 0
    EXPECT_TRUE(lit(f, 350, 200));   // and at 180 degrees
}

TEST_F(KitDrawing, TrianglesFilledAndOutlined) {
    ofTriangle(100, 100, 200, 100, 100, 200);
    ofNoFill();
    ofTriangle(300, 100, 400, 100, 300, 200);
    const auto f = frame();
    EXPECT_TRUE(lit(f, 101, 101));
    EXPECT_TRUE(lit(f, 140, 140));
    EXPECT_FALSE(lit(f, 160, 160));  // past the long side x + y = 300
    EXPECT_FALSE(lit(f, 340, 140));  // inside the outline
    EXPECT_TRUE(lit(f, 300, 150));
    EXPECT_TRUE(lit(f, 350, 100));
}

TEST_F(KitDrawing, BoxIsTwelveEdgesOrSixFaces) {
    // Looking straight at the box through an orthographic camera, front and back faces coincide:
    // the square from x 450 to 550 and y 250 to 350 (OpenGL's y up), rows 300 to 400 from the top.
    ofCamera cam;
    cam.enableOrtho();
    cam.setNearClip(1);
    cam.setFarClip(1000);
    cam.setPosition(0, 0, 500);
    cam.begin(ofRectangle(0, 0, 1024, 650));
    ofNoFill();
    ofBox(500, 300, 0, 100);
    cam.end();
    auto f = frame();
    expectLit(f, 440, 290, 560, 410, [](int x, int y) {
        const bool cols = x >= 450 && x <= 550, rows = y >= 300 && y <= 400;
        if ((x == 450 || x == 550) && (y == 300 || y == 400)) return either;  // where edges end
        return (rows && (x == 450 || x == 550)) || (cols && (y == 300 || y == 400)) ? bright : dark;
    });

    window().beginFrame();
    cam.begin(ofRectangle(0, 0, 1024, 650));
    ofFill();
    ofBox(500, 300, 0, 100);
    cam.end();
    f = frame();
    expectLitExactly(f, 440, 290, 560, 410,
                     [](int x, int y) { return x >= 450 && x < 550 && y >= 300 && y < 400; });
}

TEST_F(KitDrawing, LinesLightThePixelsTheyName) {
    ofLine(10, 50, 60, 50);
    ofLine(80, 10, 80, 60);
    const auto f = frame();
    expectLit(f, 0, 0, 100, 70, [](int x, int y) {
        if ((y == 50 && (x == 10 || x == 60)) || (x == 80 && (y == 10 || y == 60))) return either;
        return (y == 50 && x > 10 && x < 60) || (x == 80 && y > 10 && y < 60) ? bright : dark;
    });
}

// --- bitmap text ------------------------------------------------------------------------

// Ink of text drawn with its anchor at (x, y) must fall inside the cells: 8 wide from x, from
// 11 above to 3 below the line's anchor, the n-th line's anchor 13.6 n lower (to the pixel).
TEST_F(KitDrawing, BitmapTextInkStaysInsideItsCells) {
    std::string text;
    std::vector<std::string> lines;
    for (int c = 33; c < 127; c += 24) {
        std::string line;
        for (int k = c; k < c + 24 && k < 127; ++k) line += char(k);
        lines.push_back(line);
        text += line + "\n";
    }
    const float x = 261, y = 15;
    ofSetColor(100, 100, 100);
    ofDrawBitmapString(text, x, y);
    const auto f = frame();
    std::vector<int> inkPerCell;
    int outside = 0;
    for (int py = 0; py < 120; ++py) {
        for (int px = 240; px < 480; ++px) {
            if (!lit(f, px, py)) continue;
            EXPECT_EQ(pixel(f, px, py), ofColor(100, 100, 100));
            bool inCell = false;
            for (size_t n = 0; n < lines.size(); ++n) {
                const int anchor = int(std::lround(y + 13.6 * n));
                if (py >= anchor - 11 && py < anchor + 3 && px >= x && px < x + 8 * lines[n].size())
                    inCell = true;
            }
            if (!inCell && ++outside <= 5)
                ADD_FAILURE() << "ink outside the cells at (" << px << ", " << py << ")";
        }
    }
    EXPECT_EQ(outside, 0);
    // Every glyph left some ink in its own cell.
    for (size_t n = 0; n < lines.size(); ++n) {
        const int anchor = int(std::lround(y + 13.6 * n));
        for (size_t k = 0; k < lines[n].size(); ++k) {
            bool ink = false;
            for (int py = anchor - 11; py < anchor + 3; ++py) {
                for (int px = int(x) + 8 * int(k); px < int(x) + 8 * int(k) + 8; ++px)
                    ink = ink || lit(f, px, py);
            }
            EXPECT_TRUE(ink) << "no ink for '" << lines[n][k] << "'";
        }
    }
}

// Within the cell, letters stand on the anchor's line (its pixel row is the one just above y)
// and descenders reach below it.
TEST_F(KitDrawing, BitmapTextStandsOnTheAnchorLine) {
    auto lowestInk = [&](const std::string& text) {
        window().beginFrame();
        ofDrawBitmapString(text, 100, 100);
        const auto f = frame();
        int lowest = -1;
        for (int py = 80; py < 110; ++py) {
            for (int px = 100; px < 100 + 8 * int(text.size()); ++px) {
                if (lit(f, px, py)) lowest = py;
            }
        }
        return lowest;
    };
    EXPECT_EQ(lowestInk("HEM"), 99);
    EXPECT_GT(lowestInk("gpq"), 99);
}

TEST_F(KitDrawing, BitmapTextSkipsControlCharacters) {
    ofDrawBitmapString("\x01\x02\t\r", 100, 100);
    auto f = frame();
    for (int py = 80; py < 110; ++py) {
        for (int px = 90; px < 140; ++px) ASSERT_FALSE(lit(f, px, py));
    }
    // They take no cell either: "A\tB" puts B in the second cell.
    window().beginFrame();
    ofDrawBitmapString("A\tB", 100, 100);
    f = frame();
    bool thirdCellInk = false;
    for (int py = 89; py < 103; ++py) {
        for (int px = 116; px < 124; ++px) thirdCellInk = thirdCellInk || lit(f, px, py);
    }
    EXPECT_FALSE(thirdCellInk);
    EXPECT_FLOAT_EQ(ofBitmapStringWidth("A\tB"), 16);
    EXPECT_FLOAT_EQ(ofBitmapStringWidth("Ring:top\nab"), 64);
    EXPECT_FLOAT_EQ(ofBitmapStringHeight("Ring:top\nab"), 26);
}

TEST_F(KitDrawing, BitmapTextWithAnchorOutsideTheWindowStillDraws) {
    // Anchored left of the window: the second H lies in columns 4 to 11.
    ofDrawBitmapString("HH", -4, 100);
    // Anchored below the bottom edge: the cell's top rows, 641 to 649, are on screen.
    ofDrawBitmapString("H", 500, 652);
    const auto f = frame();
    bool left = false, bottom = false;
    for (int py = 89; py < 103; ++py) {
        for (int px = 4; px < 12; ++px) left = left || lit(f, px, py);
    }
    for (int py = 641; py < 650; ++py) {
        for (int px = 500; px < 508; ++px) bottom = bottom || lit(f, px, py);
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(bottom);
}

// Text comes from a texture of the font's glyphs; it must set exactly the pixels, to the bit,
// that glBitmap sets for the same characters at the same raster positions (the way the kit drew
// text before), whatever the colour, blending, scissor or position.
TEST_F(KitDrawing, BitmapTextSetsThePixelsGlBitmapSets) {
    // Else both halves below would be glBitmap's.
    ASSERT_TRUE(ofBitmapFont::shared().usable()) << "the font texture could not be made";
    std::string ascii, latin1;
    for (int c = 32; c < 127; ++c) ascii += char(c), ascii += (c % 32 == 31) ? "\n" : "";
    for (int c = 127; c < 256; ++c) latin1 += char(c), latin1 += (c % 32 == 31) ? "\n" : "";
    struct Case {
        const char* what;
        std::string text;
        int x, y;
        int r, g, b, a;
        bool blend, scissor;
    } cases[] = {
        {"a label", "Planet:near", 5, 15, 100, 100, 100, 255, false, false},
        {"printable ASCII, blended", ascii, 261, 40, 255, 255, 255, 255, true, false},
        {"Latin-1, translucent", latin1, 300, 300, 220, 40, 40, 128, true, false},
        {"running off the left and bottom edges", "HHgg\nHH", -5, 645, 12, 200, 90, 255, false, false},
        {"clipped by a scissor box", "scissored text", 600, 200, 255, 255, 0, 255, false, true},
        {"fully transparent, blended", "ghost", 100, 500, 255, 255, 255, 0, true, false},
    };
    const int height = window().getHeight();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto setUpState = [&] {
            window().beginFrame();
            glClearColor(40 / 255.0f, 80 / 255.0f, 120 / 255.0f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            ofSetColor(c.r, c.g, c.b, c.a);
            if (c.blend) ofEnableAlphaBlending();
            if (c.scissor) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(610, height - 205, 40, 6);
            }
        };
        auto tearDownState = [&] {
            glDisable(GL_SCISSOR_TEST);
            ofDisableAlphaBlending();
        };
        setUpState();
        ofDrawBitmapString(c.text, float(c.x), float(c.y));
        const auto drawn = frame();
        tearDownState();

        // The reference: glBitmap, a line's first glyph at the anchor rounded to a whole pixel
        // and each line 13.6 pixels below the one before.
        setUpState();  // the current colour is the kit's, which glWindowPos takes over
        double lineY = height - c.y;
        bool lineStart = true;
        for (unsigned char ch : c.text) {
            if (ch == '\n') {
                lineY -= 13.6;
                lineStart = true;
                continue;
            }
            if (ch < 32) continue;
            if (lineStart) {
                glWindowPos2i(c.x, GLint(std::floor(lineY + 0.5)));
                lineStart = false;
            }
            ofAppGlutWindow::drawBitmapCharacter(ch);
        }
        const auto reference = frame();
        tearDownState();

        ASSERT_EQ(drawn.size(), reference.size());
        int differing = 0;
        for (size_t i = 0; i < drawn.size(); i += 3) {
            if (std::memcmp(&drawn[i], &reference[i], 3) != 0 && ++differing <= 5) {
                const int p = int(i / 3);
                ADD_FAILURE() << "pixel (" << p % window().getWidth() << ", " << p / window().getWidth()
                              << ") is "
                              << rgb(pixel(drawn, p % window().getWidth(), p / window().getWidth()))
                              << ", glBitmap gives "
                              << rgb(pixel(reference, p % window().getWidth(), p / window().getWidth()));
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

// --- style and lighting -----------------------------------------------------------------

TEST_F(KitDrawing, PopStyleRestoresAndReappliesTheStyle) {
    ofSetColor(10, 20, 30, 40);
    ofNoFill();
    ofSetLineWidth(3);
    ofEnableAlphaBlending();
    ofPushStyle();
    ofSetColor(200, 200, 200);
    ofFill();
    ofSetLineWidth(1);
    ofDisableAlphaBlending();
    ofPushStyle();
    ofSetColor(1, 2, 3);
    ofPopStyle();
    EXPECT_EQ(ofGetColor(), ofColor(200, 200, 200, 255));
    ofPopStyle();

    EXPECT_EQ(ofGetColor(), ofColor(10, 20, 30, 40));
    EXPECT_FALSE(ofGetFill());
    EXPECT_EQ(ofGetLineWidth(), 3.0f);
    GLfloat colour[4], width = 0;
    glGetFloatv(GL_CURRENT_COLOR, colour);
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_NEAR(colour[0], 10 / 255.0f, 1e-6f);
    EXPECT_NEAR(colour[3], 40 / 255.0f, 1e-6f);
    EXPECT_EQ(width, 3.0f);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    ofDisableAlphaBlending();
}

// Light 0 with every parameter given: directional along the eye's +z (placed under the
// frame's identity modelview), diffuse white, no ambient or specular of its own, under a global
// ambient of 0.2, with colour material for ambient and diffuse.
void lightAlongTheLineOfSight() {
    const GLfloat globalAmbient[4] = {0.2f, 0.2f, 0.2f, 1}, none[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
    const GLfloat alongSight[4] = {0, 0, 1, 0};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, globalAmbient);
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    glLightfv(GL_LIGHT0, GL_POSITION, alongSight);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
}

// Primitives and buffers without normals were drawn unlit, whatever lighting the scene had on.
// Now a surface is lit through its plane's normal (0, 0, 1), a line, an outline, text and a
// line buffer through the normal facing the eye. The light, every parameter given: light 0
// directional along the eye's +z, diffuse white, no ambient or specular of its own, under a
// global ambient of 0.2, with colour material for ambient and diffuse. By OpenGL's formula the
// colour (200, 100, 50) shows (0.2 + max(k, 0)) times itself, k the cosine between the eye's
// normal and the light: facing the eye, 1.2 times, (240, 120, 60); turned 60 degrees about x,
// a surface gets 0.2 + 0.5, (140, 70, 35), and a line keeps 1.2 times.
TEST_F(KitDrawing, PrimitivesAndBuffersWithoutNormalsWereDrawnUnlit) {
    lightAlongTheLineOfSight();

    const ofVec3f quad[4] = {{-20, -20, 0}, {20, -20, 0}, {-20, 20, 0}, {20, 20, 0}};
    const ofVec3f segment[2] = {{-30, 0, 0}, {30, 0, 0}};
    ofFloatColor colours[4];
    for (auto& k : colours) k.set(200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 1);
    ofVbo strip, lines;
    strip.setVertexData(quad, 4, GL_STATIC_DRAW);
    strip.setColorData(colours, 4, GL_STATIC_DRAW);
    lines.setVertexData(segment, 2, GL_STATIC_DRAW);
    lines.setColorData(colours, 2, GL_STATIC_DRAW);

    struct Shape {
        const char* name;
        bool line;
        std::function<void()> draw;
        int dx, dy;  // where to look, from the shape's origin; lines are checked a pixel either way
    };
    const Shape shapes[] = {
        {"filled rectangle", false, [] { ofRect(-20, -20, 40, 40); }, 0, 0},
        {"filled circle", false, [] { ofCircle(0, 0, 20); }, 0, 0},
        {"filled triangle", false, [] { ofTriangle(-20, -20, 20, -20, 0, 20); }, 0, 0},
        {"triangle strip buffer", false, [&] { strip.draw(GL_TRIANGLE_STRIP, 0, 4); }, 0, 0},
        {"line", true, [] { ofLine(-30, 0, 30, 0); }, 0, 0},
        {"outline rectangle", true,
         [] {
             ofNoFill();
             ofRect(-20, -20, 40, 40);
             ofFill();
         },
         -20, 0},
        {"line buffer", true, [&] { lines.draw(GL_LINES, 0, 2); }, 0, 0},
    };
    const struct {
        const char* name;
        float degrees;
        ofColor surface, line;
    } turns[] = {{"facing the eye", 0, {240, 120, 60}, {240, 120, 60}},
                 {"turned 60 degrees", 60, {140, 70, 35}, {240, 120, 60}}};
    for (const auto& t : turns) {
        SCOPED_TRACE(t.name);
        window().beginFrame();
        ofSetColor(200, 100, 50);
        for (size_t i = 0; i < std::size(shapes); ++i) {
            glPushMatrix();
            glTranslatef(80.0f + 110.0f * float(i), 300, 0);
            glRotatef(t.degrees, 1, 0, 0);
            shapes[i].draw();
            glPopMatrix();
        }
        glPushMatrix();
        glTranslatef(850, 300, 0);
        glRotatef(t.degrees, 1, 0, 0);
        ofDrawBitmapString("HHHH", 0, 0);
        glPopMatrix();
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));

        const auto f = frame();
        auto near = [](const ofColor& a, const ofColor& b) {
            return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
        };
        for (size_t i = 0; i < std::size(shapes); ++i) {
            const Shape& sh = shapes[i];
            SCOPED_TRACE(sh.name);
            const int x = 80 + 110 * int(i) + sh.dx, y = 300 + sh.dy;
            const ofColor want = sh.line ? t.line : t.surface;
            bool found = false;
            for (int d = -1; d <= 1 && !found; ++d) {
                found = near(pixel(f, sh.line && sh.dx != 0 ? x + d : x, sh.line && sh.dx == 0 ? y + d : y),
                             want);
            }
            EXPECT_TRUE(found) << "at (" << x << ", " << y << "): " << rgb(pixel(f, x, y)) << ", want "
                               << rgb(want);
        }
        int ink = 0;
        for (int py = 289; py < 303; ++py) {
            for (int px = 850; px < 882; ++px) {
                if (!lit(f, px, py)) continue;
                ++ink;
                EXPECT_TRUE(near(pixel(f, px, py), t.line))
                    << "text at (" << px << ", " << py << "): " << rgb(pixel(f, px, py));
            }
        }
        EXPECT_GT(ink, 0);
    }
}

// A filled box is lit face by face: turned 90 degrees about x, its +y face is the one nearest
// the eye and faces it, 1.2 times the colour; lit through the plane's normal as the other
// shapes are, that face would have turned away with it, to 0.2 times.
TEST_F(KitDrawing, FilledBoxIsLitThroughItsFaceNormals) {
    lightAlongTheLineOfSight();
    glEnable(GL_DEPTH_TEST);
    ofSetColor(200, 100, 50);
    glPushMatrix();
    glTranslatef(500, 300, 0);
    glRotatef(90, 1, 0, 0);
    ofBox(0, 0, 0, 40);
    glPopMatrix();
    glDisable(GL_DEPTH_TEST);
    const ofColor c = pixel(frame(), 500, 300);
    EXPECT_NEAR(c.r, 240, 1);
    EXPECT_NEAR(c.g, 120, 1);
    EXPECT_NEAR(c.b, 60, 1);
}

// Without lighting the primitives show exactly the drawing colour.
TEST_F(KitDrawing, PrimitivesWithoutLightingShowTheirExactColour) {
    ofSetColor(200, 100, 50);
    ofRect(100, 100, 50, 50);
    ofLine(100, 300, 200, 300);
    ofDrawBitmapString("HHHH", 300, 300);
    const auto f = frame();
    const ofColor c(200, 100, 50);
    EXPECT_EQ(pixel(f, 125, 125), c);
    EXPECT_EQ(pixel(f, 150, 300), c);
    int ink = 0;
    for (int py = 289; py < 303; ++py) {
        for (int px = 300; px < 332; ++px) {
            if (!lit(f, px, py)) continue;
            ++ink;
            EXPECT_EQ(pixel(f, px, py), c);
        }
    }
    EXPECT_GT(ink, 0);
}

TEST_F(KitDrawing, LightTakesTheFirstFreeLightAndSendsItsSettings) {
    ofLight first;
    first.setDirectional();
    first.setPosition(0, 500, 500);
    first.setAmbientColor(ofFloatColor(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(first.getLightID(), -1);
    first.enable();  // under the identity modelview of the frame
    ASSERT_EQ(first.getLightID(), 0);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    GLint face = 0, mode = 0;
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &face);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &mode);
    EXPECT_EQ(face, GL_FRONT_AND_BACK);
    EXPECT_EQ(mode, GL_AMBIENT_AND_DIFFUSE);
    GLfloat v[4];
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, v);
    EXPECT_FLOAT_EQ(v[0], 0.5f);
    glGetLightfv(GL_LIGHT0, GL_POSITION, v);
    EXPECT_FLOAT_EQ(v[1], 500);
    EXPECT_FLOAT_EQ(v[2], 500);
    EXPECT_FLOAT_EQ(v[3], 0);  // directional
    // Later changes reach OpenGL at once.
    first.setDiffuseColor(ofFloatColor(0.25f, 0.5f, 0.75f, 1));
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, v);
    EXPECT_FLOAT_EQ(v[2], 0.75f);

    first.disable();
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
    first.enable();  // keeps its light
    EXPECT_EQ(first.getLightID(), 0);

    {
        ofLight second;
        second.enable();
        EXPECT_EQ(second.getLightID(), 1);
    }
    ofLight third;  // light 1 was given back
    third.enable();
    EXPECT_EQ(third.getLightID(), 1);
}

// --- cameras ----------------------------------------------------------------------------

struct GlMatrices {
    GLfloat projection[16], modelview[16];
    GLint viewport[4];
    static GlMatrices read() {
        GlMatrices m;
        glGetFloatv(GL_PROJECTION_MATRIX, m.projection);
        glGetFloatv(GL_MODELVIEW_MATRIX, m.modelview);
        glGetIntegerv(GL_VIEWPORT, m.viewport);
        return m;
    }
};

TEST_F(KitDrawing, CameraBeginLoadsItsViewAndEndRestoresTheFrame) {
    const GlMatrices before = GlMatrices::read();
    ofCamera cam;
    cam.setPosition(0, 0, 100);
    cam.begin(ofRectangle(0, 325, 256, 325));  // the bottom-left view
    const GlMatrices during = GlMatrices::read();
    cam.begin(ofRectangle(0, 325, 256, 325));  // again while active: saves nothing more
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_TRUE(cam.isActive());
    EXPECT_EQ(during.viewport[0], 0);
    EXPECT_EQ(during.viewport[1], 0);
    EXPECT_EQ(during.viewport[2], 256);
    EXPECT_EQ(during.viewport[3], 325);

    // The reference: GLU's own perspective with the planes for a 325-pixel view.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    const double d = 325 / (2 * std::tan(30 * ofPi / 180));
    gluPerspective(60, 256.0 / 325.0, d / 100, 10 * d);
    GLfloat reference[16];
    glGetFloatv(GL_PROJECTION_MATRIX, reference);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(during.projection[i], reference[i], 1e-4f * std::max(1.0f, std::fabs(reference[i]))) << i;
    EXPECT_FLOAT_EQ(during.modelview[14], -100);

    cam.end();
    EXPECT_FALSE(cam.isActive());
    const GlMatrices after = GlMatrices::read();
    EXPECT_EQ(std::memcmp(after.projection, before.projection, sizeof before.projection), 0);
    EXPECT_EQ(std::memcmp(after.modelview, before.modelview, sizeof before.modelview), 0);
    EXPECT_EQ(std::memcmp(after.viewport, before.viewport, sizeof before.viewport), 0);
    cam.end();  // not active: nothing to restore, no stack underflow
}

TEST_F(KitDrawing, CameraClipPlanesStayAfterAResize) {
    ofCamera cam;
    cam.begin(ofRectangle(256, 0, 512, 650));
    cam.end();
    window().resize(800, 400);
    window().beginFrame();
    cam.begin(ofRectangle());  // the whole, now smaller, window
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    cam.end();
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 400);
    EXPECT_NEAR(cam.getNearClip(), 5.629165f, 1e-5f);
    EXPECT_NEAR(cam.getFarClip(), 5629.165f, 1e-2f);
}

TEST_F(KitDrawing, CameraDrawsIntoItsViewport) {
    // A filled square about the origin seen from the front lands in the middle of the top-right
    // view and nowhere else.
    ofCamera cam;
    cam.setPosition(0, 0, 100);
    cam.begin(ofRectangle(768, 0, 256, 325));
    ofRect(-10, -10, 20, 20);
    cam.end();
    const auto f = frame();
    EXPECT_TRUE(lit(f, 768 + 128, 162));
    EXPECT_FALSE(lit(f, 128, 162));
    EXPECT_FALSE(lit(f, 768 + 128, 325 + 162));
}

}  // namespace
