#pragma once
// How far the model's ring corners lie from the precise ones for the same instant: a corner is a
// body's ecliptic x and y times the scale, so each of the three chosen bodies' corners moves by
// the scale times the distance between its two positions in the ecliptic plane. Plain arithmetic
// on the caller's rows; millimetres at the scale given.

#include <string>

class ModelOffset {
public:
    // The largest corner distance among bodies[0..2] (rows of model and precise, 0 to 9), at a
    // scale in millimetres per AU. A model row holding NaN stands for one Planet had no position
    // for (Mercury before about 1016); that body is then named as missing.
    static ModelOffset largest(const double (*model)[3], const double (*precise)[3], const int bodies[3],
                               double millimetresPerAu);

    // "model off by 1.32 mm at Saturn", or "the model has no Mercury then".
    std::string text() const;

    int body = 0;              // where the distance is largest (or the missing body)
    double millimetres = 0.0;  // that distance
    bool modelMissing = false;
};
