#include "ring/InscriptionFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

const char* const InscriptionFont::defaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

namespace {

using Point = InscriptionFont::Point;

double length(double x, double y) { return std::sqrt(x * x + y * y); }

// What FT_Outline_Decompose walks: one contour at a time, the curves flattened as they come.
struct Flattener {
    double scale, tolerance;
    std::vector<InscriptionFont::Contour> contours;
    Point last{};

    Point at(const FT_Vector* v) const { return {v->x * scale, v->y * scale}; }
    void add(const Point& p) {
        Point& back = contours.back().back();
        if (p[0] != back[0] || p[1] != back[1]) contours.back().push_back(p);
        last = p;
    }
};

int moveTo(const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    f->contours.emplace_back();
    f->last = f->at(to);
    f->contours.back().push_back(f->last);
    return 0;
}

int lineTo(const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    f->add(f->at(to));
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    const Point p0 = f->last, p1 = f->at(control), p2 = f->at(to);
    const int n = InscriptionFont::quadraticSegments(p0, p1, p2, f->tolerance);
    for (int k = 1; k <= n; ++k) {
        const double t = static_cast<double>(k) / n, s = 1 - t;
        f->add({s * s * p0[0] + 2 * s * t * p1[0] + t * t * p2[0],
                s * s * p0[1] + 2 * s * t * p1[1] + t * t * p2[1]});
    }
    return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* f = static_cast<Flattener*>(user);
    const Point p0 = f->last, p1 = f->at(c1), p2 = f->at(c2), p3 = f->at(to);
    const int n = InscriptionFont::cubicSegments(p0, p1, p2, p3, f->tolerance);
    for (int k = 1; k <= n; ++k) {
        const double t = static_cast<double>(k) / n, s = 1 - t;
        const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
        f->add(
            {a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0], a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]});
    }
    return 0;
}

// The font draws the symbols of the Sun and the planets at one weight for all its faces: in the
// bold face their strokes are half as wide as the letters' (0.083 of the capitals' height
// against 0.16). Widened by this many font units they take the letters' weight, and a cast ring
// keeps them as it keeps the letters.
constexpr FT_Pos symbolEmboldening = 110;

bool emboldened(char32_t c) { return c == 0x2609 || (c >= 0x263F && c <= 0x2646); }

}  // namespace

int InscriptionFont::quadraticSegments(const Point& p0, const Point& p1, const Point& p2, double tolerance) {
    // B'' = 2 (p0 - 2 p1 + p2), so a step h strays at most h^2 |p0 - 2 p1 + p2| / 4.
    const double d = length(p0[0] - 2 * p1[0] + p2[0], p0[1] - 2 * p1[1] + p2[1]);
    return std::max(1, static_cast<int>(std::ceil(std::sqrt(d / (4 * tolerance)))));
}

int InscriptionFont::cubicSegments(const Point& p0, const Point& p1, const Point& p2, const Point& p3,
                                   double tolerance) {
    // B'' is 6 times a blend of the two second differences, so a step h strays at most
    // h^2 * 6 * max / 8.
    const double d = std::max(length(p0[0] - 2 * p1[0] + p2[0], p0[1] - 2 * p1[1] + p2[1]),
                              length(p1[0] - 2 * p2[0] + p3[0], p1[1] - 2 * p2[1] + p3[1]));
    return std::max(1, static_cast<int>(std::ceil(std::sqrt(3 * d / (4 * tolerance)))));
}

InscriptionFont::~InscriptionFont() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool InscriptionFont::open(const std::string& path, std::string& why) {
    if (!library_) {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library)) {
            why = "FreeType could not start";
            return false;
        }
        library_ = library;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), 0, &face)) {
        why = "cannot read the font " + path + " (the package fonts-dejavu-core installs it)";
        return false;
    }
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        why = "the font " + path + " has no outlines";
        return false;
    }
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    face_ = face;
    capHeight_ = 0;
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, 'H'), FT_LOAD_NO_SCALE) == 0) {
        FT_BBox box;
        FT_Outline_Get_CBox(&face->glyph->outline, &box);
        capHeight_ = static_cast<double>(box.yMax);
    }
    if (capHeight_ <= 0) capHeight_ = 0.7 * face->units_per_EM;
    return true;
}

bool InscriptionFont::hasGlyph(char32_t c) const {
    return face_ && FT_Get_Char_Index(static_cast<FT_Face>(face_), c) != 0;
}

double InscriptionFont::advance(char32_t c) const {
    auto face = static_cast<FT_Face>(face_);
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE)) return 0;
    return static_cast<double>(face->glyph->advance.x);
}

double InscriptionFont::kerning(char32_t left, char32_t right) const {
    auto face = static_cast<FT_Face>(face_);
    if (!FT_HAS_KERNING(face)) return 0;
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                       FT_KERNING_UNSCALED, &k))
        return 0;
    return static_cast<double>(k.x);
}

std::vector<InscriptionFont::Contour> InscriptionFont::outline(char32_t c, double mmPerUnit,
                                                               double tolerance) const {
    auto face = static_cast<FT_Face>(face_);
    Flattener f{mmPerUnit, tolerance, {}, {}};
    if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE)) return {};
    FT_Outline_Funcs funcs{};
    funcs.move_to = moveTo;
    funcs.line_to = lineTo;
    funcs.conic_to = conicTo;
    funcs.cubic_to = cubicTo;
    if (emboldened(c)) FT_Outline_EmboldenXY(&face->glyph->outline, symbolEmboldening, symbolEmboldening);
    FT_Outline_Decompose(&face->glyph->outline, &funcs, &f);
    // A contour's closing point repeats its first; two points or fewer enclose nothing.
    std::vector<Contour> out;
    for (Contour& contour : f.contours) {
        if (contour.size() > 1 && contour.front() == contour.back()) contour.pop_back();
        if (contour.size() >= 3) out.push_back(std::move(contour));
    }
    return out;
}
