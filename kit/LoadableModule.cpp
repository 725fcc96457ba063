#include "kit/LoadableModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <limits.h>

namespace LoadableModule {

std::string programFolder() {
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof self) return std::string();
    std::string path(self, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/') + 1);
}

void* entry(const char* libraryFile, const char* symbol, std::string& error) {
    const std::string folder = programFolder();
    std::string firstReason;
    for (const std::string& path : {folder + libraryFile, folder + "../lib/trivolute/" + libraryFile}) {
        // RTLD_LOCAL: the library's own copies of the program's code stay its own. dlopen counts
        // its opens, so a library opened before is found again, not loaded twice.
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = ::dlerror();
            if (firstReason.empty()) firstReason = why ? why : path + ": cannot be opened";
            continue;
        }
        if (void* address = ::dlsym(handle, symbol)) return address;
        if (firstReason.empty()) firstReason = path + " has no " + symbol;
    }
    error = firstReason;
    return nullptr;
}

}  // namespace LoadableModule
