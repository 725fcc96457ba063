#include <cstdlib>
#include <iostream>
#include <string>

#include "app/CommandLine.h"
#include "app/WindowModule.h"
#include "kit/LoadableModule.h"

namespace {

// Mesa's software rasteriser starts one thread per core unless told otherwise. Our frames are
// small: one rasterising thread draws one in about 7.5 ms, far inside the 33 ms of a frame, for
// two thirds of the CPU time that one thread per core costs; two or four threads cost more CPU
// and none costs the same (README, "Whole-program figures"). A user's own choice stands.
void chooseRendererThreads() { setenv("LP_NUM_THREADS", "1", /*overwrite=*/0); }

}  // namespace

int main(int argc, char** argv) {
    CommandLine commandLine;
    if (!commandLine.parse(argc, argv)) {
        std::cerr << commandLine.error() << "\n";
        return CommandLine::badInputStatus;
    }
    // Everything but the window is done without a display, and without the window's libraries.
    if (commandLine.action() != CommandLine::Action::Window) return commandLine.run(std::cout, std::cerr);

    // Before the GL context exists: the driver reads the variable when it starts.
    chooseRendererThreads();
    std::string why;
    const auto runWindow =
        reinterpret_cast<RunWindowEntry>(LoadableModule::entry(WindowModule::libraryFile, WindowModule::runSymbol, why));
    if (runWindow == nullptr) {
        std::cerr << "trivolute: the window cannot be opened: " << why << "\n";
        return EXIT_FAILURE;
    }
    return runWindow();
}
