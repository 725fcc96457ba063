#pragma once
// The table of the user's parameters: builds the container, its four panels and every
// control with its label, key, default and range, in the order the rest of the program and
// the settings file rely on. Loading the stored values is left to the caller.

#include <string>
#include <vector>

class ofxControlPanel;
class guiTypeLabel;
class guiTypeTextDropDown;

// The controls of "triangle settings" that the application writes to after building: the three
// readout labels and the "ring size:" list (item 0 "free", then ISO sizes from the smallest up).
struct ParameterTableControls {
    guiTypeLabel* readoutLabels[3];
    guiTypeTextDropDown* ringSizeList;
};

// `labelTexts` fills the three readout labels of the "triangle settings" panel; `ringSizes` are
// the items of "ring size:" after "free" (the sizes are the ring's business, not the panel's).
ParameterTableControls buildParameterTable(ofxControlPanel& panel, const std::string labelTexts[3],
                                           const std::vector<std::string>& ringSizes = {});
