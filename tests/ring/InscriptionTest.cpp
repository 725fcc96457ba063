// The inscription's text, its glyph outlines and its layout: what the text accepts and refuses,
// the suggestion from a design, curves flattened within the tolerance (against the bound worked
// by hand and against FreeType's own rasteriser), the font's advances and kerning, the ink's
// area and its thinnest stroke against the glyphs' corners read from the font file.

#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>

#include "ring/InscriptionFont.h"
#include "ring/InscriptionLayout.h"
#include "ring/InscriptionText.h"

namespace {

struct DecodeCase {
    const char* text;
    bool ok;
    std::size_t characters;  // when ok
    const char* whyHas;      // when refused
};

TEST(InscriptionText, DecodesAcceptedTextsAndRefusesOthersNamingTheCharacter) {
    const DecodeCase cases[] = {
        {"For ever", true, 8, ""},
        {"20\u00B7VII\u00B71969 \u2641\u2642\u2640", true, 15, ""},
        {"\u2609\u263F\u2640\u2641\u2642\u2643\u2644\u2645\u2646", true, 9, ""},
        {"Zo\u00EB & Ren\u00E9e \u2013 \u201Cs\u00E9\u2019\u201D \u00BFq?", true, 23, ""},
        {"\u0141\u00F3d\u017A", true, 4, ""},
        {"", true, 0, ""},
        {"1234567890123456789012345678901234567890", true, 40, ""},
        {"12345678901234567890123456789012345678901", false, 0, "41 characters long; it takes at most 40"},
        {"5 \u20AC", false, 0, "character \"\u20AC\" (U+20AC) is not one the inscription can cut"},
        {"a\u00D7b", false, 0, "(U+00D7)"},
        {"\u2665", false, 0, "\"\u2665\" (U+2665)"},
        {"tab\there", false, 0, "character (U+0009)"},
        {"bad \xFF byte", false, 0, "byte 0xFF at offset 4 is not UTF-8"},
        {"cut \xE2\x99", false, 0, "byte 0xE2 at offset 4 is not UTF-8"},
        {"overlong \xC0\xAF", false, 0, "byte 0xC0 at offset 9 is not UTF-8"},
        {"surrogate \xED\xA0\x80", false, 0, "byte 0xED at offset 10"},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::u32string out;
        std::string why;
        EXPECT_EQ(InscriptionText::decode(c.text, out, why), c.ok) << why;
        if (c.ok) {
            EXPECT_EQ(out.size(), c.characters);
        } else {
            EXPECT_NE(why.find(c.whyHas), std::string::npos) << why;
            EXPECT_TRUE(out.empty());
        }
    }
}

TEST(InscriptionText, SuggestsTheDayRomanMonthYearAndTheBodiesSymbolsInOrder) {
    struct Case {
        int year, month, day, bodies[3];
        const char* expected;
    };
    const Case cases[] = {
        {1969, 7, 20, {3, 4, 2}, "20\u00B7VII\u00B71969 \u2641\u2642\u2640"},
        {2000, 1, 1, {0, 1, 8}, "1\u00B7I\u00B72000 \u2609\u263F\u2646"},
        {1900, 12, 31, {7, 6, 5}, "31\u00B7XII\u00B71900 \u2645\u2644\u2643"},
        {2030, 4, 9, {2, 3, 2}, "9\u00B7IV\u00B72030 \u2640\u2641\u2640"},
        {1988, 8, 15, {1, 4, 3}, "15\u00B7VIII\u00B71988 \u263F\u2642\u2641"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::string s = InscriptionText::suggestion(c.year, c.month, c.day, c.bodies);
        EXPECT_EQ(s, c.expected);
        std::u32string decoded;
        std::string why;
        EXPECT_TRUE(InscriptionText::decode(s, decoded, why)) << why;
    }
}

TEST(InscriptionFont, CurveSegmentsKeepTheChordWithinTheTolerance) {
    // B(t) = (2t, 2t(1 - t)): B'' = (0, -4), so n chords stray 4 / (8 n^2); 10 of them 0.005.
    EXPECT_EQ(InscriptionFont::quadraticSegments({0, 0}, {1, 1}, {2, 0}, 0.005), 10);
    EXPECT_EQ(InscriptionFont::quadraticSegments({0, 0}, {1, 0}, {2, 0}, 0.005), 1);  // a line
    // Both second differences have length sqrt 2: n^2 >= 3 sqrt 2 / (4 * 0.005) = 212.1.
    EXPECT_EQ(InscriptionFont::cubicSegments({0, 0}, {0, 1}, {1, 1}, {1, 0}, 0.005), 15);
    // The quadratic above: the chords' midpoints against the curve at the same parameter.
    const int n = 10;
    for (int k = 0; k < n; ++k) {
        const double t0 = static_cast<double>(k) / n, t1 = static_cast<double>(k + 1) / n, tm = (t0 + t1) / 2;
        const double chordY = (2 * t0 * (1 - t0) + 2 * t1 * (1 - t1)) / 2, curveY = 2 * tm * (1 - tm);
        EXPECT_LE(std::fabs(chordY - curveY), 0.005 + 1e-12);
    }
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(font.open(InscriptionFont::defaultPath, why)) << why;
    }
    InscriptionLayout lay(const char32_t* text, double height, double tolerance = 0.005) {
        InscriptionLayout layout;
        std::string why;
        EXPECT_TRUE(InscriptionLayout::lay(text, font, height, tolerance, layout, why)) << why;
        return layout;
    }
    InscriptionFont font;
};

TEST_F(FontTest, RefusesAFileThatIsNoFont) {
    InscriptionFont other;
    std::string why;
    EXPECT_FALSE(other.open("/etc/hostname", why));
    EXPECT_NE(why.find("cannot read the font /etc/hostname"), std::string::npos) << why;
}

TEST_F(FontTest, HasAGlyphForEveryAcceptedSymbolAndTheCapitalsAre1493Units) {
    for (char32_t c :
         std::u32string(U"\u2609\u263F\u2640\u2641\u2642\u2643\u2644\u2645\u2646\u00B7AZaz09&?")) {
        EXPECT_TRUE(font.hasGlyph(c)) << static_cast<unsigned>(c);
    }
    EXPECT_DOUBLE_EQ(font.capHeight(), 1493);  // DejaVu Sans Bold's "H"
}

// The area of the flattened outline against the coverage FreeType's anti-aliasing rasteriser
// finds for the same glyph at one pixel per font unit: chords inside a curve lose at most the
// tolerance along the outline.
TEST_F(FontTest, FlattenedOutlinesEncloseTheAreaTheRasteriserCovers) {
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, InscriptionFont::defaultPath, 0, &face), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, face->units_per_EM), 0);
    for (char32_t c : std::u32string(U"O\u2641\u2640g8S")) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        ASSERT_EQ(FT_Load_Char(face, c, FT_LOAD_NO_HINTING), 0);
        // The planets' symbols widened by 110 font units, as the inscription takes them, by
        // FreeType's own emboldening (26.6 pixels of a font unit each here).
        if (c >= 0x2609) {
            ASSERT_EQ(FT_Outline_EmboldenXY(&face->glyph->outline, 110 * 64, 110 * 64), 0);
        }
        ASSERT_EQ(FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL), 0);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        double covered = 0;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned col = 0; col < bitmap.width; ++col)
                covered += bitmap.buffer[row * bitmap.pitch + col] / 255.0;
        }
        // One font unit a micrometre: the raster's pixel is a square micrometre.
        const InscriptionLayout layout = lay(std::u32string(1, c).c_str(), font.capHeight() * 0.001);
        double perimeter = 0;
        for (const auto& r : layout.regions) {
            auto add = [&](const InscriptionLayout::Contour& k) {
                for (std::size_t i = 0; i < k.size(); ++i)
                    perimeter +=
                        std::hypot(k[(i + 1) % k.size()][0] - k[i][0], k[(i + 1) % k.size()][1] - k[i][1]);
            };
            add(r.outer);
            for (const auto& h : r.holes) add(h);
        }
        EXPECT_NEAR(layout.area(), covered * 1e-6, perimeter * 0.005);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

