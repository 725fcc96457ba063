/*
 * Collects a folder's entries through the POSIX directory calls, then sorts them, because readdir
 * gives names in no dependable order.
 */
#include "tests/support/DirectoryListing.h"

#include <dirent.h>

#include <algorithm>

std::vector<std::string> listDirectory(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(path.c_str())) {
        while (dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}
