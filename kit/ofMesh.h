/*
 * Collects mesh data in three independent arrays. Nothing keeps their lengths equal, so code that
 * pairs a vertex with a colour or normal by index has to compare the counts first.
 */
#pragma once
// Vertices, colours and normals in main memory, kept in the order they are added.

#include <vector>

#include "kit/ofColor.h"
#include "kit/ofVec3f.h"

class ofMesh {
public:
    void addVertex(const ofVec3f& v) { vertices.push_back(v); }
    void addColor(const ofFloatColor& c) { colors.push_back(c); }
    void addNormal(const ofVec3f& n) { normals.push_back(n); }
    void clear() { vertices.clear(); colors.clear(); normals.clear(); }

    // The references follow later changes to the mesh, but adding an element may move the storage
    // and invalidate pointers and iterators into it.
    const std::vector<ofVec3f>& getVertices() const { return vertices; }
    const std::vector<ofFloatColor>& getColors() const { return colors; }
    const std::vector<ofVec3f>& getNormals() const { return normals; }
    int getNumVertices() const { return static_cast<int>(vertices.size()); }
    int getNumColors() const { return static_cast<int>(colors.size()); }
    int getNumNormals() const { return static_cast<int>(normals.size()); }

private:
    std::vector<ofVec3f> vertices;
    std::vector<ofFloatColor> colors;
    std::vector<ofVec3f> normals;
};
