#include "ring/RingSweep.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "kit/ofConstants.h"
#include "ring/ShapeModes.h"

namespace {

// Given to a degenerate pair when no pair before it in the same rebuild had a normal (a collapsed
// first strip, or a ring that is still all zeros): straight up, so lighting stays finite and calm.
const ofVec3f fallbackNormal(0.0f, 1.0f, 0.0f);

// The step is rounded to float once; every sample angle is then i * step in float, which is
// what puts sample 128 a hair beyond the full turn. The minus sign: the sweep turns towards
// negative angles.
float sampleStep() { return static_cast<float>(RingSweep::sampleAngleStep / -ofRadToDeg); }

// The sample angles' cosines and sines: the same for every rebuild, every strip and every corner.
struct SampleTable {
    float index[RingSweep::samplesPerStrip];  // the sample numbers, as floats
    float cosTheta[RingSweep::samplesPerStrip];
    float sinTheta[RingSweep::samplesPerStrip];
};

const SampleTable& sampleTable() {
    static const SampleTable table = [] {
        SampleTable t;
        for (int i = 0; i < RingSweep::samplesPerStrip; ++i) {
            const float theta = RingSweep::sampleAngle(i);
            t.index[i] = static_cast<float>(i);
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
    const SampleTable& table = sampleTable();
    const ShapeSamples samples = {samplesPerStrip, table.index, sampleStep(), table.cosTheta, table.sinTheta,
                                  ringRadius,      ringOffsetY, waveCycle,    waveWidth};
    if (isShapeMode(shapeMode)) {
        const ShapeMode& mode = shapeModes()[shapeMode];
        float sampleTerm[samplesPerStrip] = {};
        if (mode.sampleTerms != nullptr) mode.sampleTerms(samples, sampleTerm);
        for (int c = 0; c < stripsPerRing; ++c)
            mode.placeCorner(samples, sampleTerm, triangleX[c], triangleY[c], cornerX[c], cornerY[c], cornerZ[c]);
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
