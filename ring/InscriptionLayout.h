#pragma once
// An inscription laid out flat: the glyphs' outlines placed along the line with the font's
// advances and kerning, joined into the regions of ink (each an outer polygon and its holes),
// centred on the middle of their ink. Millimetres; u runs along the line as it is read, v up the
// letters. Also what a maker checks of it: the area, the extents, the thinnest stroke.

#include <string>
#include <vector>

#include "ring/InscriptionFont.h"

class InscriptionLayout {
public:
    using Point = InscriptionFont::Point;
    using Contour = InscriptionFont::Contour;
    struct Region {
        Contour outer;               // counter-clockwise
        std::vector<Contour> holes;  // clockwise
    };

    static constexpr double lowestLetterHeight = 0.8;   // mm
    static constexpr double highestLetterHeight = 3.0;  // mm
    // The height of the capitals when none is chosen: the band's height less a millimetre, at
    // most 2 mm, at least the lowest.
    static double defaultLetterHeight(double bandHeight);

    // Lays text out with capitals letterHeight high, the outlines within tolerance (mm). False
    // with why when the font has no glyph for a character.
    static bool lay(const std::u32string& text, const InscriptionFont& font, double letterHeight,
                    double tolerance, InscriptionLayout& out, std::string& why);

    std::u32string text;
    double letterHeight = 0;
    std::vector<Region> regions;   // disjoint; empty for a text of spaces
    double width = 0, height = 0;  // the ink's extents along and across the line
    // Ink width of the first k + 1 characters (0 while they are all spaces).
    std::vector<double> prefixWidths;

    // Area of the ink (mm^2): outers less holes.
    double area() const;
    // The width of the narrowest stroke (mm), to within resolution: the smallest diameter of a
    // disc that, rolled everywhere inside the ink, fails to reach a part of it larger than its
    // convex corners explain (a stroke, or the end of one, narrower than the disc). 0 when
    // there is no ink.
    double thinnestStroke(double resolution = 0.002) const;
};
