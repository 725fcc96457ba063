#pragma once
// What the kit's own parts tell the run loop's state (kept in ofAppRunner.cpp): the window
// size that ofGetWidth/ofGetHeight answer. Application code does not include this.

namespace ofKit {

// The window size, in pixels, that ofGetWidth/ofGetHeight answer from now on.
void setWindowSize(int w, int h);

}  // namespace ofKit
