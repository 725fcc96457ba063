#include "kit/ofVbo.h"

#include "kit/ofGL.h"
#include "kit/ofGraphics.h"
#include "kit/ofMesh.h"

namespace {

bool isLineOrPointMode(int mode) {
    return mode == GL_POINTS || mode == GL_LINES || mode == GL_LINE_STRIP || mode == GL_LINE_LOOP;
}

// Creates the buffer on first use and replaces its whole contents; leaves no buffer bound.
void upload(unsigned int& id, const void* data, int total, int elementBytes, int usage) {
    if (id == 0) {
        GLuint name = 0;
        glGenBuffers(1, &name);
        id = name;
    }
    glBindBuffer(GL_ARRAY_BUFFER, id);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(total > 0 ? total : 0) * elementBytes, data, GLenum(usage));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void release(unsigned int& id) {
    if (id == 0) return;
    GLuint name = id;
    glDeleteBuffers(1, &name);
    id = 0;
}

}  // namespace

ofVbo::ofVbo() {}

ofVbo::~ofVbo() { clear(); }

void ofVbo::setVertexData(const ofVec3f* vertices, int total, int usage) {
    if (!vertices) return;
    upload(vertId, vertices, total, int(sizeof(ofVec3f)), usage);
    numVertices = total;
    vertUsage = usage;
}

void ofVbo::setColorData(const ofFloatColor* colors, int total, int usage) {
    if (!colors) return;
    upload(colorId, colors, total, int(sizeof(ofFloatColor)), usage);
    numColors = total;
    colorUsage = usage;
    hasColors = true;
}

void ofVbo::setNormalData(const ofVec3f* normals, int total, int usage) {
    if (!normals) return;
    upload(normalId, normals, total, int(sizeof(ofVec3f)), usage);
    numNormals = total;
    normalUsage = usage;
    hasNormals = true;
}

void ofVbo::setMesh(const ofMesh& mesh, int usage) {
    if (mesh.getNumVertices() > 0) setVertexData(mesh.getVertices().data(), mesh.getNumVertices(), usage);
    if (mesh.getNumColors() > 0) setColorData(mesh.getColors().data(), mesh.getNumColors(), usage);
    if (mesh.getNumNormals() > 0) setNormalData(mesh.getNormals().data(), mesh.getNumNormals(), usage);
}

void ofVbo::draw(int drawMode, int first, int total) const {
    if (vertId == 0 || first < 0 || total <= 0) return;
    // Never read past what was uploaded: GL would raise an error or read garbage.
    if (first + total > numVertices) total = numVertices - first;
    if (total <= 0) return;
    const int last = first + total;
    const bool useColors = hasColors && numColors >= last;
    const bool useNormals = hasNormals && numNormals >= last;

    // The current colour and normal become undefined when arrays feed them: both are put back
    // by the attribute pop. A buffer without normals is lit through the current normal, and
    // lines and points through the one facing the eye, as the kit's own lines are.
    glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
    if (!useNormals && isLineOrPointMode(drawMode)) ofSetViewerFacingNormal();
    const GLboolean vertexArrayWasOn = glIsEnabled(GL_VERTEX_ARRAY);

    glEnableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, vertId);
    glVertexPointer(3, GL_FLOAT, sizeof(ofVec3f), nullptr);
    if (useColors) {
        glEnableClientState(GL_COLOR_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, colorId);
        glColorPointer(4, GL_FLOAT, sizeof(ofFloatColor), nullptr);
    }
    if (useNormals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glBindBuffer(GL_ARRAY_BUFFER, normalId);
        glNormalPointer(GL_FLOAT, sizeof(ofVec3f), nullptr);
    }

    glDrawArrays(GLenum(drawMode), first, total);

    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    if (!vertexArrayWasOn) glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glPopAttrib();
}

void ofVbo::clear() {
    release(vertId);
    release(colorId);
    release(normalId);
    numVertices = numColors = numNormals = 0;
    vertUsage = colorUsage = normalUsage = 0;
    hasColors = hasNormals = false;
}
