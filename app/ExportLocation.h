#pragma once
// Where the window's "export" puts a ring: the user's documents folder (XDG_DOCUMENTS_DIR from
// user-dirs.dirs, else the home folder) and a file name of the date and the three bodies that
// takes "-2", "-3", ... when the name is taken. Reads the environment and the file system only.

#include <string>
#include <vector>

class ExportLocation {
public:
    // $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs) names the documents
    // folder; when it does not, or names one that is not there, the home folder. No trailing
    // slash; empty when not even HOME is set.
    static std::string documentsFolder();
    // The value of XDG_DOCUMENTS_DIR in a user-dirs.dirs text, "$HOME" expanded; empty when the
    // line is missing or not of the form XDG_DOCUMENTS_DIR="$HOME/..." or ="/...".
    static std::string documentsFromUserDirs(const std::string& text, const std::string& home);

    // "ring-2000-01-01-marcury-venus-earth", the names lower case with anything but letters and
    // digits left out.
    static std::string baseName(int year, int month, int day, const std::string bodies[3]);
    // folder/base.extension, or folder/base-2.extension, -3, ...: the first at which nothing is.
    static std::string freePath(const std::string& folder, const std::string& base,
                                const std::string& extension);
    // folder/base, or folder/base-2, -3, ...: the first at which nothing is with any of the
    // extensions, for files that go together.
    static std::string freeStem(const std::string& folder, const std::string& base,
                                const std::vector<std::string>& extensions);
};
