#pragma once
// An outline font opened through FreeType, and its glyphs as closed polygons in millimetres:
// the outlines' quadratic and cubic curves flattened so that no point of a curve is further than
// a tolerance from its polygon. Owns the FreeType library and face; nothing else.

#include <array>
#include <string>
#include <vector>

class InscriptionFont {
public:
    using Point = std::array<double, 2>;  // x along the line of text, y up, millimetres
    using Contour = std::vector<Point>;   // closed: the last point joins the first

    // DejaVu Sans Bold of Debian's fonts-dejavu-core: it holds every character the inscription
    // accepts, and its strokes are the widest of the family, the ones a cast ring keeps.
    static const char* const defaultPath;

    InscriptionFont() = default;
    ~InscriptionFont();
    InscriptionFont(const InscriptionFont&) = delete;
    InscriptionFont& operator=(const InscriptionFont&) = delete;

    // False with why when the file cannot be read as a scalable font.
    bool open(const std::string& path, std::string& why);
    bool isOpen() const { return face_ != nullptr; }

    bool hasGlyph(char32_t c) const;
    // The height of the capitals ("H") in font units: the letter height is theirs.
    double capHeight() const { return capHeight_; }
    // In font units.
    double advance(char32_t c) const;
    double kerning(char32_t left, char32_t right) const;

    // The outline of c scaled by mmPerUnit (millimetres per font unit), its curves flattened
    // within tolerance (millimetres). Contours keep the font's direction: TrueType fills what
    // they wind round clockwise, so a union under the non-zero rule gives the ink.
    std::vector<Contour> outline(char32_t c, double mmPerUnit, double tolerance) const;

    // Segments a quadratic (three points) or cubic (four) curve needs so that its polygon stays
    // within tolerance: the chord of a step h strays at most h^2 / 8 times the largest second
    // derivative.
    static int quadraticSegments(const Point& p0, const Point& p1, const Point& p2, double tolerance);
    static int cubicSegments(const Point& p0, const Point& p1, const Point& p2, const Point& p3,
                             double tolerance);

private:
    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    double capHeight_ = 0;
};
