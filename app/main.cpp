#include "app/testApp.h"
#include "kit/ofMain.h"

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 650, 0);
    // The kit owns the application from here on; the loop does not come back.
    ofRunApp(new testApp());
    return 0;
}
