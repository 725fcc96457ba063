#include "panel/ParameterTable.h"

#include <string>
#include <vector>

#include "design/ParameterTable.h"
#include "panel/guiColor.h"
#include "panel/guiTypePanel.h"
#include "panel/guiTypeTextDropDown.h"
#include "panel/ofxControlPanel.h"

namespace {

// Everything constructed after this is outlined in pale blue, normally and when selected;
// the container and the first panel, built before, keep the default outline.
void paleBlueOutlines() {
    gOutlineColor.setColor(simpleColor(200, 200, 255, 255));
    gOutlineColor.setSelectedColor(simpleColor(200, 200, 255, 255));
}

// The row's control on the panel being built, with the row's label, key, default and range.
void addControl(ofxControlPanel& panel, const ParameterTable::Parameter& p) {
    if (p.kind == ParameterTable::Kind::Choice) {
        panel.addTextDropDown(p.label, p.key, static_cast<int>(p.defaultValue), p.items);
    } else {
        panel.addSlider(p.label, p.key, static_cast<float>(p.defaultValue), static_cast<float>(p.min),
                        static_cast<float>(p.max), p.whole);
    }
}

// Every row of panel `panelIndex`, in the table's order; after the row of `labelAfterKey`, an
// empty label.
void addRows(ofxControlPanel& panel, int panelIndex, const char* labelAfterKey = nullptr) {
    for (const ParameterTable::Parameter& p : ParameterTable::parameters()) {
        if (p.panel != panelIndex || p.key == nullptr) continue;
        addControl(panel, p);
        if (labelAfterKey != nullptr && std::string(p.key) == labelAfterKey) panel.addLabel("");
    }
}

}  // namespace

ParameterTableControls buildParameterTable(ofxControlPanel& panel, const std::string labelTexts[3],
                                           const std::vector<std::string>& ringSizes) {
    ParameterTableControls controls{};
    const std::vector<std::string>& names = ParameterTable::panelNames();
    panel.setup("control panel", 580, 20, 290, 600, true);

    panel.addPanel(names[0], 1, false);
    paleBlueOutlines();
    panel.setWhichPanel(0);
    // After the day, the label that shows the date the positions are for.
    addRows(panel, 0, "DATE");

    const guiTypePanel* trianglePanel = panel.addPanel(names[1], 1, false);
    paleBlueOutlines();
    panel.setWhichPanel(1);
    addRows(panel, 1);
    // A choice that sets "radius(mm):"; the radius is stored, the choice is not.
    std::vector<std::string> sizes = {"free"};
    sizes.insert(sizes.end(), ringSizes.begin(), ringSizes.end());
    controls.ringSizeList = panel.addUnstoredTextDropDown("ring size:", 0, sizes);
    // Its 37 items do not fit below it: the open column rises to end at the panel's bottom.
    const ofRectangle& area = trianglePanel->getBoundingBox();
    if (controls.ringSizeList != nullptr) controls.ringSizeList->setColumnBottomLimit(area.y + area.height);
    for (int k = 0; k < 3; ++k) controls.readoutLabels[k] = panel.addLabel(labelTexts[k]);

    panel.addPanel(names[2], 1, false);
    panel.setWhichPanel(2);
    addRows(panel, 2);

    panel.addPanel(names[3], 1, false);
    panel.setWhichPanel(3);
    panel.addLabel("icon design: trivolute");
    panel.addLabel("developper: trivolute project");
    return controls;
}
