#pragma once
// The ring: three closed triangle strips, one per triangle edge, as arrays in memory and as vertex
// buffers. Owns its nine arrays and three buffers; coordinates in millimetres, y the axis of
// revolution. Computes into its own arrays only: never touches the caller's corners, the panel or
// any GL state beyond its own buffers.

#include "kit/ofColor.h"
#include "kit/ofNode.h"
#include "kit/ofVbo.h"
#include "kit/ofVec3f.h"

class My3DObject : public ofNode {
public:
    My3DObject();
    ~My3DObject() override;

    My3DObject(const My3DObject&) = delete;
    My3DObject& operator=(const My3DObject&) = delete;

    // The rebuild: sweeps the triangle (triangleX/triangleY, three corners each, clockwise) round
    // the y axis in the given shape mode, computes the normals and uploads each strip.
    // Needs the GL context to be current.
    void init(int shapeMode, float ringRadius, float ringOffsetY, float* triangleX, float* triangleY,
              float waveCycle, float waveWidth);

    // The rebuild as init does it; with upload false every array is filled exactly the same but
    // no buffer is touched, so the geometry can be computed and checked without a GL context.
    void rebuild(int shapeMode, float ringRadius, float ringOffsetY, const float* triangleX,
                 const float* triangleY, float waveCycle, float waveWidth, bool upload);

    void customDraw() override;

    // Read by the ring views, which draw vbos[s] for s < stripCount with vertexCount vertices.
    int stripCount;
    ofVbo vbos[3];
    int vertexCount;
    double angleStep;  // degrees between two samples
    ofVec3f** vertices;
    ofFloatColor** colors;
    ofVec3f** normals;

private:
    void sweepStrip(int s, int shapeMode, float ringRadius, float ringOffsetY, const float* triangleX,
                    const float* triangleY, float waveCycle, float waveWidth, float step, float stepC);
    // currentNormal is the normal carried over from the last pair that had one in this rebuild.
    void computeStripNormals(int s, ofVec3f& currentNormal);
    void uploadStrip(int s);
};
