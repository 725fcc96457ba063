#include "kit/ofBitmapFont.h"

#include <GL/glx.h>

#include <algorithm>
#include <vector>

#include "kit/ofAppGlutWindow.h"

// The texture belongs to one context: a new one (a test's next window, say) gets its own,
// also where it happens to take the old one's address.
ofBitmapFont& ofBitmapFont::shared() {
    static ofBitmapFont font;
    const void* current = glXGetCurrentContext();
    if (current != font.context || (font.texture != 0 && !glIsTexture(font.texture))) {
        font.context = current;
        font.texture = 0;
        font.build();
    }
    return font;
}

// Each glyph is drawn once by glBitmap, white on transparent, into a framebuffer of its own, and
// read back: the texture holds exactly the pixels glBitmap sets, wherever the font's data puts
// them. Whatever goes wrong leaves texture at 0, and text keeps being drawn by glBitmap.
void ofBitmapFont::build() {
    constexpr int width = columnCount * cellWidth, height = rowCount * cellHeight;
    GLint drawFramebuffer = 0, readFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);

    GLuint framebuffer = 0, colorBuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);

    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4, 0);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        glViewport(0, 0, width, height);
        for (GLenum cap : {GL_SCISSOR_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_BLEND, GL_ALPHA_TEST, GL_FOG,
                           GL_LIGHTING, GL_TEXTURE_2D, GL_COLOR_LOGIC_OP}) {
            glDisable(cap);
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1, 1, 1, 1);
        for (int c = firstCharacter; c < 256; ++c) {
            const int cell = c - firstCharacter;
            const GLint x = (cell % columnCount) * cellWidth + originX;
            const GLint y = (cell / columnCount) * cellHeight + originY;
            glWindowPos2i(x, y);
            ofAppGlutWindow::drawBitmapCharacter(static_cast<unsigned char>(c));
            GLfloat raster[4] = {0, 0, 0, 0};
            glGetFloatv(GL_CURRENT_RASTER_POSITION, raster);
            const float move = raster[0] - static_cast<float>(x);
            advances[c] = static_cast<GLint>(move);
            // The quads are placed on whole pixels: a font that moves by fractions is left to glBitmap.
            if (static_cast<float>(advances[c]) != move || raster[1] != static_cast<float>(y)) ok = false;
        }
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }

    // The mask, and the box all glyphs' ink lies in; ink on a cell's edge would mean the cells
    // are too small for this font, and it is left to glBitmap.
    std::vector<unsigned char> alpha(static_cast<size_t>(width) * height, 0);
    bool anyInk = false;
    int left = cellWidth, right = 0, bottom = cellHeight, top = 0;
    for (int py = 0; ok && py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            const unsigned char* p = &rgba[(static_cast<size_t>(py) * width + px) * 4];
            if ((p[0] | p[1] | p[2] | p[3]) == 0) continue;
            const int cx = px % cellWidth, cy = py % cellHeight;
            if (cx == 0 || cy == 0 || cx == cellWidth - 1 || cy == cellHeight - 1) ok = false;
            alpha[static_cast<size_t>(py) * width + px] = 255;
            anyInk = true;
            left = std::min(left, cx);
            right = std::max(right, cx + 1);
            bottom = std::min(bottom, cy);
            top = std::max(top, cy + 1);
        }
    }

    if (ok && anyInk) {
        inkLeft = left - originX;
        inkRight = right - originX;
        inkBottom = bottom - originY;
        inkTop = top - originY;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
    }

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    glDeleteRenderbuffers(1, &colorBuffer);
    glDeleteFramebuffers(1, &framebuffer);
    glPopClientAttrib();
    glPopAttrib();
    if (glGetError() != GL_NO_ERROR && texture != 0) {
        glDeleteTextures(1, &texture);
        texture = 0;
    }
}

bool ofBitmapFont::draw(const Placed* glyphs, int count, const GLfloat (&color)[4]) {
    if (texture == 0) return false;
    if (count <= 0) return true;
    // What glBitmap's fragments go through and a textured quad's would not in the same way.
    if (glIsEnabled(GL_FOG) || glIsEnabled(GL_ALPHA_TEST) || glIsEnabled(GL_TEXTURE_1D) ||
        glIsEnabled(GL_TEXTURE_2D) || glIsEnabled(GL_TEXTURE_3D) || glIsEnabled(GL_TEXTURE_CUBE_MAP) ||
        color[3] == 0.0f) {
        return false;
    }
    GLint activeTexture = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    if (activeTexture != GL_TEXTURE0) return false;

    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_VIEWPORT_BIT | GL_TRANSFORM_BIT | GL_COLOR_BUFFER_BIT |
                 GL_POLYGON_BIT | GL_CURRENT_BIT);
    // A viewport as large as allowed and a projection of one unit per pixel from the window's
    // bottom-left corner: the quads are clipped by the window alone, as bitmaps are, and their
    // corners land on whole pixels exactly (the scale is a power of two).
    GLint maxViewport[2] = {4096, 4096};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    glViewport(0, 0, maxViewport[0], maxViewport[1]);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, maxViewport[0], 0, maxViewport[1], -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_POLYGON_STIPPLE);
    glDisable(GL_POLYGON_SMOOTH);
    glDisable(GL_COLOR_SUM);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // A glyph's unset bits make no fragment, as with glBitmap; the set ones carry the colour and
    // its alpha unchanged (the mask's alpha there is one).
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glColor4fv(color);

    constexpr float width = columnCount * cellWidth, height = rowCount * cellHeight;
    glBegin(GL_QUADS);
    for (int i = 0; i < count; ++i) {
        const Placed& g = glyphs[i];
        if (g.c < firstCharacter) continue;
        const int cell = g.c - firstCharacter;
        const int cellX = (cell % columnCount) * cellWidth + originX;
        const int cellY = (cell / columnCount) * cellHeight + originY;
        const float s0 = static_cast<float>(cellX + inkLeft) / width;
        const float s1 = static_cast<float>(cellX + inkRight) / width;
        const float t0 = static_cast<float>(cellY + inkBottom) / height;
        const float t1 = static_cast<float>(cellY + inkTop) / height;
        const float x0 = static_cast<float>(g.x + inkLeft), x1 = static_cast<float>(g.x + inkRight);
        const float y0 = static_cast<float>(g.y + inkBottom), y1 = static_cast<float>(g.y + inkTop);
        // z = 1 is the near end of the depth range, where glWindowPos puts bitmaps.
        glTexCoord2f(s0, t0);
        glVertex3f(x0, y0, 1);
        glTexCoord2f(s1, t0);
        glVertex3f(x1, y0, 1);
        glTexCoord2f(s1, t1);
        glVertex3f(x1, y1, 1);
        glTexCoord2f(s0, t1);
        glVertex3f(x0, y1, 1);
    }
    glEnd();

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
    return true;
}
