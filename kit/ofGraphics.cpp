#include "kit/ofGraphics.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "kit/ofAppGlutWindow.h"
#include "kit/ofBitmapFont.h"
#include "kit/ofConstants.h"
#include "kit/ofGL.h"

namespace {

struct Style {
    ofFloatColor color = ofFloatColor(1, 1, 1, 1);
    bool fill = true;
    float lineWidth = 1;
    bool blending = false;
};

Style current;

std::vector<Style>& styleStack() {
    static std::vector<Style> stack;
    return stack;
}

const int circleResolution = 20;
const float bitmapCellWidth = 8;     // pixels per character of the 8 by 13 font
const float bitmapLineHeight = 13;   // what ofBitmapStringHeight counts per line
const double bitmapLineStep = 13.6;  // pixels from one line's anchor to the next

float clampChannel(int v) { return float(v < 0 ? 0 : v > 255 ? 255 : v) / 255.0f; }
float clampUnit(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

void applyColor() { glColor4f(current.color.r, current.color.g, current.color.b, current.color.a); }

void applyBlending() {
    if (current.blending) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

// Primitives are drawn under whatever lighting the caller has set up: with lighting on, colour
// material makes the drawing colour their ambient and diffuse colour. A surface is lit through
// the normal of the plane z = 0 it is given in; a line, an outline or text through the normal
// that faces the eye, since a line seen from any side would otherwise fade to the ambient
// light wherever the plane's normal turns away. Either replaces whatever normal a vertex
// buffer's normal array left behind. Texturing is switched off for the duration and put back
// afterwards. The colour is sent again because a vertex buffer's colour array leaves OpenGL's
// current colour undefined.
enum class Lit { asSurface, asLine };

class FlatDraw {
public:
    explicit FlatDraw(Lit lit) {
        glPushAttrib(GL_ENABLE_BIT);
        glDisable(GL_TEXTURE_2D);
        if (lit == Lit::asLine) {
            ofSetViewerFacingNormal();
        } else {
            glNormal3f(0, 0, 1);
        }
        applyColor();
    }
    ~FlatDraw() { glPopAttrib(); }
    FlatDraw(const FlatDraw&) = delete;
    FlatDraw& operator=(const FlatDraw&) = delete;
};

// Moves everything drawn while it lives by a fraction of a pixel in window space (x right,
// y up as OpenGL counts), whatever the projection: a translation of normalised device
// coordinates ahead of the projection.
class PixelShift {
public:
    PixelShift(float dxPixels, float dyPixels) {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        if (viewport[2] <= 0 || viewport[3] <= 0) return;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        glGetFloatv(GL_PROJECTION_MATRIX, saved);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glTranslatef(2.0f * dxPixels / float(viewport[2]), 2.0f * dyPixels / float(viewport[3]), 0.0f);
        glMultMatrixf(saved);
        glMatrixMode(GLenum(mode));
        active = true;
    }
    ~PixelShift() {
        if (!active) return;
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(saved);
        glMatrixMode(GLenum(mode));
    }
    PixelShift(const PixelShift&) = delete;
    PixelShift& operator=(const PixelShift&) = delete;

private:
    bool active = false;
    GLint mode = GL_MODELVIEW;
    GLfloat saved[16];
};

// Lines are drawn half a pixel right and half a pixel down of their coordinates. A line whose
// coordinates fall on pixel edges (an outline at x = 256 in the screen projection) then runs
// through pixel centres and lights the column or row its coordinate names, instead of
// whichever neighbour the rasteriser's tie rule picks; wider lines grow from there.
class LineShift : public PixelShift {
public:
    LineShift() : PixelShift(0.5f, -0.5f) {}
};

void drawCirclePolygon(float x, float y, float z, float radius) {
    FlatDraw flat(current.fill ? Lit::asSurface : Lit::asLine);
    if (current.fill) {
        glBegin(GL_TRIANGLE_FAN);
        for (int i = 0; i < circleResolution; ++i) {
            const double a = 2.0 * ofPi * i / circleResolution;
            glVertex3f(x + radius * float(std::cos(a)), y + radius * float(std::sin(a)), z);
        }
        glEnd();
    } else {
        LineShift shift;
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < circleResolution; ++i) {
            const double a = 2.0 * ofPi * i / circleResolution;
            glVertex3f(x + radius * float(std::cos(a)), y + radius * float(std::sin(a)), z);
        }
        glEnd();
    }
}

// Window position of a point under the current matrices and viewport; false when it lies
// behind the eye.
bool projectToWindow(float x, float y, float z, double& wx, double& wy) {
    GLdouble mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    double eye[4], clip[4];
    for (int r = 0; r < 4; ++r) eye[r] = mv[r] * x + mv[4 + r] * y + mv[8 + r] * z + mv[12 + r];
    for (int r = 0; r < 4; ++r)
        clip[r] = pr[r] * eye[0] + pr[4 + r] * eye[1] + pr[8 + r] * eye[2] + pr[12 + r] * eye[3];
    if (clip[3] <= 0.0) return false;
    wx = vp[0] + (clip[0] / clip[3] + 1.0) * 0.5 * vp[2];
    wy = vp[1] + (clip[1] / clip[3] + 1.0) * 0.5 * vp[3];
    return true;
}

// The colour lighting gives a point at (x, y, 0): what glRasterPos computes there. The raster
// position is placed with a projection that puts the point at the centre of the view volume,
// so it is valid wherever the point lies; lighting works in eye coordinates and does not see
// the projection.
void litColorAt(float x, float y, GLfloat (&lit)[4]) {
    GLdouble mv[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    double eye[4];
    for (int r = 0; r < 4; ++r) eye[r] = mv[r] * x + mv[4 + r] * y + mv[12 + r];
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    if (eye[3] != 0.0) glTranslated(-eye[0] / eye[3], -eye[1] / eye[3], -eye[2] / eye[3]);
    glRasterPos3f(x, y, 0);
    glGetFloatv(GL_CURRENT_RASTER_COLOR, lit);
    glPopMatrix();
    glMatrixMode(GLenum(mode));
}

}  // namespace

void ofSetColor(int r, int g, int b) { ofSetColor(r, g, b, 255); }

void ofSetColor(int r, int g, int b, int a) {
    current.color.set(clampChannel(r), clampChannel(g), clampChannel(b), clampChannel(a));
    applyColor();
}

void ofSetColor(const ofColor& c) { ofSetColor(c.r, c.g, c.b, c.a); }

void ofSetFloatColor(const ofFloatColor& c) {
    current.color.set(clampUnit(c.r), clampUnit(c.g), clampUnit(c.b), clampUnit(c.a));
    applyColor();
}

ofColor ofGetColor() {
    auto byte = [](float v) { return static_cast<unsigned char>(std::lround(v * 255.0f)); };
    return ofColor(byte(current.color.r), byte(current.color.g), byte(current.color.b),
                   byte(current.color.a));
}

void ofFill() { current.fill = true; }
void ofNoFill() { current.fill = false; }
bool ofGetFill() { return current.fill; }

void ofSetLineWidth(float width) {
    // OpenGL refuses widths of zero or less; keep the last good one.
    if (!(width > 0)) return;
    current.lineWidth = width;
    glLineWidth(width);
}

float ofGetLineWidth() { return current.lineWidth; }

void ofEnableAlphaBlending() {
    current.blending = true;
    applyBlending();
}

void ofDisableAlphaBlending() {
    current.blending = false;
    applyBlending();
}

void ofPushStyle() { styleStack().push_back(current); }

void ofPopStyle() {
    std::vector<Style>& stack = styleStack();
    assert(!stack.empty() && "ofPopStyle without a matching ofPushStyle");
    if (stack.empty()) return;
    current = stack.back();
    stack.pop_back();
    applyColor();
    glLineWidth(current.lineWidth);
    applyBlending();
}

namespace {

// The frame's window height and redrawn area, and the limits pushed on it (each the
// intersection of its own area with the one before); the scissor holds the last.
int clipWindowHeight = 0;
bool clipWholeFrame = true;
ofKit::PixelArea clipFrameArea;
std::vector<ofKit::PixelArea>& clipStack() {
    static std::vector<ofKit::PixelArea> stack;
    return stack;
}

void applyClip() {
    const std::vector<ofKit::PixelArea>& stack = clipStack();
    if (stack.empty() && clipWholeFrame) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const ofKit::PixelArea& a = stack.empty() ? clipFrameArea : stack.back();
    glEnable(GL_SCISSOR_TEST);
    // The scissor box counts rows from the window's bottom.
    glScissor(a.x, clipWindowHeight - (a.y + a.height), a.width, a.height);
}

}  // namespace

void ofKit::beginFrameClip(int w, int h, const PixelArea& redrawn) {
    clipWindowHeight = h;
    clipWholeFrame = redrawn == PixelArea{0, 0, w, h};
    clipFrameArea = redrawn;
    clipStack().clear();
    applyClip();
}

void ofPushClip(int x, int y, int w, int h) {
    std::vector<ofKit::PixelArea>& stack = clipStack();
    ofKit::PixelArea a{x, y, std::max(0, w), std::max(0, h)};
    if (!stack.empty() || !clipWholeFrame) {
        const ofKit::PixelArea& outer = stack.empty() ? clipFrameArea : stack.back();
        const int left = std::max(a.x, outer.x), top = std::max(a.y, outer.y);
        const int right = std::min(a.x + a.width, outer.x + outer.width);
        const int bottom = std::min(a.y + a.height, outer.y + outer.height);
        a = ofKit::PixelArea{left, top, std::max(0, right - left), std::max(0, bottom - top)};
    }
    stack.push_back(a);
    applyClip();
}

void ofPopClip() {
    std::vector<ofKit::PixelArea>& stack = clipStack();
    assert(!stack.empty() && "ofPopClip without a matching ofPushClip");
    if (stack.empty()) return;
    stack.pop_back();
    applyClip();
}

bool ofFrameRedraws(const ofRectangle& area) {
    if (clipWholeFrame) return true;
    const float left = std::min(area.x, area.x + area.width), right = std::max(area.x, area.x + area.width);
    const float top = std::min(area.y, area.y + area.height), bottom = std::max(area.y, area.y + area.height);
    const ofKit::PixelArea& a = clipFrameArea;
    return left < float(a.x + a.width) && right > float(a.x) && top < float(a.y + a.height) &&
           bottom > float(a.y);
}

void ofPushMatrix() { glPushMatrix(); }
void ofPopMatrix() { glPopMatrix(); }
void ofTranslate(float x, float y, float z) { glTranslatef(x, y, z); }

void ofLine(float x1, float y1, float x2, float y2) {
    FlatDraw flat(Lit::asLine);
    LineShift shift;
    glBegin(GL_LINES);
    glVertex3f(x1, y1, 0);
    glVertex3f(x2, y2, 0);
    glEnd();
}

void ofCircle(float x, float y, float radius) { drawCirclePolygon(x, y, 0, radius); }

void ofCircle(float x, float y, float z, float radius) { drawCirclePolygon(x, y, z, radius); }

void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    FlatDraw flat(current.fill ? Lit::asSurface : Lit::asLine);
    if (current.fill) {
        glBegin(GL_TRIANGLES);
        glVertex3f(x1, y1, 0);
        glVertex3f(x2, y2, 0);
        glVertex3f(x3, y3, 0);
        glEnd();
    } else {
        LineShift shift;
        glBegin(GL_LINE_LOOP);
        glVertex3f(x1, y1, 0);
        glVertex3f(x2, y2, 0);
        glVertex3f(x3, y3, 0);
        glEnd();
    }
}

namespace {

// The rasteriser leaves a corner pixel (and, for wide lines, a notch) where two edges of a line
// loop meet; a point as wide as the line fills each corner square. A wide line covers, across
// its length, the pixels from floor(width / 2) below the one its centre runs through; a point of
// odd size centres on a pixel centre, one of even size on a pixel corner, so even sizes need
// their own offset to cover the same square.
void fillCorners(const float (&corners)[4][3]) {
    const int size = std::max(1, int(std::lround(current.lineWidth)));
    PixelShift shift(size % 2 ? 0.5f : 0.0f, size % 2 ? -0.5f : -1.0f);
    glPushAttrib(GL_POINT_BIT);
    glDisable(GL_POINT_SMOOTH);
    glPointSize(float(size));
    glBegin(GL_POINTS);
    for (const auto& c : corners) glVertex3fv(c);
    glEnd();
    glPopAttrib();
}

// An outline that lands on whole window pixels and runs along the window's axes (the overlay's
// frames, the panel's boxes) is drawn as four filled bands covering exactly the pixels its line
// width names, the same pixels the shifted lines light. Unlike a wide line, a band is clipped
// piece by piece, so an edge on the window's right or bottom border still shows its inner
// pixels instead of vanishing with its centre line. Returns false for any other outline.
bool outlineInWindowPixels(const float (&corners)[4][3]) {
    double wx[4], wy[4];
    for (int i = 0; i < 4; ++i) {
        if (!projectToWindow(corners[i][0], corners[i][1], corners[i][2], wx[i], wy[i])) return false;
    }
    auto onPixelEdge = [](double v) { return std::fabs(v - std::round(v)) < 1e-3; };
    auto same = [](double a, double b) { return std::fabs(a - b) < 1e-3; };
    for (int i = 0; i < 4; ++i) {
        if (!onPixelEdge(wx[i]) || !onPixelEdge(wy[i])) return false;
    }
    if (!same(wy[0], wy[1]) || !same(wy[2], wy[3]) || !same(wx[0], wx[3]) || !same(wx[1], wx[2]))
        return false;

    // Window coordinates, y up. An edge on a pixel boundary names the column to its right or
    // the row below it; `size` pixels are covered starting size / 2 before that one, so an even
    // width grows toward the left and the top of the window, as a line centred on the boundary
    // would, and an edge on the window's right or bottom border keeps its inner pixel.
    const double left = std::round(std::min(wx[0], wx[1])), right = std::round(std::max(wx[0], wx[1]));
    const double top = std::round(std::max(wy[0], wy[2])), bottom = std::round(std::min(wy[0], wy[2]));
    const int size = std::max(1, int(std::lround(current.lineWidth)));
    const double half = double(size / 2);
    const double leftA = left - half, leftB = leftA + size;
    const double rightA = right - half, rightB = rightA + size;
    const double topB = top + half, topA = topB - size;
    const double bottomB = bottom + half, bottomA = bottomB - size;

    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glNormal3f(0, 0, 1);  // facing the eye, as the outline's lines would
    auto band = [](double x0, double y0, double x1, double y1) {
        glVertex2d(x0, y0);
        glVertex2d(x1, y0);
        glVertex2d(x1, y1);
        glVertex2d(x0, y1);
    };
    glBegin(GL_QUADS);
    band(leftA, topA, rightB, topB);        // top edge, corners included
    band(leftA, bottomA, rightB, bottomB);  // bottom edge, corners included
    if (bottomB < topA) {
        band(leftA, bottomB, leftB, topA);    // left edge between them
        band(rightA, bottomB, rightB, topA);  // right edge between them
    }
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GLenum(mode));
    return true;
}

}  // namespace

