/*
 * Drives one window frame by frame and reads its pixels back, either from OpenGL's buffers or from
 * the X server. A frame starts by making the context current and giving the kit the window's size,
 * the caller then draws, and the result is shown by a full swap or by presenting an area. The back
 * buffer should be read before the swap, since its contents are undefined afterwards. Both ways of
 * reading return tightly packed RGB rows from the top, so their results can be compared byte for
 * byte.
 */
#include "tests/support/ofStandaloneWindow.h"

#include <cstring>

#include "kit/ofEvents.h"
#include "kit/ofGL.h"
#include "kit/ofGraphics.h"
#include "kit/ofKitState.h"
// After ofGL.h, which declares the extension entry points that GLX's header would hide.
// clang-format off
#include <GL/glx.h>
#include <X11/Xutil.h>
// clang-format on

ofStandaloneWindow::ofStandaloneWindow(int w, int h, const char* title) {
    window.setupOpenGL(w, h, 0, title);
    // Takes the size the window reports rather than the one asked for, so the kit agrees with the
    // real window.
    ofKit::setWindowSize(window.getWidth(), window.getHeight());
}

void ofStandaloneWindow::processEvents() { window.processEvents(); }

void ofStandaloneWindow::swapBuffers() {
    window.makeCurrent();
    const int width = getWidth(), height = getHeight();
    // Mesa's software rasteriser puts the swapped frame on the screen but leaves the front
    // buffer that glReadPixels sees untouched; copying the frame there first makes a front
    // read show what the swap showed, on any driver.
    GLint readBuffer = 0, drawBuffer = 0;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    // The scissor test also clips blits, so a rectangle left on by the drawing code would copy
    // only part of the frame.
    glDisable(GL_SCISSOR_TEST);
    glReadBuffer(GL_BACK);
    glDrawBuffer(GL_FRONT);
    // Has to come before the swap, while the back buffer still holds the frame. GL_BACK and
    // GL_FRONT name buffers of the window's own framebuffer, so no framebuffer object may be bound
    // here.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glReadBuffer(static_cast<GLenum>(readBuffer));
    glDrawBuffer(static_cast<GLenum>(drawBuffer));
    if (scissor) glEnable(GL_SCISSOR_TEST);
    window.swapBuffers();
}

// Does not make the context current itself, so this window's context must already be current. The
// read buffer and pack alignment are put back afterwards.
std::vector<unsigned char> ofStandaloneWindow::readPixels(bool backBuffer) const {
    const int width = getWidth(), height = getHeight();
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> bottomUp(rowBytes * static_cast<size_t>(height));
    GLint previousBuffer = 0, previousAlignment = 0;
    glGetIntegerv(GL_READ_BUFFER, &previousBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &previousAlignment);
    glReadBuffer(backBuffer ? GL_BACK : GL_FRONT);
    // OpenGL's default alignment of 4 pads rows: at width 150 a row is 450 bytes but would take
    // 452, overrunning the buffer and skewing the picture.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    glPixelStorei(GL_PACK_ALIGNMENT, previousAlignment);
    glReadBuffer(static_cast<GLenum>(previousBuffer));

    std::vector<unsigned char> topDown(bottomUp.size());
    for (int row = 0; row < height; ++row) {
        std::memcpy(&topDown[static_cast<size_t>(row) * rowBytes],
                    &bottomUp[static_cast<size_t>(height - 1 - row) * rowBytes], rowBytes);
    }
    return topDown;
}

void ofStandaloneWindow::resize(int w, int h) {
    window.resize(w, h);
    // Follows the resize so that listeners are told the size the window now has.
    ofNotifyWindowResized(getWidth(), getHeight());
}

void ofStandaloneWindow::beginFrame() {
    window.makeCurrent();
    ofKit::setWindowSize(getWidth(), getHeight());
    ofBeginFrame(getWidth(), getHeight());
}

void ofStandaloneWindow::beginFrame(const ofKit::PixelArea& redrawn) {
    window.makeCurrent();
    ofKit::setWindowSize(getWidth(), getHeight());
    ofBeginFrame(getWidth(), getHeight(), redrawn);
}

void ofStandaloneWindow::present(const ofKit::PixelArea& shown) {
    window.present(shown.x, shown.y, shown.width, shown.height);
}

std::vector<unsigned char> ofStandaloneWindow::screenPixels() const {
    window.makeCurrent();
    const int width = getWidth(), height = getHeight();
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    // Without a current GLX display or drawable the result is a black picture of the full size, as
    // it is when the image cannot be fetched.
    if (display == nullptr || drawable == 0) return rgb;
    // Waits until the server has handled the requests already sent, so the image includes their
    // effect.
    XSync(display, False);
    XImage* image = XGetImage(display, drawable, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return rgb;
    // Each channel where its mask says, scaled to eight bits from the top of the mask.
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        if (mask == 0) return static_cast<unsigned char>(0);
        while ((mask & 1) == 0) {
            mask >>= 1;
            pixel >>= 1;
        }
        int bits = 0;
        for (unsigned long m = mask; m & 1; m >>= 1) ++bits;
        const unsigned long value = pixel & mask;
        // A five-bit mask 0xF800 is shifted down by 11, and its full value 31 becomes 248; a
        // ten-bit channel's 1023 becomes 255.
        return static_cast<unsigned char>(bits >= 8 ? value >> (bits - 8) : value << (8 - bits));
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            unsigned char* out =
                &rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
            out[0] = channel(p, image->red_mask);
            out[1] = channel(p, image->green_mask);
            out[2] = channel(p, image->blue_mask);
        }
    }
    // Frees the pixel data along with the image structure.
    XDestroyImage(image);
    return rgb;
}
