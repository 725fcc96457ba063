#include "views/OrthoCamera.h"

#include "kit/ofAppRunner.h"
#include "kit/ofGL.h"

OrthoCamera::OrthoCamera() : ofCamera() {
    enableOrtho();
    orthoScale = 1.0f;
}

OrthoCamera::~OrthoCamera() {}

OrthoCamera::Extents OrthoCamera::extentsFor(float aspect, float scale) {
    if (aspect > 1) return Extents{aspect * scale, scale};
    return Extents{scale, scale / aspect};
}

OrthoCamera::WindowPoint OrthoCamera::toWindow(const ofRectangle& viewport, float sceneX,
                                               float sceneY) const {
    const Extents e = extentsFor(viewport.width / viewport.height, orthoScale);
    return WindowPoint{viewport.x + (sceneX / e.halfWidth + 1.0f) * viewport.width * 0.5f,
                       viewport.y + (1.0f - sceneY / e.halfHeight) * viewport.height * 0.5f};
}

void OrthoCamera::begin(ofRectangle viewport) {
    ofCamera::begin(viewport);

    // The viewport actually set, so that a zero-sized rectangle (the whole window) is measured
    // as the kit resolved it.
    const float aspect = static_cast<float>(ofGetViewportWidth()) / static_cast<float>(ofGetViewportHeight());
    const float s = orthoScale;
    const Extents e = extentsFor(aspect, s);

    // Depth range grows with the scale so the whole scene of either unit system stays inside.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-static_cast<double>(e.halfWidth), static_cast<double>(e.halfWidth),
            -static_cast<double>(e.halfHeight), static_cast<double>(e.halfHeight),
            static_cast<double>(-20 * s), static_cast<double>(20 * s));
    glMatrixMode(GL_MODELVIEW);
}
