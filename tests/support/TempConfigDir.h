#pragma once
// A fresh temporary configuration directory for one test: XDG_CONFIG_HOME points at it and the
// kit's data path root is recomputed, so the data directory is <tmp>/trivolute/. The data
// directory itself is not created (saving settings must create it). On destruction the
// directory tree is removed and XDG_CONFIG_HOME and the root are put back.

#include <string>

class TempConfigDir {
public:
    TempConfigDir();
    ~TempConfigDir();

    // The temporary directory that XDG_CONFIG_HOME names (no trailing slash).
    const std::string& path() const { return base; }
    // The kit's data directory inside it, "<tmp>/trivolute/", ending in "/".
    std::string dataDir() const { return base + "/trivolute/"; }
    // Creates the data directory, for tests that place a file there before the code runs.
    void createDataDir() const;

private:
    TempConfigDir(const TempConfigDir&) = delete;
    TempConfigDir& operator=(const TempConfigDir&) = delete;

    std::string base;
    std::string previousXdg;
    bool hadXdg = false;
};
