#pragma once
// A camera node: begin() saves the viewport and both matrices, sets the viewport to the given
// rectangle (window pixels, top-left origin; a width or height of 0 stands for the window's)
// and loads its projection and view; end() restores what begin() saved. The projection is
// gluPerspective(fov, w / h, near, far), or glOrtho(0, w, 0, h, near, far) after enableOrtho; the
// view is the inverse of the node's transform. begin() leaves GL_MODELVIEW the current matrix.

#include "kit/ofNode.h"
#include "kit/ofRectangle.h"

// The OpenGL viewport (x, y from the window's bottom-left corner, width, height) that begin()
// sets for `viewport` (top-left origin) in a window of the given size; sizes of 0 stand for the
// window's.
ofRectangle ofCameraGLViewport(const ofRectangle& viewport, int windowWidth, int windowHeight);

class ofCamera : public ofNode {
public:
    ofCamera();
    ~ofCamera() override;

    void setFov(float degrees) { fov = degrees; }  // vertical field of view, 60 by default
    float getFov() const { return fov; }
    // 0 means unset: begin() computes the plane from the viewport height and keeps it.
    void setNearClip(float n) { nearClip = n; }
    void setFarClip(float f) { farClip = f; }
    float getNearClip() const { return nearClip; }
    float getFarClip() const { return farClip; }

    void enableOrtho() { isOrtho = true; }
    void disableOrtho() { isOrtho = false; }
    bool getOrtho() const { return isOrtho; }
    bool isActive() const { return active; }

    virtual void begin(ofRectangle viewport = ofRectangle());
    virtual void end();

    // The matrices begin() loads for a viewport of w by h pixels (pure arithmetic; computes
    // unset clip planes as begin() does).
    ofMatrix4x4 getProjectionMatrix(float w, float h);
    ofMatrix4x4 getModelViewMatrix() const;

protected:
    // Computes near and far from the viewport height while either is 0.
    void calcClipPlanes(float viewportHeight);

    float fov = 60;
    float nearClip = 0, farClip = 0;
    bool isOrtho = false;
    bool active = false;

private:
    int savedViewport[4] = {0, 0, 0, 0};
};
