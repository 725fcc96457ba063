#pragma once
// Writes the welded ring as a printable file: binary STL or 3MF by the path's extension, in
// millimetres, through a synced temporary file beside the target so that no partial file ever
// carries the target's name. Reads the mesh only; refuses a ring that is not a solid.

#include <string>

#include "kit/ofVec3f.h"
#include "ring/RingMeasure.h"
#include "ring/RingMesh.h"

class RingExporter {
public:
    enum class Format { Unknown, Stl, ThreeMf };

    // By the extension, in any case: ".stl" or ".3mf".
    static Format formatOf(const std::string& path);

    // Why this ring is not exported, the worst first, or empty when it is a closed solid: no
    // triangle, a band through or touching the axis (as the readout's third line names them),
    // then triangles that do not close or that face inward.
    static std::string refusalOf(const RingMeasure& measure, const RingMesh& mesh);

    // The file's whole contents. Binary STL: an 80-byte header that does not begin with
    // "solid", the facet count, then per facet its outward normal, three corners counter-
    // clockwise seen from outside and an attribute of 0, all little-endian.
    static std::string stlBytes(const RingMesh& mesh);
    // A 3MF package with one mesh object of shared vertices and a build item, unit millimetre.
    // False with the library's reason in why when lib3mf fails.
    static bool threeMfBytes(const RingMesh& mesh, std::string& bytes, std::string& why);

    // Welds and measures the strips (RingSweep's layout) and writes them. True when the file is
    // in place and synced. Nothing is written when the format or the ring is refused, when the
    // folder is missing or cannot be written, or when something is at the path and replace is
    // false; failure() then says why.
    bool write(const ofVec3f* const* strips, const std::string& path, bool replace);
    const std::string& failure() const { return why; }

private:
    bool fail(std::string reason);

    std::string why;
};
