#pragma once
// Reads exported ring files back with outside tools, for tests: admesh's report on an STL, the
// triangles of a binary STL decoded by hand, and the mesh of a 3MF through lib3mf's reader.
// Nothing here is shared with the program's writers.

#include <array>
#include <string>
#include <utility>
#include <vector>

struct AdmeshReport {
    bool ran = false;  // admesh started and printed its results
    int facets = -1, disconnectedFacets = -1, parts = -1, degenerateFacets = -1;
    int facetsReversed = -1, backwardsEdges = -1, normalsFixed = -1, edgesFixed = -1;
    int facetsAdded = -1, facetsRemoved = -1;
    double volume = 0;
    std::string output;

    // What a slicer would object to, one phrase per figure that is not as a closed solid of
    // `facets` triangles in one part has it (admesh mended nothing); empty when there is none.
    std::string defects(int facets) const;
};
AdmeshReport runAdmesh(const std::string& stlPath);

struct StlTriangle {
    std::array<float, 3> normal;
    std::array<std::array<float, 3>, 3> corners;
    unsigned attribute;
};
struct StlFile {
    std::string header;
    unsigned count = 0;
    std::vector<StlTriangle> triangles;
};
// False when the file is not a binary STL whose size matches its facet count.
bool readStl(const std::string& path, StlFile& out);

struct ThreeMfMesh {
    bool millimetres = false;
    int objects = 0, buildItems = 0;
    // The model's metadata as lib3mf reads it: names and values in the file's order (lib3mf 1.x
    // hands the text back as it stands in the XML, entities undecoded).
    std::vector<std::pair<std::string, std::string>> metadata;
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::array<unsigned, 3>> triangles;
};
// False (with why) when lib3mf cannot read the file or it holds no mesh object.
bool readThreeMf(const std::string& path, ThreeMfMesh& out, std::string& why);

// A point of an exported file in the design's frame (the ring's axis y), from the file's, laid as
// it is printed: on its lower face the file's (x, y, z) is the design's (x, z + lift, -y), on its
// upper face (x, -(z + lift), y); lift is the design's lowest (upper face: highest, negated) y.
inline std::array<double, 3> designFrame(const std::array<float, 3>& v, bool upsideDown, double lift) {
    if (upsideDown) return {v[0], -(v[2] + lift), v[1]};
    return {v[0], v[2] + lift, -static_cast<double>(v[1])};
}
// Whether --info's "laid:" line says the file lies on its upper face.
inline bool laidUpsideDown(const std::string& info) {
    return info.find("laid: axis along z, on its upper face") != std::string::npos;
}
