#include <iostream>

#include "app/CommandLine.h"
#include "app/testApp.h"
#include "kit/ofMain.h"

int main(int argc, char** argv) {
    CommandLine commandLine;
    if (!commandLine.parse(argc, argv)) {
        std::cerr << commandLine.error() << "\n";
        return CommandLine::kBadInput;
    }
    // Everything but the window is done without a display.
    if (commandLine.action() != CommandLine::Action::Window) return commandLine.run(std::cout, std::cerr);

    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 650, 0);
    // The kit owns the application from here on; the loop does not come back.
    ofRunApp(new testApp());
    return 0;
}
