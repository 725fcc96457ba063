/*
 * Points XDG_CONFIG_HOME at a fresh folder for the object's lifetime, then deletes the folder and
 * restores the variable. Both changes are followed by ofResetDataPathRoot().
 */
#include "tests/support/TempConfigDir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "kit/ofUtils.h"

TempConfigDir::TempConfigDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/trivolute-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable, zero-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) throw std::runtime_error("TempConfigDir: mkdtemp failed for " + pattern);
    base = name.data();

    // Remembers unset apart from empty, so the destructor can restore either.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME")) {
        hadXdg = true;
        previousXdg = xdg;
    }
    setenv("XDG_CONFIG_HOME", base.c_str(), 1);
    ofResetDataPathRoot();
}

TempConfigDir::~TempConfigDir() {
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);
    if (hadXdg) {
        setenv("XDG_CONFIG_HOME", previousXdg.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    ofResetDataPathRoot();
}

void TempConfigDir::createDataDir() const { std::filesystem::create_directories(dataDir()); }