void ofRect(float x, float y, float w, float h) {
    FlatDraw flat(current.fill ? Lit::asSurface : Lit::asLine);
    if (current.fill) {
        // Filled areas need no shift: pixel centres inside the corners are exactly the pixels
        // from column x to x + w - 1 and row y to y + h - 1.
        glBegin(GL_QUADS);
        glVertex3f(x, y, 0);
        glVertex3f(x + w, y, 0);
        glVertex3f(x + w, y + h, 0);
        glVertex3f(x, y + h, 0);
        glEnd();
    } else {
        const float corners[4][3] = {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
        if (outlineInWindowPixels(corners)) return;
        {
            LineShift shift;
            glBegin(GL_LINE_LOOP);
            for (const auto& c : corners) glVertex3fv(c);
            glEnd();
        }
        fillCorners(corners);
    }
}

void ofRect(const ofRectangle& r) { ofRect(r.x, r.y, r.width, r.height); }

void ofBox(float x, float y, float z, float size) {
    const float h = size / 2;
    // Corner i has bit 0 for +x, bit 1 for +y, bit 2 for +z.
    float c[8][3];
    for (int i = 0; i < 8; ++i) {
        c[i][0] = x + ((i & 1) ? h : -h);
        c[i][1] = y + ((i & 2) ? h : -h);
        c[i][2] = z + ((i & 4) ? h : -h);
    }
    FlatDraw flat(current.fill ? Lit::asSurface : Lit::asLine);
    if (current.fill) {
        // Counter-clockwise seen from outside, each face lit through its outward normal.
        static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                        {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        static const float normals[6][3] = {{0, 0, -1}, {0, 0, 1},  {0, -1, 0},
                                            {0, 1, 0},  {-1, 0, 0}, {1, 0, 0}};
        glBegin(GL_QUADS);
        for (int i = 0; i < 6; ++i) {
            glNormal3fv(normals[i]);
            for (int k : faces[i]) glVertex3fv(c[k]);
        }
        glEnd();
    } else {
        static const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                         {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        LineShift shift;
        glBegin(GL_LINES);
        for (const auto& e : edges) {
            glVertex3fv(c[e[0]]);
            glVertex3fv(c[e[1]]);
        }
        glEnd();
    }
}

void ofDrawBitmapString(const std::string& text, float x, float y) {
    if (text.empty()) return;
    double wx = 0, wy = 0;
    if (!projectToWindow(x, y, 0, wx, wy)) return;
    FlatDraw flat(Lit::asLine);
    // glWindowPos takes the current colour as it is, without lighting, so the text is given
    // the colour lighting gives its anchor first.
    GLfloat lit[4];
    litColorAt(x, y, lit);
    glColor4fv(lit);
    // The font's glyphs are 8 wide and reach from 3 pixels below their origin to 11 above it, so
    // the origin goes on the anchor itself. Positions are rounded to whole pixels: an anchor on integer
    // screen coordinates projects to within rounding of a pixel corner and must not slip to the neighbour.
    const GLint left = GLint(std::floor(wx + 0.5));
    // Where glBitmap would put each glyph, as the raster position moves on by each one's width;
    // the font texture then draws them all at once. The vector keeps its storage between calls.
    ofBitmapFont& font = ofBitmapFont::shared();
    static std::vector<ofBitmapFont::Placed> placed;
    placed.clear();
    double lineY = wy;
    bool lineStart = true;
    GLint penX = left, penY = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            lineY -= bitmapLineStep;
            lineStart = true;
            continue;
        }
        if (c < 32) continue;
        if (lineStart) {
            penX = left;
            penY = GLint(std::floor(lineY + 0.5));
            lineStart = false;
        }
        placed.push_back({c, penX, penY});
        penX += font.advance(c);
    }
    if (font.draw(placed.data(), static_cast<int>(placed.size()), lit)) {
        // The raster position and colour as glBitmap would have left them.
        if (!placed.empty()) glWindowPos2i(penX, penY);
    } else {
        // glWindowPos keeps the raster position valid even when the anchor lies outside the
        // viewport, so text running in from an edge still shows.
        GLint lineStartY = placed.empty() ? 0 : placed.front().y - 1;
        for (const ofBitmapFont::Placed& g : placed) {
            if (g.y != lineStartY) {
                glWindowPos2i(g.x, g.y);
                lineStartY = g.y;
            }
            ofAppGlutWindow::drawBitmapCharacter(g.c);
        }
    }
    applyColor();
}

void ofSetViewerFacingNormal() {
    // The normal n is seen in eye coordinates as the inverse transpose of the modelview times
    // n; the modelview's transpose times (0, 0, 1), its third row, comes out as (0, 0, 1) there.
    GLfloat mv[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    glNormal3f(mv[2], mv[6], mv[10]);
}

float ofBitmapStringWidth(const std::string& text) {
    int widest = 0, count = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            count = 0;
        } else if (c >= 32) {
            ++count;
            if (count > widest) widest = count;
        }
    }
    return float(widest) * bitmapCellWidth;
}

float ofBitmapStringHeight(const std::string& text) {
    if (text.empty()) return 0;
    int lines = 1;
    for (char c : text) {
        if (c == '\n') ++lines;
    }
    return float(lines) * bitmapLineHeight;
}
