#include "ring/RingSweep.h"

#include <cassert>
#include <cmath>

#include "kit/ofConstants.h"

namespace {

// Shape modes, in the order of the "shape mode:" list.
enum ShapeMode { kNormal = 0, kWaveAll = 1, kTwist = 2, kSun = 3, kScale = 4 };

// Given to a degenerate pair when no pair before it in the same rebuild had a normal (a collapsed
// first strip, or a ring that is still all zeros): straight up, so lighting stays finite and calm.
const ofVec3f kFallbackNormal(0.0f, 1.0f, 0.0f);

// The step is rounded to float once; every sample angle is then i * step in float, which is
// what puts sample 128 a hair beyond the full turn. The minus sign: the sweep turns towards
// negative angles.
float sampleStep() { return static_cast<float>(RingSweep::kAngleStep / -ofRadToDeg); }

}  // namespace

RingSweep::RingSweep() {
    for (int s = 0; s < kStripCount; ++s) {
        vertices[s] = new ofVec3f[kVertexCount];
        colors[s] = new ofFloatColor[kVertexCount];
        normals[s] = new ofVec3f[kVertexCount];
    }
}

RingSweep::~RingSweep() {
    for (int s = 0; s < kStripCount; ++s) {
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
    // The angles are the same for all three strips: take their cosines and sines once.
    float cosTheta[kSampleCount], sinTheta[kSampleCount];
    for (int i = 0; i < kSampleCount; ++i) {
        const float theta = static_cast<float>(i) * step;
        cosTheta[i] = std::cos(theta);
        sinTheta[i] = std::sin(theta);
    }
    const Sweep sweep = {shapeMode, ringRadius, ringOffsetY,      triangleX, triangleY, waveCycle,
                         waveWidth, step,       step * waveCycle, cosTheta,  sinTheta};
    ofVec3f currentNormal = kFallbackNormal;
    for (int s = 0; s < kStripCount; ++s) {
        sweepStrip(s, sweep);
        computeStripNormals(s, currentNormal);
    }
}

void RingSweep::sweepStrip(int s, const Sweep& sweep) {
    ofVec3f* v = vertices[s];
    if (sweep.shapeMode >= kNormal && sweep.shapeMode <= kScale) {
        // Neighbouring strips share a corner, and a corner lands in the same place in every
        // strip that has it: take it from the strip that already placed it in this rebuild
        // rather than work the twist's double-precision trigonometry out twice.
        const int second = (s == kStripCount - 1) ? 0 : s + 1;
        if (s > 0) {
            copyColumn(vertices[s - 1], 1, v, 0);
        } else {
            placeCorner(v, 0, sweep.triangleX[s], sweep.triangleY[s], sweep);
        }
        if (second == 0 && s > 0) {
            copyColumn(vertices[0], 0, v, 1);
        } else {
            placeCorner(v, 1, sweep.triangleX[second], sweep.triangleY[second], sweep);
        }
    }
    // An unknown mode keeps the positions of the last rebuild (zeros before the first), but the
    // colours are rewritten all the same.
    ofFloatColor* col = colors[s];
    for (int j = 0; j < kVertexCount; ++j) col[j].set(1.0f, 1.0f, 1.0f, 1.0f);
}

void RingSweep::copyColumn(const ofVec3f* from, int fromColumn, ofVec3f* to, int toColumn) {
    for (int j = 0; j < kVertexCount; j += 2) to[j + toColumn] = from[j + fromColumn];
}

void RingSweep::placeCorner(ofVec3f* v, int column, float x, float y, const Sweep& sweep) {
    const float R = sweep.ringRadius, H = sweep.ringOffsetY, C = sweep.waveCycle, W = sweep.waveWidth;
    const float* cosT = sweep.cosTheta;
    const float* sinT = sweep.sinTheta;
    const int samples = kSampleCount;
    // Polar form of the corner for the twist and scale modes, in float: the section turns and
    // scales about its origin.
    const float r = std::sqrt(x * x + y * y);
    const float a = std::atan2(y, x);
    // Twist and scale place the turned or scaled corner in double and round only the stored
    // coordinates, so that the seam's lighting does not hang on float error in the trigonometry.
    auto placeInDouble = [](ofVec3f& out, double rho, double h, float cosTheta, float sinTheta) {
        out.set(static_cast<float>(rho * static_cast<double>(cosTheta)), static_cast<float>(h),
                static_cast<float>(rho * static_cast<double>(sinTheta)));
    };

    switch (sweep.shapeMode) {
        case kNormal:
            for (int i = 0; i < samples; ++i) {
                const float rho = x + R;
                v[2 * i + column].set(rho * cosT[i], y + H, rho * sinT[i]);
            }
            break;
        case kWaveAll:
            for (int i = 0; i < samples; ++i) {
                const float theta = static_cast<float>(i) * sweep.step;
                const float wave = W * std::cos(C * theta);  // the same lift for the whole section
                const float rho = x + R;
                v[2 * i + column].set(rho * cosT[i], y + H + wave, rho * sinT[i]);
            }
            break;
        case kSun:
            for (int i = 0; i < samples; ++i) {
                const float theta = static_cast<float>(i) * sweep.step;
                const float wave = W * std::cos(C * theta);
                const float rho = x + R + wave;
                v[2 * i + column].set(rho * cosT[i], y + H, rho * sinT[i]);
            }
            break;
        case kTwist:
            for (int i = 0; i < samples; ++i) {
                const float theta = static_cast<float>(i) * sweep.step;
                const float turn = C * theta;
                const double angle = static_cast<double>(a) + static_cast<double>(turn);
                const double rho = static_cast<double>(R) + static_cast<double>(r) * std::cos(angle);
                const double h = static_cast<double>(H) + static_cast<double>(r) * std::sin(angle);
                placeInDouble(v[2 * i + column], rho, h, cosT[i], sinT[i]);
            }
            break;
        case kScale: {
            const double cosA = std::cos(static_cast<double>(a));
            const double sinA = std::sin(static_cast<double>(a));
            const double rd = r;
            for (int i = 0; i < samples; ++i) {
                // The phase is i * stepC, not theta * C: the two differ in the last bits.
                const double sinPhase = std::sin(static_cast<float>(i) * sweep.stepC);
                // The scaled radius is kept as a float, as the corner arrays are.
                const double scaledR = static_cast<float>(rd + rd * 0.5 * sinPhase);
                placeInDouble(v[2 * i + column], static_cast<double>(R) + scaledR * cosA,
                              static_cast<double>(H) + scaledR * sinA, cosT[i], sinT[i]);
            }
            break;
        }
        default:
            assert(false && "placeCorner is only called for a known shape mode");
    }
}

void RingSweep::computeStripNormals(int s, ofVec3f& currentNormal) {
    const ofVec3f* v = vertices[s];
    ofVec3f* n = normals[s];
    for (int k = 0; k < kVertexCount; k += 2) {
        const ofVec3f& p = v[k];
        const ofVec3f& q = v[k + 1];
        // The last pair repeats sample 0 (up to rounding), so it takes the strip's first face:
        // vertex 0 would lie a rounding error behind it and give a normal pointing the wrong way.
        const ofVec3f& next = (k >= kVertexCount - 2) ? v[2] : v[k + 2];
        const ofVec3f a = p - q;
        const ofVec3f b = next - q;
        const float nx = a.z * b.y - b.z * a.y;
        const float ny = b.z * a.x - b.x * a.z;
        const float nz = a.y * b.x - b.y * a.x;
        const float length = std::sqrt(nz * nz + (nx * nx + ny * ny));
        // A degenerate face (collinear or coincident vertices) keeps the last normal found.
        if (length != 0.0f) currentNormal.set(nx / length, ny / length, nz / length);
        n[k] = currentNormal;
        n[k + 1] = currentNormal;
    }
}
