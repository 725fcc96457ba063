#pragma once
// The ring's geometry without GL: the triangle revolved round the y axis in one of five shape
// modes, with the strip normals, into three strips of 258 vertices, colours and normals that this
// class owns (millimetres). Storage is allocated once at construction and rewritten in place by
// every rebuild; nothing here touches GL, the panel or the caller's corners.

#include "kit/ofColor.h"
#include "kit/ofVec3f.h"

class RingSweep {
public:
    static constexpr int kStripCount = 3;
    static constexpr int kSampleCount = 129;  // 128 steps and the sample that closes the turn
    static constexpr int kVertexCount = 2 * kSampleCount;
    static constexpr double kAngleStep = 2.8125;  // degrees between two samples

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
    // (vertex 2i + 1). Each table has kStripCount entries of kVertexCount elements.
    ofVec3f* vertices[kStripCount];
    ofFloatColor* colors[kStripCount];
    ofVec3f* normals[kStripCount];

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
    static void placeCorner(ofVec3f* strip, int column, float x, float y, const Sweep& sweep);
    static void copyColumn(const ofVec3f* from, int fromColumn, ofVec3f* to, int toColumn);
    // currentNormal is the normal carried over from the last pair that had one in this rebuild.
    void computeStripNormals(int s, ofVec3f& currentNormal);
};
