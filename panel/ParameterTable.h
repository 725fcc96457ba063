#pragma once
// The table of the user's parameters: builds the container, its four panels and every
// control with its label, key, default and range, in the order the rest of the program and
// the settings file rely on. Loading the stored values is left to the caller.

#include <string>
#include <vector>

#include "panel/guiTypeChoice.h"

class ofxControlPanel;
class guiTypeButton;
class guiTypeLabel;
class guiTypeTextDropDown;

// The controls of "triangle settings" that the application writes to after building: the three
// readout labels and the "ring size:" list (item 0 "free", then the sizes of the system that
// "size system:" names, smallest first; the application sets its items). "size system:", on
// "making settings", is kept in the design document by its key, as "other sky:", and is not
// part of a ring.
// The two labels at the end of "planet settings" tell the instant and how far the model is off;
// "other sky:" (kept in the design document, not part of a ring) shows the other sky's positions
// as hollow marks in the plan views when its key is otherSkyMarks.
struct ParameterTableControls {
    guiTypeLabel* readoutLabels[3];
    guiTypeTextDropDown* ringSizeList;
    guiTypeLabel* skyLabels[2];
    // On "inscription", under its text: the button that fills the text with the design's
    // suggestion; under its numbers, the label that says what the cut made of the text, or why
    // it was refused.
    guiTypeButton* suggestionButton;
    guiTypeLabel* inscriptionLabel;
    static constexpr const char* otherSkyKey = "OTHER_SKY";
    static constexpr const char* otherSkyMarks = "marks";
    static constexpr const char* sizeSystemKey = "SIZE_SYSTEM";
    static constexpr const char* suggestionButtonText = "suggest from the date";
};

// `labelTexts` fills the three readout labels of the "triangle settings" panel; `ringSizes` are
// the items of "ring size:" after "free", `sizeSystems` the items of "size system:", the first
// its default (the sizes are the ring's business, not the panel's; no "size system:" without
// them).
ParameterTableControls buildParameterTable(ofxControlPanel& panel, const std::string labelTexts[3],
                                           const std::vector<std::string>& ringSizes = {},
                                           const std::vector<ChoiceItem>& sizeSystems = {});
