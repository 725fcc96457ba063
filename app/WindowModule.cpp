// The window library's entry point (see app/WindowModule.h): everything the window needs is
// linked into this library, and only the entry point is exported from it.

#include "app/WindowModule.h"
#include "app/testApp.h"
#include "kit/ofMain.h"

extern "C" __attribute__((visibility("default"))) int trivoluteRunWindow() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 650, 0);
    // The kit owns the application from here on; the loop does not come back.
    ofRunApp(new testApp());
    return 0;
}
