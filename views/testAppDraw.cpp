// The drawing side of testApp: the viewport layout, the scene of each view and the frame
// composition. Reads the model members and never changes them; each scene leaves the style and
// the modelview as it found them.

#include <cmath>

#include "app/testApp.h"
#include "kit/ofGL.h"
#include "views/ViewLayout.h"

namespace {

// Disc colours of the plan views by body index; row 0 is never set, as the Sun disc before it
// already left that colour in force.
const int bodyColours[9][3] = {
    {255, 127, 0},    // Sun
    {0, 255, 255},    // Mercury
    {255, 128, 64},   // Venus
    {0, 0, 255},      // Earth
    {255, 0, 0},      // Mars
    {255, 128, 0},    // Jupiter
    {255, 192, 192},  // Saturn
    {192, 192, 192},  // Uranus
    {128, 255, 255},  // Neptune
};

const int lastDrawnBody = 8;         // row 9 is computed but is not a body
const int firstOuterBody = 5;        // Jupiter onwards get twice the disc radius
const float nearDiscRadius = 0.05f;  // astronomical units
const float farDiscRadius = 0.5f;
const float hollowMarkScale = 1.6f;  // the other sky's marks against the discs' radius
const float boxSize = 50;  // millimetres
const int letterColour[3] = {220, 100, 0};  // the inscription's outlines: orange, on the white band and the black

bool isPlanView(int view) { return view == 1 || view == 2; }

// The chosen bodies' names beside their dots: a little right of and below the dot's centre.
const float nameOffsetX = 6;
const float nameOffsetY = 4;
const float nameAscent = 11;  // the bitmap font's cell above and below the anchor
const float nameLine = 14;

bool overlaps(const ofRectangle& a, const ofRectangle& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

void testApp::layoutViews() {
    // The window is asked directly, so a resize handler's arguments do not matter.
    const ViewLayout layout = ViewLayout::forWindow(ofGetWidth(), ofGetHeight());
    perspectiveRect = layout.perspectiveRect;
    for (int v = 1; v <= 4; v++) viewRects[v] = layout.viewRects[v];
}

void testApp::drawScene(int view) {
    glEnable(GL_DEPTH_TEST);
    ofPushStyle();
    ofPushMatrix();
    light.enable();

    // Background layer, depth-tested.
    float tx = 0, ty = 0;
    if (isPlanView(view)) {
        ofSetColor(30, 30, 30);
        ofLine(-1000, 0, 1000, 0);
        ofLine(0, -100, 0, 1000);  // the y axis starts at -100 on purpose
        ofNoFill();
        ofSetColor(30, 30, 50);
        ofCircle(0, 0, 1.5f);
    } else {
        ofSetLineWidth(1);
        ofSetColor(100, 100, 100);
        ofLine(0, -100, 0, 100);  // axis of revolution
        tx = ringRadius;
        ty = ringOffsetY;
        // In scene coordinates: the ring's node transform is the identity and is not applied.
        ring.customDraw();
        ofNoFill();
        ofSetLineWidth(1);
        ofSetColor(100, 100, 100);
        ofBox(0, 0, 0, boxSize);
    }

    // Foreground layer: drawing order alone decides what covers what.
    ofFill();
    glDisable(GL_DEPTH_TEST);
    if (!isPlanView(view) && ring.hasLetters()) {
        // The inscription's outlines on the bore, seen through the band as the section is.
        ofSetColor(letterColour[0], letterColour[1], letterColour[2]);
        ring.drawLetters();
    }
    glPushMatrix();
    ofTranslate(tx, ty, 0);
    if (isPlanView(view)) {
        float r = view == 1 ? nearDiscRadius : farDiscRadius;
        ofSetColor(255, 127, 0);
        ofCircle(0, 0, r);
        for (int body = 0; body <= lastDrawnBody; body++) {
            if (body > 0) ofSetColor(bodyColours[body][0], bodyColours[body][1], bodyColours[body][2]);
            if (body == firstOuterBody) r *= 2;
            const double* p = bodyPositions[body];
            ofCircle(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]), r);
        }
        if (otherSkyShown) {
            // The other sky's planets as rings a little wider than the discs, in the same colours.
            ofNoFill();
            float mark = view == 1 ? nearDiscRadius : farDiscRadius;
            for (int body = 1; body <= lastDrawnBody; body++) {
                if (body == firstOuterBody) mark *= 2;
                const double* q = sky.other.rows[body];
                if (std::isnan(q[0])) continue;
                ofSetColor(bodyColours[body][0], bodyColours[body][1], bodyColours[body][2]);
                ofCircle(static_cast<float>(q[0]), static_cast<float>(q[1]), static_cast<float>(q[2]),
                         hollowMarkScale * mark);
            }
        }
        ofSetColor(255, 0, 0);
        ofFill();
        const double* a = bodyPositions[triangleOrder[0]];
        const double* b = bodyPositions[triangleOrder[1]];
        const double* c = bodyPositions[triangleOrder[2]];
        ofTriangle(static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(b[0]),
                   static_cast<float>(b[1]), static_cast<float>(c[0]), static_cast<float>(c[1]));
    } else {
        ofSetColor(255, 0, 0);
        ofFill();
        ofTriangle(triangleX[0], triangleY[0], triangleX[1], triangleY[1], triangleX[2], triangleY[2]);

        ofPushMatrix();
        ofTranslate(axes.posX, axes.posY, 0);
        axes.vboX.draw(GL_LINES, 0, 2);
        axes.vboY.draw(GL_LINES, 0, 2);
        axes.vboZ.draw(GL_LINES, 0, 2);
        glPopMatrix();
    }

