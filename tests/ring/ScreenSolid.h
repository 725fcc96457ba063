#pragma once
// The solid of a section swept at the screen ring's 128 samples: the sampling the hand-worked
// cases of the measures and sizes are worked for.

#include "ring/RingSolid.h"
#include "ring/SweptSolid.h"

inline RingSolid screenSolid(int mode, float radius, const float* x, const float* y, float cycle, float width) {
    SweepInput in;
    in.shapeMode = mode;
    in.ringRadius = radius;
    in.waveCycle = cycle;
    in.waveWidth = width;
    in.cornerCount = 3;
    in.cornerX = x;
    in.cornerY = y;
    return SweptSolid::sweep(in, 128);
}
