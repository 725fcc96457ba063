#pragma once
// A scene node: position, orientation and scale, composed into a transform (no parents).
// The local axes start as the world axes; tilt, pan and roll turn the node about its own
// x, y and z axes.

#include "kit/ofMatrix4x4.h"
#include "kit/ofVec3f.h"

class ofNode {
public:
    ofNode();
    virtual ~ofNode();

    void setPosition(float x, float y, float z);
    void setPosition(const ofVec3f& p);
    ofVec3f getPosition() const { return position; }

    void tilt(float degrees);  // about the node's own x axis
    void pan(float degrees);   // about its own y axis
    void roll(float degrees);  // about its own z axis
    void rotate(float degrees, const ofVec3f& axis);  // about an axis of the parent (world) frame
    void setOrientation(const ofMatrix4x4& rotationOnly);
    const ofMatrix4x4& getOrientation() const { return orientation; }
    void setScale(float s);
    void setScale(float x, float y, float z);
    ofVec3f getScale() const { return scale; }
    void resetTransform();

    ofVec3f getXAxis() const;
    ofVec3f getYAxis() const;
    ofVec3f getZAxis() const;
    ofVec3f getLookAtDir() const { return -getZAxis(); }

    // translation * orientation * scale
    ofMatrix4x4 getGlobalTransformMatrix() const;

    // Multiplies the current matrix by the node's transform (pushing it first) and back.
    void transformGL() const;
    void restoreTransformGL() const;
    // transformGL, customDraw, restoreTransformGL.
    void draw();

    virtual void customDraw() {}

protected:
    virtual void onPositionChanged() {}
    virtual void onOrientationChanged() {}
    virtual void onScaleChanged() {}

private:
    ofVec3f position;
    ofMatrix4x4 orientation;  // rotation only
    ofVec3f scale;
};
