#include "tests/support/ofStandaloneWindow.h"

#include <cstring>

#include "kit/ofEvents.h"
#include "kit/ofGL.h"
#include "kit/ofGraphics.h"
#include "kit/ofKitState.h"

ofStandaloneWindow::ofStandaloneWindow(int w, int h, const char* title) {
    window.setupOpenGL(w, h, 0, title);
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
    glDisable(GL_SCISSOR_TEST);
    glReadBuffer(GL_BACK);
    glDrawBuffer(GL_FRONT);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glReadBuffer(static_cast<GLenum>(readBuffer));
    glDrawBuffer(static_cast<GLenum>(drawBuffer));
    if (scissor) glEnable(GL_SCISSOR_TEST);
    window.swapBuffers();
}

std::vector<unsigned char> ofStandaloneWindow::readPixels(bool backBuffer) const {
    const int width = getWidth(), height = getHeight();
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> bottomUp(rowBytes * static_cast<size_t>(height));
    GLint previousBuffer = 0, previousAlignment = 0;
    glGetIntegerv(GL_READ_BUFFER, &previousBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &previousAlignment);
    glReadBuffer(backBuffer ? GL_BACK : GL_FRONT);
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
    ofNotifyWindowResized(getWidth(), getHeight());
}

void ofStandaloneWindow::beginFrame() {
    window.makeCurrent();
    ofKit::setWindowSize(getWidth(), getHeight());
    ofBeginFrame(getWidth(), getHeight());
}