// Glyphs whose outlines are straight, read from the font file (font units): I 188..573 by
// 0..1493, advance 762; L the I's stem and a foot to 1249 of height 291; T a bar 1202..1493 over
// 10..1386 and a stem 506..891, kerned -339 after L; i a stem 172..530 by 0..1120 and a dot
// 1264..1556; the hyphen 111..739 by 444..735. At 1.493 mm capitals a unit is a micrometre.
TEST_F(FontTest, LaysOutWithAdvancesAndKerningAndMeasuresAreaAndThinnestStroke) {
    struct Case {
        const char32_t* text;
        double width, height, area, stroke;
    };
    const Case cases[] = {
        {U"I", 0.385, 1.493, 0.385 * 1.493, 0.385},
        {U"II", 0.762 + 0.385, 1.493, 2 * 0.385 * 1.493, 0.385},
        {U"L", 1.249 - 0.188, 1.493, 0.385 * 1.493 + 0.676 * 0.291, 0.291},
        {U"LT", 1.305 - 0.339 + 1.386 - 0.188, 1.493,
         0.385 * 1.493 + 0.676 * 0.291 + 1.376 * 0.291 + 0.385 * 1.202, 0.291},
        {U"i", 0.358, 1.556, 0.358 * (1.120 + 0.292), 0.292},
        {U"I-I", 0.762 + 0.850 + 0.385, 1.493, 2 * 0.385 * 1.493 + 0.628 * 0.291, 0.291},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u32string(c.text).size()));
        const InscriptionLayout layout = lay(c.text, 1.493);
        EXPECT_NEAR(layout.width, c.width, 1e-6);
        EXPECT_NEAR(layout.height, c.height, 1e-6);
        EXPECT_NEAR(layout.area(), c.area, 1e-6);
        EXPECT_NEAR(layout.thinnestStroke(), c.stroke, 0.002);
        // Centred on the middle of the ink.
        double lo = 1e9, hi = -1e9;
        for (const auto& r : layout.regions) {
            for (const auto& p : r.outer) lo = std::min(lo, p[0]), hi = std::max(hi, p[0]);
        }
        EXPECT_NEAR(lo + hi, 0, 1e-6);
    }
}

