#include "ring/ShapeModes.h"

#include <cmath>

namespace {

// Polar form of a corner for the twist and scale modes, in float: the section turns and scales
// about its origin. Twist and scale then place the corner in double and round only the stored
// coordinates, so that the seam's lighting does not hang on float error in the trigonometry.
inline void placeInDouble(const ShapeSamples& s, int i, double rho, double h, float* X, float* Y, float* Z) {
    X[i] = static_cast<float>(rho * static_cast<double>(s.cosTheta[i]));
    Y[i] = static_cast<float>(h);
    Z[i] = static_cast<float>(rho * static_cast<double>(s.sinTheta[i]));
}

// normal: the triangle revolved.
void placeNormal(const ShapeSamples& s, const float*, float x, float y, float* X, float* Y, float* Z) {
    for (int i = 0; i < s.count; ++i) {
        const float rho = x + s.ringRadius;
        X[i] = rho * s.cosTheta[i];
        Y[i] = y + s.ringOffsetY;
        Z[i] = rho * s.sinTheta[i];
    }
}

// wave all and sun: a wave of waveCycle periods and amplitude waveWidth round the ring.
void waveTerms(const ShapeSamples& s, float* term) {
    for (int i = 0; i < s.count; ++i) {
        const float theta = s.index[i] * s.step;
        term[i] = s.waveWidth * std::cos(s.waveCycle * theta);
    }
}

// wave all: the whole section lifted along the axis by the wave.
void placeWaveAll(const ShapeSamples& s, const float* term, float x, float y, float* X, float* Y, float* Z) {
    for (int i = 0; i < s.count; ++i) {
        const float rho = x + s.ringRadius;
        X[i] = rho * s.cosTheta[i];
        Y[i] = y + s.ringOffsetY + term[i];
        Z[i] = rho * s.sinTheta[i];
    }
}

// sun: the section pushed out from the axis by the wave.
void placeSun(const ShapeSamples& s, const float* term, float x, float y, float* X, float* Y, float* Z) {
    for (int i = 0; i < s.count; ++i) {
        const float rho = x + s.ringRadius + term[i];
        X[i] = rho * s.cosTheta[i];
        Y[i] = y + s.ringOffsetY;
        Z[i] = rho * s.sinTheta[i];
    }
}

// twist: the section turned about its origin by waveCycle times the angle round the ring.
void twistTerms(const ShapeSamples& s, float* term) {
    for (int i = 0; i < s.count; ++i) {
        const float theta = s.index[i] * s.step;
        term[i] = s.waveCycle * theta;
    }
}

void placeTwist(const ShapeSamples& s, const float* term, float x, float y, float* X, float* Y, float* Z) {
    const float r = std::sqrt(x * x + y * y);
    const float a = std::atan2(y, x);
    for (int i = 0; i < s.count; ++i) {
        const double angle = static_cast<double>(a) + static_cast<double>(term[i]);
        const double rho = static_cast<double>(s.ringRadius) + static_cast<double>(r) * std::cos(angle);
        const double h = static_cast<double>(s.ringOffsetY) + static_cast<double>(r) * std::sin(angle);
        placeInDouble(s, i, rho, h, X, Y, Z);
    }
}

// scale: the section grown and shrunk by half its size, waveCycle times round the ring.
void scaleTerms(const ShapeSamples& s, float* term) {
    // The phase is u * (step * cycle), not theta * cycle: the two differ in the last bits.
    const float stepC = s.step * s.waveCycle;
    for (int i = 0; i < s.count; ++i) term[i] = std::sin(s.index[i] * stepC);
}

void placeScale(const ShapeSamples& s, const float* term, float x, float y, float* X, float* Y, float* Z) {
    const float r = std::sqrt(x * x + y * y);
    const float a = std::atan2(y, x);
    const double cosA = std::cos(static_cast<double>(a));
    const double sinA = std::sin(static_cast<double>(a));
    const double rd = r;
    for (int i = 0; i < s.count; ++i) {
        const double sinPhase = term[i];
        // The scaled radius is kept as a float, as the corner arrays are.
        const double scaledR = static_cast<float>(rd + rd * 0.5 * sinPhase);
        placeInDouble(s, i, static_cast<double>(s.ringRadius) + scaledR * cosA,
                      static_cast<double>(s.ringOffsetY) + scaledR * sinA, X, Y, Z);
    }
}

const ShapeMode table[] = {
    {"normal", "normal", nullptr, placeNormal, true},
    {"wave all", "wave-all", waveTerms, placeWaveAll},
    {"twist", "twist", twistTerms, placeTwist},
    {"sun", "sun", waveTerms, placeSun},
    {"scale", "scale", scaleTerms, placeScale},
};

}  // namespace

const ShapeMode* shapeModes() { return table; }

int shapeModeCount() { return static_cast<int>(sizeof table / sizeof table[0]); }
