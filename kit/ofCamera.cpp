#include "kit/ofCamera.h"

#include <cmath>

#include "kit/ofAppRunner.h"
#include "kit/ofConstants.h"
#include "kit/ofGL.h"

ofRectangle ofCameraGLViewport(const ofRectangle& viewport, int windowWidth, int windowHeight) {
    const float w = viewport.width != 0 ? viewport.width : float(windowWidth);
    const float h = viewport.height != 0 ? viewport.height : float(windowHeight);
    return ofRectangle(viewport.x, float(windowHeight) - (viewport.y + h), w, h);
}

ofCamera::ofCamera() {}

ofCamera::~ofCamera() {}

void ofCamera::calcClipPlanes(float viewportHeight) {
    if (nearClip != 0 && farClip != 0) return;
    // The distance at which the viewport's height spans exactly the field of view: one scene
    // unit one pixel there, as the kit's screen projection has it.
    const double d = viewportHeight / (2.0 * std::tan(fov * ofDegToRad / 2.0));
    if (d <= 0) return;  // no viewport yet: stay unset and try again at the next begin
    if (nearClip == 0) nearClip = float(d / 100.0);
    if (farClip == 0) farClip = float(10.0 * d);
}

ofMatrix4x4 ofCamera::getProjectionMatrix(float w, float h) {
    calcClipPlanes(h);
    const double n = nearClip, f = farClip;
    ofMatrix4x4 p;
    if (isOrtho) {
        // glOrtho(0, w, 0, h, near, far)
        const double W = w != 0 ? w : 1, H = h != 0 ? h : 1;
        p.m[0] = float(2.0 / W);
        p.m[5] = float(2.0 / H);
        p.m[10] = float(-2.0 / (f - n));
        p.m[12] = -1.0f;
        p.m[13] = -1.0f;
        p.m[14] = float(-(f + n) / (f - n));
    } else {
        // gluPerspective(fov, w / h, near, far)
        const double aspect = (h != 0) ? double(w) / double(h) : 1.0;
        const double cot = 1.0 / std::tan(fov * ofDegToRad / 2.0);
        p.m[0] = float(cot / aspect);
        p.m[5] = float(cot);
        p.m[10] = float((f + n) / (n - f));
        p.m[11] = -1.0f;
        p.m[14] = float(2.0 * f * n / (n - f));
        p.m[15] = 0.0f;
    }
    return p;
}

ofMatrix4x4 ofCamera::getModelViewMatrix() const { return getGlobalTransformMatrix().getInverse(); }

void ofCamera::begin(ofRectangle viewport) {
    if (!active) {
        glGetIntegerv(GL_VIEWPORT, savedViewport);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        active = true;
    }
    const ofRectangle gl = ofCameraGLViewport(viewport, ofGetWidth(), ofGetHeight());
    // The camera's matrices are right-handed as OpenGL's are (x right, y up, looking down -z),
    // so nothing needs flipping here, unlike the y-down screen projection.
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(getProjectionMatrix(gl.width, gl.height).getPtr());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(getModelViewMatrix().getPtr());
    glViewport(GLint(std::lround(gl.x)), GLint(std::lround(gl.y)), GLsizei(std::lround(gl.width)),
               GLsizei(std::lround(gl.height)));
}

void ofCamera::end() {
    if (!active) return;
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
    active = false;
}