TEST_F(FontTest, PrefixWidthsGrowWithTheInkAndSpacesAddNone) {
    const InscriptionLayout layout = lay(U" I I ", 1.493);
    ASSERT_EQ(layout.prefixWidths.size(), 5u);
    EXPECT_DOUBLE_EQ(layout.prefixWidths[0], 0);
    EXPECT_NEAR(layout.prefixWidths[1], 0.385, 1e-9);
    EXPECT_NEAR(layout.prefixWidths[2], 0.385, 1e-9);
    const double space = font.advance(U' ') * 0.001;
    EXPECT_NEAR(layout.prefixWidths[3], 0.762 + space + 0.385, 1e-9);
    EXPECT_NEAR(layout.prefixWidths[4], layout.prefixWidths[3], 1e-12);
    EXPECT_EQ(layout.regions.size(), 2u);
    EXPECT_TRUE(lay(U"   ", 2).regions.empty());
    EXPECT_EQ(lay(U"   ", 2).thinnestStroke(), 0);
}

TEST_F(FontTest, DefaultLetterHeightIsTheBandLessAMillimetreWithinItsBounds) {
    const double cases[][2] = {{4, 2}, {2.5, 1.5}, {3, 2}, {1.5, 0.8}, {12, 2}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(InscriptionLayout::defaultLetterHeight(c[0]), c[1]) << c[0];
}

}  // namespace
