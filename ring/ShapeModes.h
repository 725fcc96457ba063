#pragma once
// The shape modes as one table: a row per mode with the name the panel shows, the name the
// command line takes and the two functions that place a section's corner round the ring. The
// screen's sweep and the file's finer sweep both place corners through these rows, so a mode is
// defined once. Plain float arithmetic, no GL.

#include <cstddef>

// What every corner of one rebuild shares at a run of sample positions.
struct ShapeSamples {
    int count;           // number of positions
    const float* index;  // sample position u (the sample number, fractional between samples)
    float step;          // radians from one sample to the next, negative: the sweep turns that way
    const float* cosTheta;
    const float* sinTheta;  // of theta = u * step, in float
    float ringRadius, ringOffsetY;  // millimetres
    float waveCycle, waveWidth;     // the mode's two parameters
};

struct ShapeMode {
    const char* panelName;   // as "shape mode:" lists it
    const char* optionName;  // as --mode takes it
    // What the corners share at each position (a wave's lift, a turn, a scale phase), into term;
    // nullptr when the mode needs none.
    void (*sampleTerms)(const ShapeSamples& samples, float* term);
    // Places the corner (x, y) of the section (x radial, y height, millimetres, relative to the
    // centre circle) at every position, into X, Y, Z.
    void (*placeCorner)(const ShapeSamples& samples, const float* term, float x, float y, float* X, float* Y,
                        float* Z);
    // Whether every section is the same polygon in its own meridian plane, the ring a solid of
    // revolution sampled: such a band cannot pass through itself (each piece between two
    // samples lies in its own wedge round the axis and is the section swept once), so the file's
    // search for facets that cross is not needed. False unless a mode is written so.
    bool revolves = false;
};

// The rows in the order of the "shape mode:" list: a mode's number is its row.
const ShapeMode* shapeModes();
int shapeModeCount();
inline bool isShapeMode(int mode) { return mode >= 0 && mode < shapeModeCount(); }
