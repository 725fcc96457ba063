#include "panel/ParameterTable.h"

#include <string>
#include <vector>

#include "design/ParameterTable.h"
#include "panel/guiColor.h"
#include "panel/guiTypeChoice.h"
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

// The row's control on the panel being built, with the row's label, key, default and range, in
// the document the row names.
void addControl(ofxControlPanel& panel, const ParameterTable::Parameter& p) {
    const float value = static_cast<float>(p.defaultValue), lo = static_cast<float>(ParameterTable::lowestStored(p)),
                hi = static_cast<float>(p.max);
    switch (p.kind) {
        case ParameterTable::Kind::Choice:
            if (p.designDocument) {
                // Kept by the name the command line takes, so items may be added or reordered.
                std::vector<ChoiceItem> items;
                for (std::size_t k = 0; k < p.items.size(); ++k) items.push_back({p.optionNames[k], p.items[k]});
                panel.addChoice(p.label, p.key, items, p.optionNames[static_cast<std::size_t>(p.defaultValue)]);
            } else {
                panel.addTextDropDown(p.label, p.key, static_cast<int>(p.defaultValue), p.items);
            }
            break;
        case ParameterTable::Kind::Text:
            panel.addTextField(p.label, p.key, p.defaultText, static_cast<std::size_t>(p.max));
            break;
        case ParameterTable::Kind::Number:
            if (p.listStep > 0) {
                // Offered as a list, "free" first, kept by the number's key.
                const std::vector<std::string> keys = ParameterTable::listKeys(p), shown = ParameterTable::listItems(p);
                std::vector<ChoiceItem> items;
                for (std::size_t k = 0; k < keys.size(); ++k) items.push_back({keys[k], shown[k]});
                guiTypeChoice* list = panel.addChoice(p.label, p.key, items, ParameterTable::listKey(p, p.defaultValue));
                // Its 24 items may not fit below it: the open column rises to end at the page's
                // bottom.
                const ofRectangle& page = panel.getPanels()[static_cast<std::size_t>(p.panel)]->getBoundingBox();
                if (list != nullptr) list->setColumnBottomLimit(page.y + page.height);
            } else if (p.designDocument) {
                panel.addDesignSlider(p.label, p.key, value, lo, hi, p.whole);
            } else {
                panel.addSlider(p.label, p.key, value, lo, hi, p.whole);
            }
            break;
    }
}

// Every row of panel `panelIndex`, in the table's order; after the row of `labelAfterKey`, an
// empty label.
void addRows(ofxControlPanel& panel, int panelIndex, const char* labelAfterKey = nullptr) {
    for (const ParameterTable::Parameter* p : ParameterTable::storedRows()) {
        if (p->panel != panelIndex) continue;
        addControl(panel, *p);
        if (labelAfterKey != nullptr && std::string(p->key) == labelAfterKey) panel.addLabel("");
    }
}

}  // namespace

ParameterTableControls buildParameterTable(ofxControlPanel& panel, const std::string labelTexts[3],
                                           const std::vector<std::string>& ringSizes,
                                           const std::vector<ChoiceItem>& sizeSystems) {
    ParameterTableControls controls{};
    const std::vector<std::string>& names = ParameterTable::panelNames();
    panel.setup("control panel", 580, 20, 290, 600, true);

    // A panel for every name but the last, "about trivolute.app", with its rows of the table.
    for (std::size_t index = 0; index + 1 < names.size(); ++index) {
        const int which = static_cast<int>(index);
        const guiTypePanel* page = panel.addPanel(names[index], 1, false);
        paleBlueOutlines();
        panel.setWhichPanel(which);
        // On "planet settings", after the day, the label that shows the date the positions are for.
        // "inscription" has a button among its rows: its own loop, below.
        if (which != ParameterTable::inscriptionPanel()) addRows(panel, which, which == 0 ? "DATE" : nullptr);
        if (which == 0) {
            // After the sky's rows: whether the plan views mark the other sky (kept in the design
            // document, not part of a ring), then the instant and the model's offset.
            panel.addChoice("other sky:", ParameterTableControls::otherSkyKey,
                            {{"hidden", ""}, {ParameterTableControls::otherSkyMarks, "hollow marks"}}, "hidden");
            for (int k = 0; k < 2; ++k) controls.skyLabels[k] = panel.addLabel("");
        }
        // On "making settings", after "band width:": the system "ring size:" lists its sizes in.
        if (which == ParameterTable::makingPanel && !sizeSystems.empty())
            panel.addChoice("size system:", ParameterTableControls::sizeSystemKey, sizeSystems, sizeSystems[0].key);
        if (which == ParameterTable::inscriptionPanel()) {
            // The text, the button that fills it with the design's own, the numbers, what was cut.
            for (const ParameterTable::Parameter* p : ParameterTable::inscriptionRows()) {
                addControl(panel, *p);
                if (p == &ParameterTable::inscriptionText())
                    controls.suggestionButton = panel.addButton(ParameterTableControls::suggestionButtonText);
            }
            controls.inscriptionLabel = panel.addLabel("");
        }
        if (which != 1) continue;
        // On "triangle settings": a choice that sets "radius(mm):" (the radius is stored, the
        // choice is not), then the readout.
        std::vector<std::string> sizes = {"free"};
        sizes.insert(sizes.end(), ringSizes.begin(), ringSizes.end());
        controls.ringSizeList = panel.addUnstoredTextDropDown("ring size:", 0, sizes);
        // Its items do not fit below it: the open column rises to end at the panel's bottom, in
        // as many columns as it takes.
        const ofRectangle& area = page->getBoundingBox();
        if (controls.ringSizeList != nullptr) controls.ringSizeList->setColumnBottomLimit(area.y + area.height);
        for (int k = 0; k < 3; ++k) controls.readoutLabels[k] = panel.addLabel(labelTexts[k]);
    }

    const int about = static_cast<int>(names.size()) - 1;
    panel.addPanel(names.back(), 1, false);
    panel.setWhichPanel(about);
    panel.addLabel("icon design: trivolute");
    panel.addLabel("developper: trivolute project");
    return controls;
}
