// A loadable library for LoadableModuleTest: its entry point fills the caller's string and list
// (memory this library's C++ library allocates and frees, and the caller's frees) and, when
// asked, throws for the caller to catch.
#include <stdexcept>
#include <string>
#include <vector>

extern "C" __attribute__((visibility("default"))) void trivoluteAcross(std::string& text,
                                                                       std::vector<std::string>& list, bool fail) {
    text.assign(1000, 'x');
    list.push_back(std::string(200, 'y'));
    list.resize(50, "a string too long for the small-string buffer");
    if (fail) throw std::runtime_error("thrown in the library after " + text.substr(0, 3));
}
