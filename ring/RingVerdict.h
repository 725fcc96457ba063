#pragma once
// Whether a ring can be made by a process, measured on the exported solid: the first rule that
// fails, and where, or "ready". A solid that passes through itself is no solid (the export is
// refused); every other rule only warns. The bounds of a finger ring's sense of size are here
// with their source; the process's own rules are in MakingProcess. Plain text and numbers.

#include <cstddef>
#include <string>
#include <vector>

#include "ring/MakingProcess.h"
#include "ring/Metals.h"

// What the verdict is given: the measures of the solid as it is written.
struct VerdictFacts {
    const MakingProcess* process = nullptr;
    const Metal* metal = nullptr;
    bool crosses = false;      // two facets cross
    double crossingAngle = 0;  // degrees round the ring
    bool wallFound = false;
    double wall = 0, wallAngle = 0;  // mm through the metal where thinnest, and its angle
    double bandHeight = 0;           // mm along the axis
    double bandThickness = 0;        // mm out from the axis
    double volume = 0;               // mm^3
    bool inscribed = false;
    double stroke = 0, depth = 0;  // mm: the inscription's thinnest stroke and its depth
    bool laid = false;             // the file's laying was measured:
    double firstLayerWidth = 0;    // mm: the widest its first layer is across the band (RingLaying)
};

class RingVerdict {
public:
    // What a finger ring usually is (jewellers' and ring makers' catalogues: bands 2 to 12 mm
    // high and 1.2 to 3 mm thick; a silver band weighs 3 to 20 g): beyond that is a bangle, a
    // sculpture or a mistake, and the user is told.
    static constexpr double lowestBand = 2, highestBand = 12;  // mm
    static constexpr double thickestBand = 3;                  // mm
    // 20 g of sterling silver: the volume of the heaviest usual band, in any material.
    static constexpr double heaviestSilverBand = 20;  // g

    // How a problem is worded: in full, as --info and the sheet give it ("wall 0.62 mm at 212°,
    // needs 0.8"), or brief, for the one line of the window's readout ("wall 0.62 at 212° < 0.8":
    // the same figures, bound and angle, in at most briefLength characters).
    enum class Wording { full, brief };
    static constexpr std::size_t briefLength = 24;  // characters
    // Every rule that fails, worst first, as "wall 0.62 mm at 212°, needs 0.8".
    static std::vector<std::string> problems(const VerdictFacts& facts, Wording wording = Wording::full);
    // "cast in metal: ready", or the process and its first problem.
    static std::string line(const VerdictFacts& facts);
    // Why the solid is refused ("the band passes through itself at 212°"), or "".
    static std::string refusal(const VerdictFacts& facts);
    // An angle round the ring as the verdict writes it: whole degrees, 0 to 359.
    static std::string degrees(double angle);
    // The thinnest wall as the sheet gives it: "0.62 mm through the metal, at 212°" where it was
    // found, else the section's, "0.73 mm in the section through the axis" (a ring refused before
    // it was judged).
    static std::string wallText(const VerdictFacts& facts, double sectionWall);
};
