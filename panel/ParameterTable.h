#pragma once
// The table of the user's parameters: builds the container, its four panels and every
// control with its label, key, default and range, in the order the rest of the program and
// the settings file rely on. Loading the stored values is left to the caller.

#include <string>

class ofxControlPanel;

// `labelTexts` fills the three spacer labels of the "triangle settings" panel.
void buildParameterTable(ofxControlPanel& panel, const std::string labelTexts[3]);
