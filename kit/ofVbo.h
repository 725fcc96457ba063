#pragma once
// Vertex, colour and normal arrays in graphics-card buffers, drawn with glDrawArrays.
// The graphics buffers come into being at the first upload of each kind; nothing here touches
// OpenGL before that, so an ofVbo can be constructed and destroyed without a context.

#include "kit/ofColor.h"
#include "kit/ofVec3f.h"

class ofMesh;

class ofVbo {
public:
    ofVbo();
    ~ofVbo();

    // Each call replaces the whole buffer (total elements: 12 bytes per ofVec3f, 16 per
    // ofFloatColor) with the given usage hint (GL_STATIC_DRAW, GL_DYNAMIC_DRAW, ...).
    // A null pointer is ignored. The first vertex upload makes the buffer drawable.
    void setVertexData(const ofVec3f* vertices, int total, int usage);
    void setColorData(const ofFloatColor* colors, int total, int usage);
    void setNormalData(const ofVec3f* normals, int total, int usage);
    // Uploads the mesh's vertices, colours and normals (each where the mesh has any).
    void setMesh(const ofMesh& mesh, int usage);

    // Does nothing if no vertex data was ever set. Otherwise enables the arrays the buffer
    // holds, draws `total` vertices from `first` in `drawMode` (GL_TRIANGLE_STRIP, GL_LINES, ...),
    // then disables the colour and normal arrays and unbinds the buffers. Drawn under the
    // lighting in force: a buffer with normals is lit through them; one without through the
    // current normal, or, drawn as lines or points, through the normal facing the eye
    // (ofSetViewerFacingNormal), as the kit's own lines are. The current colour and normal, the enables
    // and the vertex array's enable are left as found. A range past the uploaded vertices is
    // cut short; colour or normal arrays shorter than the range are not used.
    void draw(int drawMode, int first, int total) const;

    bool getIsAllocated() const { return vertId != 0; }
    // Graphics buffer names (0 while not created), element counts and usage of the last
    // upload of each kind; for tests that read a buffer back.
    unsigned int getVertId() const { return vertId; }
    unsigned int getColorId() const { return colorId; }
    unsigned int getNormalId() const { return normalId; }
    int getNumVertices() const { return numVertices; }
    int getNumColors() const { return numColors; }
    int getNumNormals() const { return numNormals; }
    int getVertUsage() const { return vertUsage; }

    void clear();  // releases the graphics buffers

private:
    ofVbo(const ofVbo&) = delete;
    ofVbo& operator=(const ofVbo&) = delete;

    unsigned int vertId = 0, colorId = 0, normalId = 0;
    int numVertices = 0, numColors = 0, numNormals = 0;
    int vertUsage = 0, colorUsage = 0, normalUsage = 0;
    bool hasColors = false, hasNormals = false;
};
