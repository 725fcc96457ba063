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
    // One rebuild's arguments, with the sample angles that every strip shares.
    struct Sweep {
        int shapeMode;
        float ringRadius, ringOffsetY;
        const float* triangleX;
        const float* triangleY;
        float waveCycle, waveWidth;
        float step;             // radians between samples, negative
        float stepC;            // step * waveCycle, for the scale mode's phase
        const float* cosTheta;  // per sample
        const float* sinTheta;
    };

    void sweepStrip(int s, const Sweep& sweep);
    // Places one corner at every sample, into column 0 (even vertices) or 1 (odd) of a strip.
    void placeCorner(ofVec3f* strip, int column, float x, float y, const Sweep& sweep) const;
    void copyColumn(const ofVec3f* from, int fromColumn, ofVec3f* to, int toColumn) const;
    // currentNormal is the normal carried over from the last pair that had one in this rebuild.
    void computeStripNormals(int s, ofVec3f& currentNormal);
    void uploadStrip(int s);
};
