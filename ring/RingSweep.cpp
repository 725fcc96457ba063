#include "ring/RingSweep.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "kit/ofConstants.h"

namespace {

// Shape modes, in the order of the "shape mode:" list.
enum ShapeMode { normalMode = 0, waveAllMode = 1, twistMode = 2, sunMode = 3, scaleMode = 4 };

// Given to a degenerate pair when no pair before it in the same rebuild had a normal (a collapsed
// first strip, or a ring that is still all zeros): straight up, so lighting stays finite and calm.
const ofVec3f fallbackNormal(0.0f, 1.0f, 0.0f);

// The step is rounded to float once; every sample angle is then i * step in float, which is
// what puts sample 128 a hair beyond the full turn. The minus sign: the sweep turns towards
// negative angles.
float sampleStep() { return static_cast<float>(RingSweep::sampleAngleStep / -ofRadToDeg); }

// The sample angles' cosines and sines: the same for every rebuild, every strip and every corner.
struct SampleTable {
    float cosTheta[RingSweep::samplesPerStrip];
    float sinTheta[RingSweep::samplesPerStrip];
};

const SampleTable& sampleTable() {
    static const SampleTable table = [] {
        SampleTable t;
        for (int i = 0; i < RingSweep::samplesPerStrip; ++i) {
            const float theta = RingSweep::sampleAngle(i);
            t.cosTheta[i] = std::cos(theta);
            t.sinTheta[i] = std::sin(theta);
        }
        return t;
    }();
    return table;
}

// A strip's colours, copied as one block on every rebuild.
struct WhiteStrip {
    ofFloatColor colors[RingSweep::stripVertexCount];  // default-constructed: opaque white
};

}  // namespace

RingSweep::RingSweep() : cornerX(), cornerY(), cornerZ() {
    for (int s = 0; s < stripsPerRing; ++s) {
        vertices[s] = new ofVec3f[stripVertexCount];
        colors[s] = new ofFloatColor[stripVertexCount];
        normals[s] = new ofVec3f[stripVertexCount];
    }
}

RingSweep::~RingSweep() {
    for (int s = 0; s < stripsPerRing; ++s) {
        delete[] vertices[s];
        delete[] colors[s];
        delete[] normals[s];
    }
}

float RingSweep::sampleAngle(int sample) { return static_cast<float>(sample) * sampleStep(); }

void RingSweep::rebuild(int shapeMode, float ringRadius, float ringOffsetY, const float* triangleX,
                        const float* triangleY, float waveCycle, float waveWidth) {
    assert(triangleX != nullptr && triangleY != nullptr && "the sweep needs three corners");
    const float step = sampleStep();
    const float stepC = step * waveCycle;
    float sampleTerm[samplesPerStrip] = {};
    switch (shapeMode) {
        case waveAllMode:
        case sunMode:
            for (int i = 0; i < samplesPerStrip; ++i) {
                const float theta = static_cast<float>(i) * step;
                sampleTerm[i] = waveWidth * std::cos(waveCycle * theta);
            }
            break;
        case twistMode:
            for (int i = 0; i < samplesPerStrip; ++i) {
                const float theta = static_cast<float>(i) * step;
                sampleTerm[i] = waveCycle * theta;
            }
            break;
        case scaleMode:
            // The phase is i * stepC, not theta * C: the two differ in the last bits.
            for (int i = 0; i < samplesPerStrip; ++i) sampleTerm[i] = std::sin(static_cast<float>(i) * stepC);
            break;
        default:
            break;
    }
    const Sweep sweep = {shapeMode, ringRadius, ringOffsetY, waveCycle, waveWidth, sampleTerm};
    if (shapeMode >= normalMode && shapeMode <= scaleMode) {
        for (int c = 0; c < stripsPerRing; ++c) placeCorner(c, triangleX[c], triangleY[c], sweep);
    } else {
        readCornersFromStrips();
    }
    // The strips' positions are written with their normals, in one pass over each strip.
    computeNormalsAndFillStrips();
    // The colours are rewritten in every mode, an unknown one too.
    static const WhiteStrip white;
    for (int s = 0; s < stripsPerRing; ++s)
        std::copy(white.colors, white.colors + stripVertexCount, colors[s]);
}

void RingSweep::readCornersFromStrips() {
    for (int c = 0; c < stripsPerRing; ++c) {
        const ofVec3f* v = vertices[c];
        for (int i = 0; i < samplesPerStrip; ++i) {
            cornerX[c][i] = v[2 * i].x;
            cornerY[c][i] = v[2 * i].y;
            cornerZ[c][i] = v[2 * i].z;
        }
    }
}

