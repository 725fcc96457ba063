#pragma once
// The ring's sheet in three short lines, as the "triangle settings" panel shows it and the
// command line prints it: sizes, band and wall, and what stands in the way of making it or the
// weight in silver. Owns its measure and its texts; reads the solid only.

#include <string>

#include "ring/RingMeasure.h"
#include "ring/RingSolid.h"

class RingReadout {
public:
    static constexpr int lineCount = 3;
    // What fits inside the panel's frame in its bitmap font of 8 pixels a character.
    static constexpr std::size_t lineLength = 32;  // characters

    RingReadout();

    // Measures the solid and rewrites the three lines. Allocates nothing once the lines have
    // their full length and the measure its arrays.
    void update(const RingSolid& solid);

    const RingMeasure& measure() const { return measure_; }
    // The solid's volume, mm^3: worked out by update only when the ring can be made (it is not
    // a solid otherwise), else 0.
    double volume() const { return volume_; }

    // Line 0: inner diameter, ISO and US sizes (or "bangle"); line 1: band height x radial
    // thickness and the thinnest wall; line 2: the worst obstacle, or the weight in silver.
    const std::string& line(int index) const { return lines_[index]; }

    // The obstacle of line 2, worst first; empty when the ring can be made.
    static const char* obstacle(const RingMeasure& measure);

private:
    RingMeasure measure_;
    double volume_ = 0;
    std::string lines_[lineCount];
};
