#pragma once
// The ring as the views draw it: the three strips that RingSweep computes, in arrays in memory and
// in vertex buffers. Owns the sweep (and through it the nine arrays) and the three buffers;
// millimetres, y the axis of revolution. Touches no GL state beyond its own buffers.

#include <vector>

#include "kit/ofColor.h"
#include "kit/ofNode.h"
#include "kit/ofVbo.h"
#include "kit/ofVec3f.h"
#include "ring/RingSweep.h"

class My3DObject : public ofNode {
public:
    My3DObject();
    ~My3DObject() override;

    My3DObject(const My3DObject&) = delete;
    My3DObject& operator=(const My3DObject&) = delete;

    // The rebuild: sweeps the triangle (triangleX/triangleY, three corners each, clockwise) round
    // the y axis in the given shape mode, computes the normals, then uploads each strip.
    // Needs the GL context to be current.
    void init(int shapeMode, float ringRadius, float ringOffsetY, float* triangleX, float* triangleY,
              float waveCycle, float waveWidth);

    // The node's draw hook, and what the ring views draw: each strip's buffer as one triangle
    // strip of vertexCount vertices. Draws nothing before the first rebuild.
    void customDraw() override;

    // The inscription's letters as the file cuts them: their outlines on the bore, closed loops
    // in the strips' millimetres, uploaded as line segments (an empty list clears them). Needs
    // the GL context to be current.
    void setLetters(const std::vector<std::vector<ofVec3f>>& outlines);
    bool hasLetters() const { return letterVertexCount > 0; }
    // The letters' segments in the current colour; nothing when there are none.
    void drawLetters() const;

    int stripCount;
    ofVbo vbos[3];
    int vertexCount;
    double angleStep;  // degrees between two samples
    // The sweep's strips, vertexCount entries each; init rewrites them in place.
    ofVec3f** vertices;
    ofFloatColor** colors;
    ofVec3f** normals;

private:
    RingSweep sweep;
    ofVbo letterVbo;
    int letterVertexCount = 0;
};
