#pragma once
// The ring's geometry without GL: the triangle revolved round the y axis in one of five shape
// modes, with the strip normals, into three strips of 258 vertices, colours and normals that this
// class owns (millimetres). Storage is allocated once at construction and rewritten in place by
// every rebuild; nothing here touches GL, the panel or the caller's corners.

#include "kit/ofColor.h"
#include "kit/ofVec3f.h"

class RingSweep {
public:
    static constexpr int stripsPerRing = 3;
    static constexpr int samplesPerStrip = 129;  // 128 steps and the sample that closes the turn
    static constexpr int stripVertexCount = 2 * samplesPerStrip;
    static constexpr double sampleAngleStep = 2.8125;  // degrees between two samples

    RingSweep();
    ~RingSweep();

    RingSweep(const RingSweep&) = delete;
    RingSweep& operator=(const RingSweep&) = delete;

    // Sweeps the triangle (three corners in triangleX/triangleY, clockwise, x a radial and y a
    // height offset from the centre circle of radius ringRadius at height ringOffsetY) and
    // computes the normals. An unknown shape mode keeps the last positions; colours and normals
    // are rewritten all the same.
    void rebuild(int shapeMode, float ringRadius, float ringOffsetY, const float* triangleX,
                 const float* triangleY, float waveCycle, float waveWidth);

    // The angle of sample i in radians, exactly as the sweep forms it: i times the float step,
    // negative because the sweep turns towards negative angles.
    static float sampleAngle(int sample);

    // Strip s joins corner s (vertex 2i at sample i) and corner s + 1, the last strip corner 0
    // (vertex 2i + 1). Each table has stripsPerRing entries of stripVertexCount elements.
    ofVec3f* vertices[stripsPerRing];
    ofFloatColor* colors[stripsPerRing];
    ofVec3f* normals[stripsPerRing];

private:
    // An unknown mode keeps the strips' positions: the corners are read back from them.
    void readCornersFromStrips();
    // Strip s is corner s in its even vertices and the next corner in its odd ones.
    void computeNormalsAndFillStrips();

    // The three corners at every sample, one array per coordinate, so the normals of all pairs can
    // be worked in vector registers.
    float cornerX[stripsPerRing][samplesPerStrip];
    float cornerY[stripsPerRing][samplesPerStrip];
    float cornerZ[stripsPerRing][samplesPerStrip];
};
