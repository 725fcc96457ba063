#pragma once
// What a folder holds, for tests that check nothing was left behind (or that exactly the
// expected files were written). Reads the directory only.

#include <string>
#include <vector>

// The names in a directory, "." and ".." left out, sorted; empty when it cannot be read.
std::vector<std::string> listDirectory(const std::string& path);
