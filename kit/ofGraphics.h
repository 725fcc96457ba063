#pragma once
// Immediate 2D and 3D drawing on the current OpenGL context: colour, fill and line width
// (the style, saved and restored by ofPushStyle/ofPopStyle), matrices and primitives.
// Coordinates are those of the current modelview; in the kit's screen projection they are
// window pixels with the origin at the top-left corner, y growing downward.
//
// Lighting: the primitives below are drawn under the lighting in force; with GL_LIGHTING and
// colour material on, the drawing colour is their ambient and diffuse colour. Filled shapes are
// lit through the normal of the plane they are given in, (0, 0, 1) (a filled box through each
// face's outward normal). Lines, outlines and bitmap text have no face to turn from the light:
// they are lit through the normal that faces the eye (ofSetViewerFacingNormal), so they read
// the same from every side. Each primitive sends the kit's current colour again, because a
// vertex buffer's colour array leaves OpenGL's current colour undefined.
// Pixels: lines and outlines are drawn half a pixel right of and below their coordinates, so a
// line at a whole-pixel coordinate lights that pixel column or row (an outline at x = 256 in the
// screen projection lights column 256); a wider line adds floor(width / 2) pixels on its left
// (or, for a horizontal line, below it on the screen) and the rest on the other side, as Mesa
// rasterises wide lines. Filled shapes cover the pixels whose centres lie inside them:
// ofRect(x, y, w, h) filled lights columns x to x + w - 1 and rows y to y + h - 1.

#include <string>

#include "kit/ofColor.h"
#include "kit/ofKitState.h"
#include "kit/ofRectangle.h"

// The colour the kit clears the window to before every frame.
void ofBackground(int r, int g, int b, int a = 255);
ofColor ofGetBackground();
// What every frame of a w by h window starts with before the application draws (the run loop
// calls it): the viewport on the whole window, colour and depth cleared to the background
// colour, the screen projection (one unit one pixel at z = 0, origin at the top-left corner,
// y down) and an identity modelview.
void ofBeginFrame(int w, int h);
// The same for a frame that redraws `redrawn` alone (window pixels, y down): after the clear the
// scissor goes on that area for the whole frame, so that nothing outside it is drawn; a
// `redrawn` of the whole window is the frame above. The back buffer outside the area holds the
// clear alone, so such a frame must be shown by that area alone (ofAppGlutWindow::present).
void ofBeginFrame(int w, int h, const ofKit::PixelArea& redrawn);

// Limits drawing to the window pixels of columns x to x + w - 1 and rows y to y + h - 1 (y down)
// within the limit already in force (the frame's redrawn area and any pushed before), through the
// scissor; ofPopClip puts back the limit before. Code that clips its drawing goes through these
// and never sets the scissor itself, so a frame that redraws a part stays inside it.
void ofPushClip(int x, int y, int w, int h);
void ofPopClip();
// Whether the frame being drawn redraws any pixel of `area` (window pixels, y down): drawing that
// lies wholly outside the frame's redrawn area shows nothing and may be left out.
bool ofFrameRedraws(const ofRectangle& area);

namespace ofKit {
// What ofBeginFrame does for the clip: the frame's redrawn area becomes the outermost limit (the
// scissor off when it is the whole w by h window), and the limits pushed before are dropped.
void beginFrameClip(int w, int h, const PixelArea& redrawn);
}  // namespace ofKit

void ofSetColor(int r, int g, int b);  // alpha 255
void ofSetColor(int r, int g, int b, int a);
void ofSetColor(const ofColor& c);
void ofSetFloatColor(const ofFloatColor& c);  // channels 0..1
ofColor ofGetColor();

void ofFill();
void ofNoFill();
bool ofGetFill();
void ofSetLineWidth(float width);  // pixels; widths of 0 or less are ignored
float ofGetLineWidth();
void ofEnableAlphaBlending();
void ofDisableAlphaBlending();

// Saves and restores colour, fill flag, line width and blending, and sends the restored ones
// to OpenGL.
void ofPushStyle();
void ofPopStyle();

void ofPushMatrix();  // the current (modelview) matrix, paired freely with glPushMatrix
void ofPopMatrix();
void ofTranslate(float x, float y, float z = 0);

void ofLine(float x1, float y1, float x2, float y2);  // in the plane z = 0
// A circle in the plane through its centre parallel to z = 0, as a polygon of 20 segments;
// filled or outlined by the fill flag.
void ofCircle(float x, float y, float radius);
void ofCircle(float x, float y, float z, float radius);
void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3);
// With fill off: the outline through the four corners at the current line width, corners
// filled square. An outline on whole window pixels along the window's axes (frames, panel
// boxes) is drawn as filled bands: each edge lights its named column or row and, when wider,
// floor(width / 2) pixels to its left or above it on the screen, the rest on the other side;
// so an edge on the window's right or bottom border still shows its inner pixel.
void ofRect(float x, float y, float w, float h);
void ofRect(const ofRectangle& r);
// A cube of edge `size` centred at (x, y, z); with fill off its twelve edges.
void ofBox(float x, float y, float z, float size);

// Sets OpenGL's current normal to the one that points at the eye under the current modelview,
// (0, 0, 1) in eye coordinates: what lines are lit through. Vertex buffers without normals use
// it for lines and points.
void ofSetViewerFacingNormal();

// The built-in 8 by 13 bitmap font: fixed cells 8 pixels wide, the first starting at x, each
// reaching from 11 pixels above y to 3 pixels below it (y growing downward); the drawing
// colour, lit as the anchor is, tints the glyphs; characters below 32 draw nothing and take no cell; "\n"
// starts a line 13.6 px lower (window pixels, rounded to whole pixels). The anchor goes through the current
// matrices; text still draws when its anchor lies outside the viewport (the part inside shows), and nothing
// draws when the anchor lies behind the eye. Needs freeglut initialised (every kit window does that).
void ofDrawBitmapString(const std::string& text, float x, float y);
// Width and height in pixels that ofDrawBitmapString gives `text` (8 per character, 13 per
// line); pure arithmetic, no graphics context needed.
float ofBitmapStringWidth(const std::string& text);
float ofBitmapStringHeight(const std::string& text);
