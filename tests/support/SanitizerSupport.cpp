// What the sanitizer build (TRIVOLUTE_SANITIZE) adds to every program it links, the shipping
// program's sanitizer build and the tests alike; the normal build does not link this file.
//
// Mesa's GLX and its driver keep per-display and per-context data for the life of the process,
// some of it in cycles that nothing points to any more, and the leak checker reports it at exit.
// It is the driver's, not ours. libXi keeps an event of the input extension that freeglut leaves
// queued when a second window opens in the same process. lib3mf 1.x's package reader (the tests
// read exported 3MF files back with it) opens zip entries it never closes; with fast unwinding
// the report's frames end in libzip, which nothing else here uses.
#include <dlfcn.h>
#include <link.h>

#include <cstring>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa.so\n"
           "leak:_dri.so\n"
           "leak:libXi.so\n"
           "leak:libzip.so\n"
           // The off-screen renderer's per-thread state of a context made current on a thread of its own.
           "leak:libOSMesa.so\n"
           // fontconfig's configuration and caches, which pango keeps for the life of the process.
           "leak:libfontconfig.so\n";
}

// Mesa unloads its driver (swrast_dri.so under Xvfb) before the leak check runs, so the
// driver's frames would read "<unknown module>" and no suppression above could name them.
// The sanitizer build links with -Wl,--wrap=glutCreateWindow, so every window the kit creates
// comes through here: once the window (and with it the driver) is there, every loaded *_dri.so
// is marked never-unloaded and stays nameable. Weak, so that programs without a window (the
// ephemeris tests, say) link without freeglut.
extern "C" int __real_glutCreateWindow(const char* title) __attribute__((weak));

extern "C" int __wrap_glutCreateWindow(const char* title) {
    const int id = __real_glutCreateWindow(title);
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            size_t n = name ? std::strlen(name) : 0;
            if (n > 7 && std::strcmp(name + n - 7, "_dri.so") == 0)
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
    return id;
}
