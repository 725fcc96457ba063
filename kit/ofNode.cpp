/*
 * Keeps position, orientation and scale apart and composes them into a matrix on each request, so
 * no cached transform can go stale. Every setter stores its value before calling the matching
 * hook, which lets an override read the new state through the getters.
 */
#include "kit/ofNode.h"

#include "kit/ofGL.h"

ofNode::ofNode() : scale(1, 1, 1) {}

ofNode::~ofNode() {}

void ofNode::setPosition(float x, float y, float z) { setPosition(ofVec3f(x, y, z)); }

void ofNode::setPosition(const ofVec3f& p) {
    position = p;
    onPositionChanged();
}

// A turn about one of the node's own axes is applied on the local side of the orientation
// (post-multiplied); a turn about a world axis on the parent side (pre-multiplied).
void ofNode::tilt(float degrees) {
    // After pan(90) the node's x axis is the world's (0, 0, -1), and tilt turns about that; rotate
    // with (1, 0, 0) would still turn about the world's x axis.
    orientation = orientation * ofMatrix4x4::rotation(degrees, ofVec3f(1, 0, 0));
    onOrientationChanged();
}

void ofNode::pan(float degrees) {
    orientation = orientation * ofMatrix4x4::rotation(degrees, ofVec3f(0, 1, 0));
    onOrientationChanged();
}

void ofNode::roll(float degrees) {
    orientation = orientation * ofMatrix4x4::rotation(degrees, ofVec3f(0, 0, 1));
    onOrientationChanged();
}

void ofNode::rotate(float degrees, const ofVec3f& axis) {
    orientation = ofMatrix4x4::rotation(degrees, axis) * orientation;
    onOrientationChanged();
}

void ofNode::setOrientation(const ofMatrix4x4& rotationOnly) {
    orientation = rotationOnly;
    // Keep it a pure rotation: no translation and a plain bottom row.
    orientation.m[3] = orientation.m[7] = orientation.m[11] = 0.0f;
    // The upper 3 by 3 part is taken as given, so any scale or shear in it would stay; the caller
    // has to pass a rotation.
    orientation.m[12] = orientation.m[13] = orientation.m[14] = 0.0f;
    orientation.m[15] = 1.0f;
    onOrientationChanged();
}

void ofNode::setScale(float s) { setScale(s, s, s); }

void ofNode::setScale(float x, float y, float z) {
    scale.set(x, y, z);
    onScaleChanged();
}

void ofNode::resetTransform() {
    // All three values are reset before the first hook runs, so no override sees a half-reset
    // node.
    position.set(0, 0, 0);
    orientation = ofMatrix4x4();
    scale.set(1, 1, 1);
    onPositionChanged();
    onOrientationChanged();
    onScaleChanged();
}

// The axes are the orientation's columns, so scale does not affect them.
ofVec3f ofNode::getXAxis() const { return ofVec3f(orientation.m[0], orientation.m[1], orientation.m[2]); }
ofVec3f ofNode::getYAxis() const { return ofVec3f(orientation.m[4], orientation.m[5], orientation.m[6]); }
ofVec3f ofNode::getZAxis() const { return ofVec3f(orientation.m[8], orientation.m[9], orientation.m[10]); }

// Scale acts first, position last: with scale 2, roll(90) and position (5, 0, 0), the point (1, 0,
// 0) goes to (2, 0, 0), (0, 2, 0) and (5, 2, 0).
ofMatrix4x4 ofNode::getGlobalTransformMatrix() const {
    return ofMatrix4x4::translation(position.x, position.y, position.z) * orientation *
           ofMatrix4x4::scaling(scale.x, scale.y, scale.z);
}

void ofNode::transformGL() const {
    // Each push needs its restoreTransformGL, with the same matrix mode current, or the stack is
    // left unbalanced.
    glPushMatrix();
    glMultMatrixf(getGlobalTransformMatrix().getPtr());
}

void ofNode::restoreTransformGL() const { glPopMatrix(); }

void ofNode::draw() {
    transformGL();
    customDraw();
    restoreTransformGL();
}
