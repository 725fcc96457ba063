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
