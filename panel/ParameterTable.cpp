#include "panel/ParameterTable.h"

#include <vector>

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

}  // namespace

ParameterTableControls buildParameterTable(ofxControlPanel& panel, const std::string labelTexts[3],
                                           const std::vector<std::string>& ringSizes) {
    ParameterTableControls controls{};
    panel.setup("control panel", 580, 20, 290, 600, true);

    panel.addPanel("planet settings", 1, false);
    paleBlueOutlines();
    panel.setWhichPanel(0);

    panel.addSlider("year:", "YEAR", 2000, 1900, 2030, true);
    panel.addSlider("month:", "MONTH", 1, 1, 12, true);
    panel.addSlider("date:", "DATE", 1, 1, 31, true);  // day of the month
    panel.addLabel("");

    // The item index is the body index of the ephemeris; "Marcury" is the program's own
    // spelling and is kept.
    const std::vector<std::string> bodies = {"Sun",     "Marcury", "Venus",  "Earth",  "Mars",
                                             "Jupiter", "Saturn",  "Uranus", "Neptune"};
    panel.addTextDropDown("planet 1:", "planet_0", 1, bodies);
    panel.addTextDropDown("planet 2:", "planet_1", 2, bodies);
    panel.addTextDropDown("planet 3:", "planet_2", 3, bodies);

    const guiTypePanel* trianglePanel = panel.addPanel("triangle settings", 1, false);
    paleBlueOutlines();
    panel.setWhichPanel(1);

    panel.addSlider("triangle scale:", "PLANET_SCALE", 10, 0.2f, 20, false);
    panel.addSlider("radius(mm):", "C_X", 30, 0, 50, false);  // millimetres
    // A choice that sets "radius(mm):"; the radius is stored, the choice is not.
    std::vector<std::string> sizes = {"free"};
    sizes.insert(sizes.end(), ringSizes.begin(), ringSizes.end());
    controls.ringSizeList = panel.addUnstoredTextDropDown("ring size:", 0, sizes);
    // Its 37 items do not fit below it: the open column rises to end at the panel's bottom.
    const ofRectangle& area = trianglePanel->getBoundingBox();
    if (controls.ringSizeList != nullptr) controls.ringSizeList->setColumnBottomLimit(area.y + area.height);
    for (int k = 0; k < 3; ++k) controls.readoutLabels[k] = panel.addLabel(labelTexts[k]);

    panel.addPanel("shape settings", 1, false);
    panel.setWhichPanel(2);

    const std::vector<std::string> shapes = {"normal", "wave all", "twist", "sun", "scale"};
    panel.addTextDropDown("shape mode:", "shape_mode", 0, shapes);
    panel.addSlider("cycle:", "WAVE_CYCLE", 3, 0, 16, true);
    panel.addSlider("parameter:", "WAVE_WIDTH", 3, 0, 30, true);

    panel.addPanel("about trivolute.app", 1, false);
    panel.setWhichPanel(3);
    panel.addLabel("icon design: trivolute");
    panel.addLabel("developper: trivolute project");
    return controls;
}
