#pragma once
// An orthographic camera whose shorter viewport side always spans 2 * orthoScale scene units
// (astronomical units in the plan views, millimetres in the ring views). It keeps the kit
// camera's view and viewport handling and replaces only the projection; it never moves itself.

#include "kit/ofCamera.h"
#include "kit/ofRectangle.h"

class OrthoCamera : public ofCamera {
public:
    OrthoCamera();
    ~OrthoCamera() override;

    // The kit's begin (viewport, saved state, view), then this camera's own orthographic
    // projection for the viewport that begin has just set.
    void begin(ofRectangle viewport) override;

    // Half extents of the view volume across x and y, in scene units.
    struct Extents {
        float halfWidth;
        float halfHeight;
    };
    // aspect is viewport width / height; the shorter side gets the scale, the longer one is
    // stretched by the aspect ratio. Single-precision steps, as begin uses them.
    static Extents extentsFor(float aspect, float scale);

    // Where the point (sceneX, sceneY) of the plane z = 0 lands in window pixels (y down) when
    // this camera, left at its place (at the origin, looking down -z, as the plan views'
    // cameras are), draws into `viewport`.
    struct WindowPoint {
        float x;
        float y;
    };
    WindowPoint toWindow(const ofRectangle& viewport, float sceneX, float sceneY) const;

    float orthoScale;  // half the extent of the viewport's shorter side; assigned directly
};
