// The background colour and the frame set-up that clears to it.
#include <cmath>

#include "kit/ofConstants.h"
#include "kit/ofGL.h"
#include "kit/ofGraphics.h"

namespace {
// Mid grey until the application chooses, as the kit has always started.
ofColor background(200, 200, 200, 255);
}  // namespace

// Only records the colour: the clear happens at the start of the next frame, so calling this
// in the middle of a frame does not wipe what is already drawn.
void ofBackground(int r, int g, int b, int a) {
    auto channel = [](int v) { return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v); };
    background.set(channel(r), channel(g), channel(b), channel(a));
}

ofColor ofGetBackground() { return background; }

void ofBeginFrame(int w, int h) { ofBeginFrame(w, h, ofKit::PixelArea{0, 0, w, h}); }

void ofBeginFrame(int w, int h, const ofKit::PixelArea& redrawn) {
    glViewport(0, 0, w, h);
    // The whole window is cleared either way: the renderer clears a whole buffer at a fraction
    // of what a scissored clear costs it, and only the redrawn area is shown.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, background.a / 255.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ofKit::beginFrameClip(w, h, redrawn);

    // A perspective of 60 degrees whose eye stands back just far enough that the plane z = 0
    // fills the window one unit per pixel, then flipped so y runs down from the top-left
    // corner. Everything goes into the projection so the modelview starts as the identity.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (w > 0 && h > 0) {
        const double fovDegrees = 60.0;
        const double eyeX = w / 2.0, eyeY = h / 2.0;
        const double halfFov = fovDegrees * ofPi / 360.0;
        const double dist = eyeY / std::tan(halfFov);
        gluPerspective(fovDegrees, double(w) / double(h), dist / 10.0, dist * 10.0);
        gluLookAt(eyeX, eyeY, dist, eyeX, eyeY, 0.0, 0.0, 1.0, 0.0);
        glScaled(1.0, -1.0, 1.0);
        glTranslated(0.0, -double(h), 0.0);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
