#include "ring/My3DObject.h"

#include <cassert>
#include <cmath>

#include "kit/ofGL.h"

namespace {

// Shape modes, in the order of the "shape mode:" list.
enum ShapeMode { kNormal = 0, kWaveAll = 1, kTwist = 2, kSun = 3, kScale = 4 };

// Given to a degenerate pair when no pair before it in the same rebuild had a normal (a collapsed
// first strip, or a ring that is still all zeros): straight up, so lighting stays finite and calm.
const ofVec3f kFallbackNormal(0.0f, 1.0f, 0.0f);

// 180/pi with a minus sign: the sweep turns towards negative angles.
const double kNegativeDegreesPerRadian = -57.29577951308232;

}  // namespace

My3DObject::My3DObject() : stripCount(3), vertexCount(258), angleStep(2.8125) {
    vertices = new ofVec3f*[stripCount];
    colors = new ofFloatColor*[stripCount];
    normals = new ofVec3f*[stripCount];
    for (int s = 0; s < stripCount; ++s) {
        vertices[s] = new ofVec3f[vertexCount];
        colors[s] = new ofFloatColor[vertexCount];
        normals[s] = new ofVec3f[vertexCount];
    }
}

// The vbos are members and go (with their buffers) after this body has freed the arrays.
My3DObject::~My3DObject() {
    for (int s = 0; s < stripCount; ++s) {
        delete[] vertices[s];
        delete[] colors[s];
        delete[] normals[s];
    }
    delete[] vertices;
    delete[] colors;
    delete[] normals;
}

void My3DObject::init(int shapeMode, float ringRadius, float ringOffsetY, float* triangleX, float* triangleY,
                      float waveCycle, float waveWidth) {
    rebuild(shapeMode, ringRadius, ringOffsetY, triangleX, triangleY, waveCycle, waveWidth, true);
}

void My3DObject::rebuild(int shapeMode, float ringRadius, float ringOffsetY, const float* triangleX,
                         const float* triangleY, float waveCycle, float waveWidth, bool upload) {
    assert(triangleX != nullptr && triangleY != nullptr && "the sweep needs three corners");
    // The step is rounded to float once; every sample angle is then i * step in float, which is
    // what puts sample 128 a hair beyond the full turn.
    const float step = static_cast<float>(angleStep / kNegativeDegreesPerRadian);
    const float stepC = step * waveCycle;
    ofVec3f currentNormal = kFallbackNormal;
    for (int s = 0; s < stripCount; ++s) {
        sweepStrip(s, shapeMode, ringRadius, ringOffsetY, triangleX, triangleY, waveCycle, waveWidth, step,
                   stepC);
        computeStripNormals(s, currentNormal);
        if (upload) uploadStrip(s);
    }
}

void My3DObject::sweepStrip(int s, int shapeMode, float ringRadius, float ringOffsetY, const float* triangleX,
                            const float* triangleY, float waveCycle, float waveWidth, float step, float stepC) {
    const int second = (s == stripCount - 1) ? 0 : s + 1;
    const float cornerX[2] = {triangleX[s], triangleX[second]};
    const float cornerY[2] = {triangleY[s], triangleY[second]};
    const bool placed = shapeMode >= kNormal && shapeMode <= kScale;

    // Polar form of the corners for the twist and scale modes: r and a in float, as the
    // section is turned and scaled about its origin.
    float cornerR[2], cornerA[2];
    for (int c = 0; c < 2; ++c) {
        cornerR[c] = std::sqrt(cornerX[c] * cornerX[c] + cornerY[c] * cornerY[c]);
        cornerA[c] = std::atan2(cornerY[c], cornerX[c]);
    }

    ofVec3f* v = vertices[s];
    ofFloatColor* col = colors[s];
    for (int i = 0, j = 0; j < vertexCount; ++i, j += 2) {
        const float theta = static_cast<float>(i) * step;
        if (placed) {
            const float cosT = std::cos(theta);
            const float sinT = std::sin(theta);
            for (int c = 0; c < 2; ++c) {
                const float x = cornerX[c];
                const float y = cornerY[c];
                ofVec3f& out = v[j + c];
                switch (shapeMode) {
                    case kNormal: {
                        const float rho = x + ringRadius;
                        out.set(rho * cosT, y + ringOffsetY, rho * sinT);
                        break;
                    }
                    case kWaveAll: {
                        const float wave = waveWidth * std::cos(waveCycle * theta);
                        const float rho = x + ringRadius;
                        out.set(rho * cosT, y + ringOffsetY + wave, rho * sinT);
                        break;
                    }
                    case kSun: {
                        const float wave = waveWidth * std::cos(waveCycle * theta);
                        const float rho = x + ringRadius + wave;
                        out.set(rho * cosT, y + ringOffsetY, rho * sinT);
                        break;
                    }
                    case kTwist: {
                        // The turned section is formed in double and only the stored coordinates
                        // are rounded, so the seam's lighting does not depend on float error here.
                        const float turn = waveCycle * theta;
                        const double angle = static_cast<double>(cornerA[c]) + static_cast<double>(turn);
                        const double r = cornerR[c];
                        const double rho = static_cast<double>(ringRadius) + r * std::cos(angle);
                        const double h = static_cast<double>(ringOffsetY) + r * std::sin(angle);
                        out.set(static_cast<float>(rho * static_cast<double>(cosT)), static_cast<float>(h),
                                static_cast<float>(rho * static_cast<double>(sinT)));
                        break;
                    }
                    case kScale: {
                        // The phase is i * stepC, not theta * C: the two differ in the last bits.
                        const float phase = static_cast<float>(i) * stepC;
                        const float sinPhase = std::sin(phase);
                        const double r = cornerR[c];
                        const float scaledR = static_cast<float>(r + r * 0.5 * static_cast<double>(sinPhase));
                        const double a = cornerA[c];
                        const double rho =
                            static_cast<double>(ringRadius) + static_cast<double>(scaledR) * std::cos(a);
                        const double h =
                            static_cast<double>(ringOffsetY) + static_cast<double>(scaledR) * std::sin(a);
                        out.set(static_cast<float>(rho * static_cast<double>(cosT)), static_cast<float>(h),
                                static_cast<float>(rho * static_cast<double>(sinT)));
                        break;
                    }
                }
            }
        }
        // Colours are rewritten even when an unknown mode leaves the positions alone.
        col[j].set(1.0f, 1.0f, 1.0f, 1.0f);
        col[j + 1].set(1.0f, 1.0f, 1.0f, 1.0f);
    }
}

void My3DObject::computeStripNormals(int s, ofVec3f& currentNormal) {
    const ofVec3f* v = vertices[s];
    ofVec3f* n = normals[s];
    for (int k = 0; k < vertexCount; k += 2) {
        const ofVec3f& p = v[k];
        const ofVec3f& q = v[k + 1];
        // The last pair repeats sample 0 (up to rounding), so it takes the strip's first face:
        // vertex 0 would lie a rounding error behind it and give a normal pointing the wrong way.
        const ofVec3f& next = (k >= vertexCount - 2) ? v[2] : v[k + 2];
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

void My3DObject::uploadStrip(int s) {
    vbos[s].setVertexData(vertices[s], vertexCount, GL_DYNAMIC_DRAW);
    vbos[s].setColorData(colors[s], vertexCount, GL_DYNAMIC_DRAW);
    vbos[s].setNormalData(normals[s], vertexCount, GL_DYNAMIC_DRAW);
}

void My3DObject::customDraw() {
    for (int s = 0; s < stripCount; ++s) vbos[s].draw(GL_TRIANGLE_STRIP, 0, vertexCount);
}
