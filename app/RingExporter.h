#pragma once
// Writes the ring's solid as a printable file: binary STL or 3MF by the path's extension, in
// millimetres, through a synced temporary file beside the target so that no partial file ever
// carries the target's name. Reads the solid and its measure only; refuses a ring that is not a
// solid.

#include <string>

#include "design/RingPipeline.h"
#include "ring/RingMeasure.h"
#include "ring/RingSolid.h"

class RingExporter {
public:
    enum class Format { Unknown, Stl, ThreeMf };

    // By the extension, in any case: ".stl" or ".3mf".
    static Format formatOf(const std::string& path);

    // The file's whole contents (the STL's: RingStl::bytes). A 3MF package with one mesh object of shared vertices and a build item, unit millimetre.
    // False with the library's reason in why when lib3mf fails.
    static bool threeMfBytes(const RingSolid& mesh, std::string& bytes, std::string& why);

    // Writes the solid, measured by measure. True when the file is in place and synced. Nothing is written when the format or the ring is refused, when the
    // folder is missing or cannot be written, or when something is at the path and replace is
    // false; failure() then says why.
    bool write(const RingSolid& mesh, const RingMeasure& measure, const std::string& path, bool replace);
    // The same for a ring the pipeline built: its refusal, already worked out by
    // RingPipeline::build from the same measure and solid, is taken as it is.
    bool write(const RingBuild& build, const std::string& path, bool replace);
    const std::string& failure() const { return why; }

private:
    bool fail(std::string reason);
    bool writeSolid(const RingSolid& mesh, const std::string& path, bool replace);

    std::string why;
};
