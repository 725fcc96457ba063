#pragma once
// Files dropped on the window, with the drop position. This program receives none.

#include <string>
#include <vector>

class ofDragInfo {
public:
    std::vector<std::string> files;
    float x = 0, y = 0;
};