void RingSweep::placeCorner(int c, float x, float y, const Sweep& sweep) {
    const float R = sweep.ringRadius, H = sweep.ringOffsetY;
    const float* cosT = sampleTable().cosTheta;
    const float* sinT = sampleTable().sinTheta;
    const float* term = sweep.sampleTerm;
    float* X = cornerX[c];
    float* Y = cornerY[c];
    float* Z = cornerZ[c];
    // Polar form of the corner for the twist and scale modes, in float: the section turns and
    // scales about its origin.
    const float r = std::sqrt(x * x + y * y);
    const float a = std::atan2(y, x);
    // Twist and scale place the turned or scaled corner in double and round only the stored
    // coordinates, so that the seam's lighting does not hang on float error in the trigonometry.
    auto placeInDouble = [&](int i, double rho, double h) {
        X[i] = static_cast<float>(rho * static_cast<double>(cosT[i]));
        Y[i] = static_cast<float>(h);
        Z[i] = static_cast<float>(rho * static_cast<double>(sinT[i]));
    };

    switch (sweep.shapeMode) {
        case normalMode:
            for (int i = 0; i < samplesPerStrip; ++i) {
                const float rho = x + R;
                X[i] = rho * cosT[i];
                Y[i] = y + H;
                Z[i] = rho * sinT[i];
            }
            break;
        case waveAllMode:
            for (int i = 0; i < samplesPerStrip; ++i) {
                const float rho = x + R;
                X[i] = rho * cosT[i];
                Y[i] = y + H + term[i];  // the same lift for the whole section
                Z[i] = rho * sinT[i];
            }
            break;
        case sunMode:
            for (int i = 0; i < samplesPerStrip; ++i) {
                const float rho = x + R + term[i];
                X[i] = rho * cosT[i];
                Y[i] = y + H;
                Z[i] = rho * sinT[i];
            }
            break;
        case twistMode:
            for (int i = 0; i < samplesPerStrip; ++i) {
                const double angle = static_cast<double>(a) + static_cast<double>(term[i]);
                const double rho = static_cast<double>(R) + static_cast<double>(r) * std::cos(angle);
                const double h = static_cast<double>(H) + static_cast<double>(r) * std::sin(angle);
                placeInDouble(i, rho, h);
            }
            break;
        case scaleMode: {
            const double cosA = std::cos(static_cast<double>(a));
            const double sinA = std::sin(static_cast<double>(a));
            const double rd = r;
            for (int i = 0; i < samplesPerStrip; ++i) {
                const double sinPhase = term[i];
                // The scaled radius is kept as a float, as the corner arrays are.
                const double scaledR = static_cast<float>(rd + rd * 0.5 * sinPhase);
                placeInDouble(i, static_cast<double>(R) + scaledR * cosA,
                              static_cast<double>(H) + scaledR * sinA);
            }
            break;
        }
        default:
            assert(false && "placeCorner is only called for a known shape mode");
    }
}

namespace {

// The unit normal of the face from vertex p (corner s), q (the next corner) on to vertex next (corner
// s one sample on), and its length before dividing. The square root and the divisions round as they
// would one pair at a time. A zero length gives infinities or NaN here (IEEE, no trap); that result
// is never used.
struct PairNormals {
    float unitX[RingSweep::samplesPerStrip], unitY[RingSweep::samplesPerStrip];
    float unitZ[RingSweep::samplesPerStrip], length[RingSweep::samplesPerStrip];

    void set(int k, float ax, float ay, float az, float bx, float by, float bz) {
        const float nx = az * by - bz * ay;
        const float ny = bz * ax - bx * az;
        const float nz = ay * bx - by * ax;
        const float len = std::sqrt(nz * nz + (nx * nx + ny * ny));
        unitX[k] = nx / len;
        unitY[k] = ny / len;
        unitZ[k] = nz / len;
        length[k] = len;
    }
};

}  // namespace

void RingSweep::computeNormalsAndFillStrips() {
    // First every pair's normal, with no carried value, so that the pairs are worked in vector
    // registers.
    PairNormals pairs[stripsPerRing];
    for (int s = 0; s < stripsPerRing; ++s) {
        const int second = (s == stripsPerRing - 1) ? 0 : s + 1;
        const float* px = cornerX[s];
        const float* py = cornerY[s];
        const float* pz = cornerZ[s];
        const float* qx = cornerX[second];
        const float* qy = cornerY[second];
        const float* qz = cornerZ[second];
        PairNormals& out = pairs[s];
        // Pair k is vertices 2k (corner s) and 2k + 1 (the next corner); its face runs on to
        // vertex 2k + 2.
        for (int k = 0; k < samplesPerStrip - 1; ++k) {
            out.set(k, px[k] - qx[k], py[k] - qy[k], pz[k] - qz[k], px[k + 1] - qx[k], py[k + 1] - qy[k],
                    pz[k + 1] - qz[k]);
        }
        // The last pair repeats sample 0 (up to rounding), so it takes the strip's first face:
        // vertex 0 would lie a rounding error behind it and give a normal pointing the wrong way.
        const int k = samplesPerStrip - 1;
        out.set(k, px[k] - qx[k], py[k] - qy[k], pz[k] - qz[k], px[1] - qx[k], py[1] - qy[k], pz[1] - qz[k]);
    }
    // Then, in strip order, a degenerate face (collinear or coincident vertices) keeps the last
    // normal found in this rebuild.
    ofVec3f current = fallbackNormal;
    for (int s = 0; s < stripsPerRing; ++s) {
        const int second = (s == stripsPerRing - 1) ? 0 : s + 1;
        const PairNormals& pair = pairs[s];
        ofVec3f* v = vertices[s];
        ofVec3f* n = normals[s];
        for (int k = 0; k < samplesPerStrip; ++k) {
            v[2 * k].set(cornerX[s][k], cornerY[s][k], cornerZ[s][k]);
            v[2 * k + 1].set(cornerX[second][k], cornerY[second][k], cornerZ[second][k]);
            if (pair.length[k] != 0.0f) current.set(pair.unitX[k], pair.unitY[k], pair.unitZ[k]);
            n[2 * k] = current;
            n[2 * k + 1] = current;
        }
    }
}
