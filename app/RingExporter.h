#pragma once
// Writes the ring's solid as a printable file: binary STL or 3MF by the path's extension, in
// millimetres, laid as it is printed (RingLaying: the axis along z, the band on z = 0 on its
// flatter face), through a synced temporary file beside the target so that no partial file ever
// carries the target's name. A 3MF names the design it was made from in its metadata. Reads the
// solid and its measure only; refuses a ring that is not a solid.

#include <string>
#include <utility>
#include <vector>

#include "design/RingPipeline.h"
#include "ring/RingMeasure.h"
#include "ring/RingSolid.h"

class RingExporter {
public:
    enum class Format { Unknown, Stl, ThreeMf };

    // By the extension, in any case: ".stl" or ".3mf".
    static Format formatOf(const std::string& path);

    // A 3MF package's metadata: names and values, in the order written.
    using Metadata = std::vector<std::pair<std::string, std::string>>;

    // The file's whole contents for a mesh as it is given (the STL's: RingStl::bytes). A 3MF
    // package with the metadata, one mesh object of shared vertices and a build item, unit
    // millimetre. False with the library's reason in why when lib3mf fails.
    static bool threeMfBytes(const RingSolid& mesh, const Metadata& metadata, std::string& bytes, std::string& why);
    static bool threeMfBytes(const RingSolid& mesh, std::string& bytes, std::string& why) {
        return threeMfBytes(mesh, Metadata(), bytes, why);
    }
    // The metadata of a design's 3MF (DesignOptions::threeMfMetadata); of a solid without its
    // design, the application alone.
    static Metadata metadataOf(const RingDesign* design);

    // Writes the solid, measured by measure, laid as it is printed. True when the file is in
    // place and synced. Nothing is written when the format or the ring is refused, when the
    // folder is missing or cannot be written, or when something is at the path and replace is
    // false; failure() then says why. A 3MF names the design when one is given.
    bool write(const RingSolid& mesh, const RingMeasure& measure, const std::string& path, bool replace,
               const RingDesign* design = nullptr);
    // The same for a ring the pipeline built: its refusal, already worked out by
    // RingPipeline::build from the same measure and solid, is taken as it is.
    bool write(const RingBuild& build, const std::string& path, bool replace);
    const std::string& failure() const { return why; }

private:
    bool fail(std::string reason);
    bool writeSolid(const RingSolid& mesh, const Metadata& metadata, const std::string& path, bool replace);

    std::string why;
};
