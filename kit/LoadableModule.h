#pragma once
// The program's own loadable libraries (the window, the pictures and sheets): each is opened with
// dlopen only when a feature needs it, so a process that does not use it never loads the system
// libraries it brings (GL and X for the window, OSMesa and cairo for the pictures). A library is
// looked for beside the program (the build tree), then in ../lib/trivolute/ from the program's
// folder (where `make install` puts it).

#include <string>

namespace LoadableModule {

// The address of the entry point named `symbol` in the library file `libraryFile` (a bare file
// name such as "libtrivolute_window.so"), the library opened once and kept for the life of the
// process; nullptr when neither place holds a library that opens with that symbol, and then
// `error` says why in one line (the first place's path and the loader's reason). Thread-safe.
void* entry(const char* libraryFile, const char* symbol, std::string& error);

// The folder of the running program, ending in "/" ("" when /proc/self/exe cannot be read).
std::string programFolder();

}  // namespace LoadableModule
