#include "ring/ShapeModes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "ring/SineCosine.h"
#include "ring/VectorLoop.h"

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

// The twist's corner at position i from the cosine and sine of its angle there, as the stored
// coordinates are rounded.
struct TwistCorner {
    double r, ringRadius, ringOffsetY;
    void place(const ShapeSamples& s, int i, double cosine, double sine, float* X, float* Y, float* Z) const {
        placeInDouble(s, i, ringRadius + r * cosine, ringOffsetY + r * sine, X, Y, Z);
    }
};

// Whether every double within bound of v rounds to the float f that v rounds to: no point
// halfway between two floats, where the rounding turns, lies within bound of v. The halfway
// points lie half a spacing of the floats from f, the spacing below f half the one above where f
// is a power of two; v - f is exact (the two lie within a factor of two of each other). False
// where f is zero or below the normal floats (its exponent's bits read as zero), infinite (the
// distance infinite) or NaN. Branch-free, for the run's loop to be vectorised.
inline bool roundsAlike(double v, float f, double bound) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    const std::uint32_t powerBits = bits & 0x7f800000u;
    float power;  // 2^e for f in [2^e, 2^(e+1)), in magnitude
    std::memcpy(&power, &powerBits, sizeof power);
    const double spacingAbove = static_cast<double>(power) * 0x1p-23;
    const double halfGap = spacingAbove * (0.5 - 0.25 * static_cast<double>((bits & 0x007fffffu) == 0));
    return std::fabs(v - static_cast<double>(f)) + bound < halfGap;
}

// The twist's positions from to from + n with the cosines and sines of their angles (first - from
// at index 0), each coordinate checked as placeTwist says; unsure[k] set where one is not sure.
TRIVOLUTE_VECTOR_LOOP void placeTwistRun(const ShapeSamples& s, const TwistCorner& corner, int from, int n,
                                  const double* __restrict cosine, const double* __restrict sine, double radialBound,
                                  double heightBound, float* __restrict X, float* __restrict Y, float* __restrict Z,
                                  std::int64_t* __restrict unsure) {
    const float* __restrict cosThetas = s.cosTheta + from;
    const float* __restrict sinThetas = s.sinTheta + from;
    for (int k = 0; k < n; ++k) {
        const double rho = corner.ringRadius + corner.r * cosine[k];
        const double h = corner.ringOffsetY + corner.r * sine[k];
        const double cosTheta = cosThetas[k], sinTheta = sinThetas[k];
        const double px = rho * cosTheta, pz = rho * sinTheta;
        const float fx = static_cast<float>(px), fy = static_cast<float>(h), fz = static_cast<float>(pz);
        X[from + k] = fx;
        Y[from + k] = fy;
        Z[from + k] = fz;
        // Combined without branches (&, not &&), for the loop to be vectorised.
        const int sure = static_cast<int>(roundsAlike(px, fx, std::fabs(cosTheta) * radialBound)) &
                         static_cast<int>(roundsAlike(h, fy, heightBound)) &
                         static_cast<int>(roundsAlike(pz, fz, std::fabs(sinTheta) * radialBound));
        unsure[k] = sure == 0;
    }
}

// The twist places its corners with the cosine and sine of a double angle at every position, the
// bulk of a twisted file's cost. Where the vector sines and cosines are to be had they are taken a
// run at a time, and a coordinate is kept only when it is provably the float that std::cos and
// std::sin give: the two paths' doubles differ by no more than a bound worked out below, and no
// rounding turn lies that near. The few that cannot be told are placed again with std::cos and
// std::sin, so the placement is the scalar one bit for bit: the sample at angle 0, whose Z is
// zero (the check takes no zero), and about one in a million others (a batch of 400 twists: 234
// of 262 million positions).
void placeTwist(const ShapeSamples& s, const float* term, float x, float y, float* X, float* Y, float* Z) {
    const float r = std::sqrt(x * x + y * y);
    const float a = std::atan2(y, x);
    const TwistCorner corner = {r, s.ringRadius, s.ringOffsetY};
    auto placeScalar = [&](int i) {
        const double angle = static_cast<double>(a) + static_cast<double>(term[i]);
        corner.place(s, i, std::cos(angle), std::sin(angle), X, Y, Z);
    };
    if (!SineCosine::vectorised()) {
        for (int i = 0; i < s.count; ++i) placeScalar(i);
        return;
    }
    // With D = SineCosine::differenceBound between the two paths' cosines (and sines) and u = 2^-53
    // the relative rounding of each double operation: t = r cos differs by at most r (D + 2u);
    // rho = R + t by that and 2u (|R| + 2r), each sum rounded within u of its size, at most
    // |R| + 2r; X = rho cosTheta by |cosTheta| times that and 2u (|R| + 2r) more, so by
    // |cosTheta| (r (D + 2u) + 4u (|R| + 2r)); Z alike with |sinTheta|, Y = h = R' + r sin by
    // r (D + 2u) + 2u (|R'| + 2r). The bounds below take 6u and 3u: the rest covers the rounding
    // of the bound itself and of the check's sum.
    constexpr double u = 0x1p-53;
    const double along = corner.r * (SineCosine::differenceBound + 2.0 * u);
    const double radialBound = along + 6.0 * u * (std::fabs(corner.ringRadius) + 2.0 * corner.r);
    const double heightBound = along + 3.0 * u * (std::fabs(corner.ringOffsetY) + 2.0 * corner.r);
    constexpr int run = 64;
    double angle[run], cosine[run], sine[run];
    std::int64_t unsure[run];
    for (int from = 0; from < s.count; from += run) {
        const int n = std::min(run, s.count - from);
        for (int k = 0; k < n; ++k) angle[k] = static_cast<double>(a) + static_cast<double>(term[from + k]);
        SineCosine::fours(angle, n, cosine, sine);
        placeTwistRun(s, corner, from, n, cosine, sine, radialBound, heightBound, X, Y, Z, unsure);
        for (int k = 0; k < n; ++k)
            if (unsure[k]) placeScalar(from + k);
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
