/*
 * Picks the folder and the file name for an export. documentsFolder() reads the environment and
 * user-dirs.dirs, has documentsFromUserDirs() parse the text, and falls back to the home folder if
 * the result is not an existing folder. baseName() makes the name, and freePath() or freeStem()
 * tries numbered variants of a name against the disk. Those two only look and create nothing, so
 * the name is not reserved for the caller.
 */
#include "app/ExportLocation.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

bool isFolder(const std::string& path) {
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// lstat does not follow a final link, so a link whose target is gone still counts as something
// there. Any lstat failure counts as nothing, a missing folder included.
bool nothingAt(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) != 0;
}

// The size test keeps the root "/" whole.
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string ExportLocation::documentsFromUserDirs(const std::string& text, const std::string& home) {
    std::istringstream lines(text);
    std::string line, found;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    // The loop does not stop at a match: a later usable line replaces an earlier one, and an
    // unusable one leaves it as it was.
    while (std::getline(lines, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        value = value.substr(1, value.size() - 2);
        // The file's own rule: a path relative to $HOME, or an absolute one.
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
            // Without a home, "$HOME/Documents" would turn into "/Documents" at the root.
            if (home.empty()) continue;
            found = home + value.substr(5);
        } else if (!value.empty() && value[0] == '/') {
            found = value;
        } else {
            continue;
        }
    }
    return found.empty() ? found : withoutTrailingSlashes(found);
}

std::string ExportLocation::documentsFolder() {
    const char* homeVariable = std::getenv("HOME");
    const std::string home = homeVariable != nullptr ? withoutTrailingSlashes(homeVariable) : std::string();
    const char* configVariable = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over in favour of ~/.config.
    const std::string config = configVariable != nullptr && configVariable[0] == '/'
                                   ? std::string(configVariable)
                                   : (home.empty() ? std::string() : home + "/.config");
    if (!config.empty()) {
        // A file that cannot be opened gives an empty text, so no folder is found and home is
        // returned.
        std::ifstream in(config + "/user-dirs.dirs");
        std::stringstream text;
        text << in.rdbuf();
        const std::string documents = documentsFromUserDirs(text.str(), home);
        if (isFolder(documents)) return documents;
    }
    return home;
}

std::string ExportLocation::baseName(int year, int month, int day, const std::string bodies[3]) {
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
    std::string name = std::string("ring-") + date;
    for (int k = 0; k < 3; ++k) {
        name += '-';
        for (char c : bodies[k]) {
            if (std::isalnum(static_cast<unsigned char>(c))) {
                name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
        }
    }
    return name;
}

std::string ExportLocation::freeStem(const std::string& folder, const std::string& base,
                                     const std::vector<std::string>& extensions) {
    std::string stem = folder + "/" + base;
    for (int n = 2;; ++n) {
        bool free = true;
        // One stem must be free for the whole set: with base.stl taken and base.3mf free, both
        // move on to base-2.
        for (const std::string& extension : extensions) free = free && nothingAt(stem + extension);
        if (free) return stem;
        stem = folder + "/" + base + "-" + std::to_string(n);
    }
}

std::string ExportLocation::freePath(const std::string& folder, const std::string& base,
                                     const std::string& extension) {
    std::string path = folder + "/" + base + extension;
    for (int n = 2; !nothingAt(path); ++n) path = folder + "/" + base + "-" + std::to_string(n) + extension;
    return path;
}
