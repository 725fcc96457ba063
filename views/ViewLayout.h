#pragma once
// The five viewport rectangles of the window, in window pixels (top-left origin, y down):
// the centre column for the perspective view, the left column for the two plan views (near
// above far), the right column for the two ring views (top above front). Pure arithmetic on
// the window size: no graphics context, no kit state.

#include "kit/ofRectangle.h"

struct ViewLayout {
    ofRectangle perspectiveRect;
    ofRectangle viewRects[5];  // indexed by view index; entries 1 to 4 are used

    // The quarter and the half are truncated to whole pixels before anything else, so an odd
    // window size leaves the last columns and rows to no view. The right column starts at
    // three truncated quarters (a float product), not at (3 * width) / 4.
    static ViewLayout forWindow(int windowWidth, int windowHeight);
};
