#pragma once
// The axis gizmo: three segments from a common origin along x (red), y (green) and z (blue),
// each in its own static vertex buffer, in the units of the scene that draws it. It owns its
// meshes and buffers and draws nothing itself: the ring views draw the three buffers.

#include "kit/ofMesh.h"
#include "kit/ofVbo.h"

class ofXYZ {
public:
    // Empty meshes and buffers; no graphics call, so it can be built before the context exists.
    ofXYZ();
    // Members go in reverse order: the meshes, then the buffers, which release their GL names.
    ~ofXYZ();

    // Fills and uploads the three segments; needs the graphics context. Called once: the
    // meshes are not cleared first.
    void init(float length, float lineWidth);

    float length;
    ofVbo vboX, vboY, vboZ;
    ofMesh meshX, meshY, meshZ;
    float lineWidth;
    float posX, posY;  // the gizmo's origin inside the frame it is drawn in

private:
    ofXYZ(const ofXYZ&) = delete;
    ofXYZ& operator=(const ofXYZ&) = delete;
};
