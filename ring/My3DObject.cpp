/*
 * Keeps the ring's three strips and the inscription's outlines in vertex buffers and draws them.
 * init has the sweep recompute its arrays and then copies them to the buffers, while setLetters
 * fills a separate buffer, so either can be refreshed without the other.
 */
#include "ring/My3DObject.h"

#include "kit/ofGL.h"

My3DObject::My3DObject()
    : stripCount(RingSweep::stripsPerRing),
      vertexCount(RingSweep::stripVertexCount),
      angleStep(RingSweep::sampleAngleStep) {
    // Borrowed pointers, set in the body because sweep is declared after them and is not yet
    // constructed when their turn in the initialiser list comes.
    vertices = sweep.vertices;
    colors = sweep.colors;
    normals = sweep.normals;
}

// The vbos release their buffers as members; the sweep frees the arrays.
My3DObject::~My3DObject() {}

void My3DObject::init(int shapeMode, float ringRadius, float ringOffsetY, float* triangleX, float* triangleY,
                      float waveCycle, float waveWidth) {
    sweep.rebuild(shapeMode, ringRadius, ringOffsetY, triangleX, triangleY, waveCycle, waveWidth);
    // Uploaded only once all three strips are complete: the arrays are the sweep's, the buffers
    // copies of them.
    for (int s = 0; s < stripCount; ++s) {
        vbos[s].setVertexData(vertices[s], vertexCount, GL_DYNAMIC_DRAW);
        vbos[s].setColorData(colors[s], vertexCount, GL_DYNAMIC_DRAW);
        vbos[s].setNormalData(normals[s], vertexCount, GL_DYNAMIC_DRAW);
    }
}

void My3DObject::customDraw() {
    for (int s = 0; s < stripCount; ++s) vbos[s].draw(GL_TRIANGLE_STRIP, 0, vertexCount);
}

void My3DObject::setLetters(const std::vector<std::vector<ofVec3f>>& outlines) {
    std::vector<ofVec3f> segments;
    for (const std::vector<ofVec3f>& loop : outlines) {
        for (std::size_t k = 0; k < loop.size(); ++k) {
            segments.push_back(loop[k]);
            // The modulo joins the last point to the first, closing the loop: four points give
            // eight vertices, ending with the pair 3 to 0. An empty loop adds nothing.
            segments.push_back(loop[(k + 1) % loop.size()]);
        }
    }
    // This count also decides whether drawLetters draws, so it drops to zero along with the
    // buffer.
    letterVertexCount = static_cast<int>(segments.size());
    if (letterVertexCount > 0) {
        letterVbo.setVertexData(segments.data(), letterVertexCount, GL_DYNAMIC_DRAW);
    } else {
        letterVbo.clear();
    }
}

void My3DObject::drawLetters() const {
    if (letterVertexCount > 0) letterVbo.draw(GL_LINES, 0, letterVertexCount);
}
