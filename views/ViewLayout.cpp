#include "views/ViewLayout.h"

ViewLayout ViewLayout::forWindow(int windowWidth, int windowHeight) {
    const float q = static_cast<float>(windowWidth / 4);
    const float h2 = static_cast<float>(windowHeight / 2);
    ViewLayout layout;
    // The centre column is the full window height, not twice the truncated half.
    layout.perspectiveRect.set(q, 0, q + q, static_cast<float>(windowHeight));
    layout.viewRects[1].set(0, 0, q, h2);
    layout.viewRects[2].set(0, h2, q, h2);
    layout.viewRects[3].set(3.0f * q, 0, q, h2);
    layout.viewRects[4].set(3.0f * q, h2, q, h2);
    return layout;
}
