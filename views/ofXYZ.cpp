/*
 * Turns a length into three coloured two-vertex lines, each filled in its mesh and then uploaded
 * to its own buffer.
 */
#include "views/ofXYZ.h"

#include "kit/ofGL.h"
#include "kit/ofGraphics.h"

namespace {

void buildSegment(ofMesh& mesh, ofVbo& vbo, const ofVec3f& end, const ofFloatColor& colour) {
    mesh.addVertex(ofVec3f(0, 0, 0));
    mesh.addVertex(end);
    mesh.addColor(colour);
    mesh.addColor(colour);
    // Uploaded last, once both vertices and their colours are in; drawScene draws exactly these 2
    // vertices.
    vbo.setMesh(mesh, GL_STATIC_DRAW);
}

}  // namespace

ofXYZ::ofXYZ() : length(0), lineWidth(0), posX(0), posY(0) {}

ofXYZ::~ofXYZ() {}

void ofXYZ::init(float length_, float lineWidth_) {
    length = length_;
    lineWidth = lineWidth_;
    // Line width is drawing state, not stored in the buffers.
    ofSetLineWidth(lineWidth);
    buildSegment(meshX, vboX, ofVec3f(length, 0, 0), ofFloatColor(1, 0, 0, 1));
    buildSegment(meshY, vboY, ofVec3f(0, length, 0), ofFloatColor(0, 1, 0, 1));
    buildSegment(meshZ, vboZ, ofVec3f(0, 0, length), ofFloatColor(0, 0, 1, 1));
}
