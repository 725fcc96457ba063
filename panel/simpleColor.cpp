/*
 * The integer constructor and setColor both pass each component through channel, so 300 is stored
 * as 1, -5 as 0 and 51 as 0.2.
 */
#include "panel/simpleColor.h"

namespace {
float channel(int v) {
    float f = static_cast<float>(v) / 255.0f;
    if (f < 0.0f) return 0.0f;
    if (f > 1.0f) return 1.0f;
    return f;
}
}  // namespace

simpleColor::simpleColor() : r(0.0f), g(0.0f), b(0.0f), a(1.0f) {}

simpleColor::simpleColor(int r_, int g_, int b_, int a_) { setColor(r_, g_, b_, a_); }

void simpleColor::setColor(int r_, int g_, int b_, int a_) {
    r = channel(r_);
    g = channel(g_);
    b = channel(b_);
    a = channel(a_);
}