    glPopMatrix();
    light.disable();
    ofPopStyle();
    ofPopMatrix();
}

void testApp::draw() {
    drawViews();
    drawOverlay();
    drawPanel();
}

void testApp::drawViews() {
    cameras[mainView]->begin(perspectiveRect);
    drawScene(mainView);
    cameras[mainView]->end();

    for (int v = 1; v <= 4; v++) {
        // An orbit's frame redraws the centre view alone: the others' scenes would show nothing.
        if (!ofFrameRedraws(viewRects[v])) continue;
        cameras[v]->begin(viewRects[v]);
        drawScene(v);
        cameras[v]->end();
    }
}

// In window pixels, independent of the depth buffer.
void testApp::drawOverlay() {
    light.enable();
    ofPushStyle();
    glDepthFunc(GL_ALWAYS);
    ofSetColor(100, 100, 100);
    ofDrawBitmapString("Planet:near", viewRects[1].x + 5, viewRects[1].y + 15);
    ofDrawBitmapString("Planet:far", viewRects[2].x + 5, viewRects[2].y + 15);
    ofDrawBitmapString("Ring:perspective", perspectiveRect.x + 5, perspectiveRect.y + 15);
    // Anchored on the height alone: the centre column always starts at the window's top.
    ofDrawBitmapString("box size: 50mm x 50mm x 50mm", perspectiveRect.x + 5, perspectiveRect.height - 8);
    ofDrawBitmapString("Ring:top", viewRects[3].x + 5, viewRects[3].y + 15);
    ofDrawBitmapString("Ring:front", viewRects[4].x + 5, viewRects[4].y + 15);

    drawBodyNames();

    ofSetLineWidth(2);
    ofNoFill();
    ofSetColor(100, 100, 100);
    for (int v = 1; v <= 4; v++) ofRect(viewRects[v]);
    ofRect(perspectiveRect);
    glDepthFunc(GL_LESS);
    ofPopStyle();
    glDisable(GL_DEPTH_TEST);
}

// Last, over views, labels and frames.
void testApp::drawPanel() {
    ofPushStyle();
    panel.draw();
    ofPopStyle();

    // A message that runs out must take its frame with it, input or not.
    const double messageEnd = panel.nextMessageEnd();
    if (messageEnd >= 0) ofRequestRedrawIn(messageEnd - ofGetElapsedTimef());
}

void testApp::drawBodyNames() {
    // Each name is clipped to its own view, so a body near an edge does not write into the
    // view beside it.
    ofSetColor(170, 170, 170);
    for (int view = 1; view <= 2; view++) {
        const ofRectangle& r = viewRects[view];
        ofPushClip(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                   static_cast<int>(r.height));
        ofRectangle placed[3];
        int placedCount = 0;
        for (int k = 0; k < 3; k++) {
            const double* p = bodyPositions[triangleOrder[k]];
            const OrthoCamera::WindowPoint at =
                orthoCameras[view - 1].toWindow(r, static_cast<float>(p[0]), static_cast<float>(p[1]));
            if (at.x < r.x || at.x >= r.x + r.width || at.y < r.y || at.y >= r.y + r.height) continue;
            const std::size_t body = static_cast<std::size_t>(triangleOrder[k]);
            if (body >= bodyItemNames.size()) continue;
            const std::string& name = bodyItemNames[body];
            // Bodies close together (the inner planets in the far view) would write over each
            // other: a name that would cover one already placed goes a line lower.
            ofRectangle box(at.x + nameOffsetX, at.y + nameOffsetY - nameAscent, ofBitmapStringWidth(name),
                            nameLine);
            for (bool moved = true; moved;) {
                moved = false;
                for (int j = 0; j < placedCount; j++) {
                    if (overlaps(box, placed[j])) {
                        box.y = placed[j].y + nameLine;
                        moved = true;
                    }
                }
            }
            placed[placedCount++] = box;
            ofDrawBitmapString(name, box.x, box.y + nameAscent);
        }
        ofPopClip();
    }
}
