#include <malloc.h>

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

// The rasteriser frees the memory of a frame's work when the frame is done and takes as much
// again for the next; by default the C library gives the freed top of the heap back to the
// system each time and every frame faults it in anew (page faults, brk and unmapping were a
// sixth of the main thread's time while orbiting). Kept up to 64 MB, it is used again.
void keepFreedHeap() { mallopt(M_TRIM_THRESHOLD, 64 << 20); }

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
    keepFreedHeap();
    std::string why;
    const auto runWindow =
        reinterpret_cast<RunWindowEntry>(LoadableModule::entry(WindowModule::libraryFile, WindowModule::runSymbol, why));
    if (runWindow == nullptr) {
        std::cerr << "trivolute: the window cannot be opened: " << why << "\n";
        return EXIT_FAILURE;
    }
    return runWindow();
}
