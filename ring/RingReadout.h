#pragma once
// The ring's sheet in three short lines, as the "triangle settings" panel shows it and the
// command line prints it: sizes, band and wall from the measure of the file's solid, and the
// verdict for the chosen process with the weight in the chosen material (or what stands in the
// way of making it). Each line fits the panel's frame. Owns its texts; reads what it is handed.

#include <cstddef>
#include <string>

#include "ring/Metals.h"
#include "ring/RingMeasure.h"
#include "ring/SizeSystems.h"
#include "ring/RingVerdict.h"

class RingReadout {
public:
    static constexpr int lineCount = 3;
    // What fits inside the panel's frame in its bitmap font of 8 pixels a character.
    static constexpr std::size_t lineLength = 32;  // characters
    // Line 2 while the verdict is being worked out for the lines above it.
    static constexpr const char* measuringText = "measuring the verdict...";

    RingReadout();

    // Lines 0 and 1 from the measure of the solid; line 2 says the verdict is being measured
    // until judged, weighed or refused says what it is. Line 1 gives the section's width as the
    // wall where the band is a solid of revolution (wallInSection: the shape mode revolves), and
    // no wall otherwise until judged: a tilted or twisted band is thinner through the metal than
    // across its section.
    void measured(const RingMeasure& measure, bool wallInSection = true);
    // The system line 0 names the size in beside ISO, the one "ring size:" lists (ISO, whose
    // line gives the US size as a decimal, by default); a size no system has is said in words.
    void setSizeSystem(SizeSystems::System system) { sizeSystem_ = system; }
    // Line 2: the verdict for the facts' process, "cast in metal: ready, ~6.2 g", or its first
    // problem, and the weight in the facts' material. Line 1's wall becomes the wall through the
    // metal where it was found, the one the verdict rules on: a section's width is a wall only
    // where the band is not tilted or twisted round the ring.
    void judged(const VerdictFacts& facts);
    // Line 2: the weight in the material, for a solid that was not judged (an export's).
    void weighed(const Metal& material, double volume);
    // Line 2: why the solid is not made (an obstacle, a refused bore or inscription).
    void refused(const std::string& why);

    // Line 0: inner diameter, ISO and US sizes (or "bangle"); line 1: band height x radial
    // thickness and the thinnest wall (see measured and judged); line 2 as set last. UTF-8.
    const std::string& line(int index) const { return lines_[index]; }

    // The verdict's line as judged writes it: the first of these that fits lineLength
    // characters: the process, the problem in full and the weight; the process, the brief
    // problem and the weight; the process and the problem, in full, then brief; the brief
    // problem and the weight; at last the brief problem, cut to the line if need be.
    static std::string verdictLine(const VerdictFacts& facts);
    // The characters of UTF-8 text (a line's length as the panel draws it).
    static std::size_t characters(const std::string& text);

    // What stands in the way of making the ring, worst first, from the measure alone; empty
    // when nothing does. A band through the axis or no triangle is no solid at all.
    static const char* obstacle(const RingMeasure& measure);

private:
    // Line 1 for these figures (mm) into text, in the first form that fits; a negative wall is
    // not given.
    static void bandLine(double band, double thickness, double wall, char* text, std::size_t size);

    std::string lines_[lineCount];
    SizeSystems::System sizeSystem_ = SizeSystems::System::iso;
};
