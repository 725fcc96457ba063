#pragma once
// The kit's bitmap font as one texture of glyph masks, taken once from what glBitmap draws, so
// that a string is one draw of textured quads rather than a glBitmap per character (each of
// which makes the software rasteriser finish its queued work). Owns that texture; positions in
// window pixels with y up, as glWindowPos takes them. Needs the GL context current; leaves every
// GL state as it found it.

#include <string>

#include "kit/ofGL.h"

class ofBitmapFont {
public:
    // The font of the context that is current when it is first asked for.
    static ofBitmapFont& shared();

    ofBitmapFont(const ofBitmapFont&) = delete;
    ofBitmapFont& operator=(const ofBitmapFont&) = delete;

    // One glyph: its character and the raster position glWindowPos would be given for it.
    struct Placed {
        unsigned char c;
        GLint x, y;
    };

    // The pixels glBitmap would draw for the glyphs, with fragments of the given colour and the
    // depth glWindowPos gives (the near end of the depth range), through the same per-fragment
    // operations. Returns false, having drawn nothing, where the quads could differ from
    // glBitmap: no texture could be made, or fog, alpha test or a texture is on, or the colour
    // is fully transparent while blending is off. The caller then uses glBitmap.
    bool draw(const Placed* glyphs, int count, const GLfloat (&color)[4]);

    // Pixels the raster position moves on after character c, as glBitmap moves it.
    GLint advance(unsigned char c) const { return advances[c]; }
    bool usable() const { return texture != 0; }

private:
    ofBitmapFont() = default;
    void build();

    // Characters 32 to 255 in a grid of cells; each glyph's raster origin sits at (originX,
    // originY) in its cell.
    static constexpr int firstCharacter = 32;
    static constexpr int columnCount = 16, rowCount = 14;
    static constexpr int cellWidth = 12, cellHeight = 20;
    static constexpr int originX = 2, originY = 5;

    const void* context = nullptr;  // the GLX context the texture was made in
    GLuint texture = 0;
    GLint advances[256] = {};
    // The box every glyph's ink lies in, relative to its raster origin, in pixels: columns
    // inkLeft to inkRight - 1, rows inkBottom to inkTop - 1.
    int inkLeft = 0, inkRight = 0, inkBottom = 0, inkTop = 0;
};
