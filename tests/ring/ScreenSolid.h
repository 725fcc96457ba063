#pragma once
// The solid of a section swept at a number of samples, by default the screen ring's 128: the
// sampling the hand-worked cases of the measures and sizes are worked for.

#include "ring/RingSolid.h"
#include "ring/SweptSolid.h"

inline RingSolid screenSolid(int mode, float radius, const float* x, const float* y, float cycle, float width,
                             int samples = 128) {
    SweepInput in;
    in.shapeMode = mode;
    in.ringRadius = radius;
    in.waveCycle = cycle;
    in.waveWidth = width;
    in.cornerCount = 3;
    in.cornerX = x;
    in.cornerY = y;
    return SweptSolid::sweep(in, samples);
}
