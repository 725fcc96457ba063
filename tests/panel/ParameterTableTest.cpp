// The table of parameters as the panel holds it after building: panels and their titles,
// every control with its kind, label, key, default and range, the item lists, the labels,
// and which outline colour each part copied.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/ParameterTable.h"
#include "ring/ShapeModes.h"
#include "panel/guiColor.h"
#include "panel/guiTypeButton.h"
#include "panel/guiTypeChoice.h"
#include "panel/guiTypeTextDropDown.h"
#include "panel/guiTypeTextField.h"
#include "panel/ofxControlPanel.h"

namespace {

enum class Kind { IntSlider, FloatSlider, List, Label, Choice, Text, Button };

struct Row {
    int panel;
    Kind kind;
    const char* label;
    const char* key;  // empty for labels
    float def, min, max;
    const char* text = "";  // a choice's or a text's default, as getText gives it
};

// Written out from the program's description of its parameters.
const Row table[] = {
    {0, Kind::IntSlider, "year:", "YEAR", 2000, 1900, 2030},
    {0, Kind::IntSlider, "month:", "MONTH", 1, 1, 12},
    {0, Kind::IntSlider, "date:", "DATE", 1, 1, 31},
    {0, Kind::Label, "", "", 0, 0, 0},
    {0, Kind::List, "planet 1:", "planet_0", 1, 0, 8},
    {0, Kind::List, "planet 2:", "planet_1", 2, 0, 8},
    {0, Kind::List, "planet 3:", "planet_2", 3, 0, 8},
    // Kept in the design document: the sky, the time and its zone, and whether the plan views
    // mark the other sky; then the two labels of the instant and the model's offset.
    {0, Kind::Choice, "sky:", "SKY", 0, 0, 1, "model"},
    {0, Kind::Text, "time:", "TIME", 0, 0, 0, "00:00"},
    {0, Kind::Text, "zone:", "ZONE", 0, 0, 0, "UTC"},
    {0, Kind::Choice, "other sky:", "OTHER_SKY", 0, 0, 1, "hidden"},
    {0, Kind::Label, "", "", 0, 0, 0},
    {0, Kind::Label, "", "", 0, 0, 0},
    {1, Kind::FloatSlider, "triangle scale:", "PLANET_SCALE", 10, 0.2f, 20},
    {1, Kind::FloatSlider, "radius(mm):", "C_X", 30, 0, 50},
    // Not stored and read by no key: "free", then the sizes the program hands in.
    {1, Kind::List, "ring size:", "", 0, 0, 2},
    {1, Kind::Label, "first", "", 0, 0, 0},
    {1, Kind::Label, "second", "", 0, 0, 0},
    {1, Kind::Label, "third", "", 0, 0, 0},
    {2, Kind::List, "shape mode:", "shape_mode", 0, 0, 4},
    {2, Kind::IntSlider, "cycle:", "WAVE_CYCLE", 3, 0, 16},
    {2, Kind::IntSlider, "parameter:", "WAVE_WIDTH", 3, 0, 30},
    // How the ring is made, kept in the design document by the names the command line takes;
    // the band width a list of "free" and 1 to 12 mm by halves; the system of "ring size:".
    {3, Kind::Choice, "bore:", "BORE", 0, 0, 2, "as-drawn"},
    {3, Kind::FloatSlider, "dome:", "DOME", 0.3f, 0.2f, 0.6f},
    {3, Kind::Choice, "made by:", "PROCESS", 0, 0, 3, "cast"},
    {3, Kind::Choice, "metal:", "METAL", 0, 0, 12, "sterling-silver"},
    {3, Kind::FloatSlider, "shrinkage:", "SHRINKAGE", 0, 0, 3},
    {3, Kind::Choice, "band width:", "BAND_WIDTH", 0, 0, 23, "free"},
    {3, Kind::Choice, "size system:", "SIZE_SYSTEM", 0, 0, 4, "iso"},
    // The inscription, kept in the design document: its text, the button that fills it with the
    // design's own, its letters' height (0, the automatic one, to 3 mm), depth and angle, and
    // the label that says what was cut.
    {4, Kind::Text, "inscription:", "INSCRIPTION", 0, 0, 0, ""},
    {4, Kind::Button, "suggest from the date", "", 0, 0, 0},
    {4, Kind::FloatSlider, "letter height:", "INSCRIPTION_HEIGHT", 0, 0, 3},
    {4, Kind::FloatSlider, "letter depth:", "INSCRIPTION_DEPTH", 0.3f, 0.1f, 0.5f},
    {4, Kind::FloatSlider, "inscription angle:", "INSCRIPTION_ANGLE", 0, -360, 360},
    {4, Kind::Label, "", "", 0, 0, 0},
    {5, Kind::Label, "icon design: trivolute", "", 0, 0, 0},
    {5, Kind::Label, "developper: trivolute project", "", 0, 0, 0},
};

const std::vector<std::string> bodyItems = {"Sun",     "Marcury", "Venus",  "Earth",  "Mars",
                                            "Jupiter", "Saturn",  "Uranus", "Neptune"};
const std::vector<std::string> shapeItems = {"normal", "wave all", "twist", "sun", "scale"};
const std::vector<std::string> sizeItems = {"ISO 41", "ISO 42"};
const std::vector<ChoiceItem> systemItems = {
    {"iso", "ISO"}, {"us", "US"}, {"uk", "UK/AU"}, {"japan", "Japan"}, {"swiss", "Switzerland"}};

class ParameterTable : public ::testing::Test {
protected:
    void SetUp() override {
        setDefaultGuiColors();
        // Non-empty here so that the test sees where each one goes; the program's are empty.
        const std::string labels[3] = {"first", "second", "third"};
        built = buildParameterTable(panel, labels, sizeItems, systemItems);
        panel.update();
    }
    void TearDown() override { setDefaultGuiColors(); }

    ParameterTableControls built{};

    ofxControlPanel panel;
};

}  // namespace

TEST_F(ParameterTable, ContainerAndPanels) {
    EXPECT_EQ(panel.getName(), "control panel");
    EXPECT_TRUE(panel.showsSaveRestore());
    const ofRectangle& b = panel.getBox();
    EXPECT_FLOAT_EQ(b.x, 580);
    EXPECT_FLOAT_EQ(b.y, 20);
    EXPECT_FLOAT_EQ(b.width, 290);
    EXPECT_FLOAT_EQ(b.height, 618);

    const char* titles[] = {"planet settings", "triangle settings", "shape settings", "making settings",
                            "inscription", "about trivolute.app"};
    ASSERT_EQ(panel.getPanels().size(), 6u);
    for (int i = 0; i < 6; i++) {
        SCOPED_TRACE(i);
        const guiTypePanel* p = panel.getPanels()[static_cast<size_t>(i)];
        EXPECT_EQ(p->getName(), titles[i]);
        EXPECT_FALSE(p->isLocked());
        EXPECT_EQ(p->getNumColumns(), 1);
    }
    // Building shows the first panel and leaves the last one as the target.
    EXPECT_EQ(panel.selectedPanel, 0);
    EXPECT_EQ(panel.currentPanel, 5);
}

TEST_F(ParameterTable, EveryControlWithItsKindLabelKeyDefaultAndRange) {
    std::vector<const guiBaseObject*> controls;
    std::vector<int> panelOf;
    for (int i = 0; i < 6; i++) {
        for (const guiBaseObject* e : panel.getPanels()[static_cast<size_t>(i)]->getElements()) {
            controls.push_back(e);
            panelOf.push_back(i);
        }
    }
    ASSERT_EQ(controls.size(), std::size(table));

    for (size_t i = 0; i < controls.size(); i++) {
        const Row& r = table[i];
        SCOPED_TRACE(testing::Message() << "row " << i + 1 << " " << r.label);
        const guiBaseObject* c = controls[i];
        EXPECT_EQ(panelOf[i], r.panel);
        EXPECT_EQ(c->getName(), r.label);
        switch (r.kind) {
            case Kind::IntSlider:
            case Kind::FloatSlider: {
                const auto* s = dynamic_cast<const guiTypeSlider*>(c);
                ASSERT_NE(s, nullptr);
                EXPECT_EQ(s->isIntSlider(), r.kind == Kind::IntSlider);
                EXPECT_FLOAT_EQ(s->getTrack().width, 180);
                EXPECT_FLOAT_EQ(s->getTrack().height, 10);
                break;
            }
            case Kind::List: {
                const auto* l = dynamic_cast<const guiTypeTextDropDown*>(c);
                ASSERT_NE(l, nullptr);
                EXPECT_TRUE(l->hasIntDisplay());
                if (r.panel == 1) {
                    std::vector<std::string> sizes = {"free"};
                    sizes.insert(sizes.end(), sizeItems.begin(), sizeItems.end());
                    EXPECT_EQ(l->getItems(), sizes);
                    EXPECT_EQ(l, built.ringSizeList);
                    EXPECT_EQ(c->getXmlName(), "");
                    EXPECT_EQ(c->getValueF(), r.def);
                    EXPECT_EQ(c->value.getMax(), r.max);
                    for (const xmlAssociation& a : panel.getAssociations()) EXPECT_NE(a.guiObj, c);
                    continue;
                }
                if (r.panel == 0) {
                    EXPECT_EQ(l->getItems(), bodyItems);
                    break;
                }
                // The program's five modes first; a mode added to the shape modes' table comes after
                // them, and the list's range grows with it.
                ASSERT_EQ(l->getItems().size(), static_cast<std::size_t>(shapeModeCount()));
                EXPECT_EQ(std::vector<std::string>(l->getItems().begin(), l->getItems().begin() + 5), shapeItems);
                EXPECT_EQ(c->getXmlName(), r.key);
                EXPECT_EQ(c->getValueF(), r.def);
                EXPECT_EQ(c->value.getMax(), shapeModeCount() - 1);
                continue;
            }
            case Kind::Label:
                EXPECT_NE(dynamic_cast<const guiTypeLabel*>(c), nullptr);
                if (r.panel == 1) {
                    EXPECT_EQ(c, built.readoutLabels[i - 16]);
                }
                if (r.panel == 0 && i > 3) {
                    EXPECT_EQ(c, built.skyLabels[i - 11]);
                }
                if (r.panel == 4) {
                    EXPECT_EQ(c, built.inscriptionLabel);
                }
                EXPECT_EQ(c->getNumValues(), 0);
                continue;
            case Kind::Button:
                EXPECT_NE(dynamic_cast<const guiTypeButton*>(c), nullptr);
                EXPECT_EQ(c, built.suggestionButton);
                EXPECT_EQ(c->getXmlName(), "");
                EXPECT_EQ(c->getNumValues(), 0);
                continue;
            case Kind::Choice:
            case Kind::Text:
                EXPECT_EQ(c->getXmlName(), r.key);
                EXPECT_EQ(panel.getText(r.key), r.text);
                if (r.kind == Kind::Choice) {
                    EXPECT_EQ(c->value.getMax(), r.max);
                }
                EXPECT_EQ(dynamic_cast<const guiTypeChoice*>(c) != nullptr, r.kind == Kind::Choice);
                EXPECT_EQ(dynamic_cast<const guiTypeTextField*>(c) != nullptr, r.kind == Kind::Text);
                continue;
        }
        EXPECT_EQ(c->getXmlName(), r.key);
        ASSERT_EQ(c->getNumValues(), 1);
        // Exact: the minimum of the triangle scale is the float nearest 0.2.
        EXPECT_EQ(c->getValueF(), r.def);
        EXPECT_EQ(c->value.getMin(), r.min);
        EXPECT_EQ(c->value.getMax(), r.max);
        EXPECT_EQ(panel.getValueF(r.key), r.def);
        EXPECT_EQ(panel.getValueI(r.key), static_cast<int>(r.def));
    }
}

// "free" and the 36 ISO sizes, 15 pixels each, from a box 127 pixels down the area would run 122
// pixels past the panel and the window: the open column rises to end at the panel's bottom edge.
TEST_F(ParameterTable, OpenSizeListEndsAtThePanelsBottom) {
    std::vector<std::string> many;
    for (int i = 0; i < 36; i++) many.push_back("size " + std::to_string(i));
    ofxControlPanel big;
    const std::string labels[3];
    guiTypeTextDropDown* list = buildParameterTable(big, labels, many).ringSizeList;
    big.update();
    ASSERT_NE(list, nullptr);
    const ofRectangle& p = big.getPanels()[1]->getBoundingBox();
    const float areaX = big.getAreaX(), areaY = big.getAreaY();
    const ofRectangle box = list->getBox();
    // Open it with a press on its box, as a user would.
    big.selectedPanel = 1;
    big.mousePressed(areaX + box.x + 5, areaY + box.y + 5, 0);
    big.mouseReleased();
    ASSERT_TRUE(list->isOpen());
    EXPECT_FLOAT_EQ(list->getHitArea().y + list->getHitArea().height, p.y + p.height);
    EXPECT_FLOAT_EQ(list->getHitArea().height, 37 * guiTypeTextDropDown::itemHeight());
    // The last item is under the pointer at the column's bottom, and a press there chooses it.
    big.mousePressed(areaX + box.x + 5, areaY + p.y + p.height - 2, 0);
    big.mouseReleased();
    EXPECT_EQ(list->getValueI(), 36);
    // The short lists open downwards from their box as before.
    const auto* shapes = dynamic_cast<const guiTypeTextDropDown*>(big.getPanels()[2]->getElements()[0]);
    ASSERT_NE(shapes, nullptr);
    EXPECT_FLOAT_EQ(shapes->getColumnTop(), shapes->getBox().y);
}

// The US sizes by quarters, "free" and 65 items, are taller than the whole panel: the open list
// takes two columns of 33 items side by side in the box's width, from the panel's bottom up, and a
// press in the second column chooses its item. New items keep the chosen place while it is one.
TEST_F(ParameterTable, ALongSizeListOpensInColumns) {
    std::vector<std::string> many;
    for (int i = 0; i < 65; i++) many.push_back("size " + std::to_string(i));
    ofxControlPanel big;
    const std::string labels[3];
    guiTypeTextDropDown* list = buildParameterTable(big, labels, many).ringSizeList;
    big.update();
    ASSERT_NE(list, nullptr);
    const ofRectangle& p = big.getPanels()[1]->getBoundingBox();
    const float areaX = big.getAreaX(), areaY = big.getAreaY(), h = guiTypeTextDropDown::itemHeight();
    const ofRectangle box = list->getBox();
    big.selectedPanel = 1;
    big.mousePressed(areaX + box.x + 5, areaY + box.y + 5, 0);
    big.mouseReleased();
    ASSERT_TRUE(list->isOpen());
    EXPECT_EQ(list->columnCount(), 2);
    EXPECT_EQ(list->itemsPerColumn(), 33);
    const ofRectangle& open = list->getHitArea();
    EXPECT_FLOAT_EQ(open.y + open.height, p.y + p.height);
    EXPECT_GE(open.y, p.y);
    EXPECT_FLOAT_EQ(open.width, guiTypeTextDropDown::boxWidth);
    // Row 4 of the second column is item 33 + 4.
    big.mousePressed(areaX + box.x + box.width * 0.75f, areaY + open.y + 4 * h + h / 2, 0);
    big.mouseReleased();
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(list->getValueI(), 37);
    EXPECT_EQ(list->getSelectedText(), "size 36");
    // Fewer items: the place is kept while there is one, else the first item.
    list->setItems(std::vector<std::string>(many.begin(), many.begin() + 40));
    EXPECT_EQ(list->getSelectedText(), "size 37");
    EXPECT_EQ(list->columnCount(), 2);
    list->setItems({"free", "one"});
    EXPECT_EQ(list->getValueI(), 0);
    EXPECT_EQ(list->value.getMax(), 1.0f);
    EXPECT_EQ(list->columnCount(), 1);
}

TEST_F(ParameterTable, AssociationsFollowTheOrderOfTheControls) {
    // The settings file keeps its eleven; the sky's four, the making page's seven and the
    // inscription's four are the design document's.
    const char* keys[] = {"YEAR",       "MONTH",      "DATE",       "planet_0", "planet_1", "planet_2",
                          "SKY",        "TIME",       "ZONE",       "OTHER_SKY", "PLANET_SCALE", "C_X",
                          "shape_mode", "WAVE_CYCLE", "WAVE_WIDTH", "BORE",     "DOME",     "PROCESS",
                          "METAL",      "SHRINKAGE",  "BAND_WIDTH", "SIZE_SYSTEM", "INSCRIPTION",
                          "INSCRIPTION_HEIGHT", "INSCRIPTION_DEPTH", "INSCRIPTION_ANGLE"};
    const std::vector<xmlAssociation>& a = panel.getAssociations();
    ASSERT_EQ(a.size(), std::size(keys));
    for (size_t i = 0; i < a.size(); i++) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(a[i].xmlName, keys[i]);
        EXPECT_EQ(a[i].store, (i >= 6 && i <= 9) || i >= 15 ? SettingsStore::design : SettingsStore::controlPanel);
        EXPECT_EQ(a[i].numValues, 1);
        ASSERT_NE(a[i].guiObj, nullptr);
        EXPECT_EQ(a[i].guiObj->getXmlName(), keys[i]);
    }
}

TEST_F(ParameterTable, DefaultsAsTheProgramReadsThem) {
    EXPECT_EQ(panel.getValueI("DATE"), 1);
    EXPECT_EQ(panel.getValueI("MONTH"), 1);
    EXPECT_EQ(panel.getValueI("YEAR"), 2000);
    EXPECT_EQ(panel.getValueI("planet_0"), 1);
    EXPECT_EQ(panel.getValueI("planet_1"), 2);
    EXPECT_EQ(panel.getValueI("planet_2"), 3);
    EXPECT_FLOAT_EQ(panel.getValueF("PLANET_SCALE"), 10);
    EXPECT_FLOAT_EQ(panel.getValueF("C_X"), 30);
    EXPECT_EQ(panel.getValueI("shape_mode"), 0);
    EXPECT_EQ(panel.getValueI("WAVE_CYCLE"), 3);
    EXPECT_FLOAT_EQ(panel.getValueF("WAVE_WIDTH"), 3);

    // As shown: int sliders with no decimals, the two float sliders with one.
    const auto text = [&](int p, int e) {
        return panel.getPanels()[static_cast<size_t>(p)]
            ->getElements()[static_cast<size_t>(e)]
            ->getDisplayText();
    };
    EXPECT_EQ(text(0, 0), "year: 2000");
    EXPECT_EQ(text(0, 1), "month: 1");
    EXPECT_EQ(text(0, 2), "date: 1");
    EXPECT_EQ(text(1, 0), "triangle scale: 10.0");
    EXPECT_EQ(text(1, 1), "radius(mm): 30.0");
    EXPECT_EQ(text(2, 1), "cycle: 3");
    EXPECT_EQ(text(2, 2), "parameter: 3");
    const auto* shape = dynamic_cast<const guiTypeTextDropDown*>(panel.getPanels()[2]->getElements()[0]);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->getSelectedText(), "normal");
}

TEST_F(ParameterTable, OutlinesPaleBlueAfterTheColourStep) {
    const simpleColor normal(255, 255, 255, 180), selected(255, 255, 255, 255);
    const simpleColor paleBlue(200, 200, 255, 255);
    EXPECT_FLOAT_EQ(paleBlue.r, 200.0f / 255.0f);
    EXPECT_FLOAT_EQ(paleBlue.b, 1.0f);

    // Built before the first step: the default outline.
    EXPECT_EQ(panel.outlineColor.getColor(), normal);
    EXPECT_EQ(panel.outlineColor.getSelectedColor(), selected);
    EXPECT_EQ(panel.getPanels()[0]->outlineColor.getColor(), normal);
    EXPECT_EQ(panel.getPanels()[0]->outlineColor.getSelectedColor(), selected);
    // Everything after it: pale blue in both states.
    for (int i = 0; i < 6; i++) {
        const guiTypePanel* p = panel.getPanels()[static_cast<size_t>(i)];
        if (i > 0) {
            EXPECT_EQ(p->outlineColor.getColor(), paleBlue) << i;
            EXPECT_EQ(p->outlineColor.getSelectedColor(), paleBlue) << i;
        }
        for (const guiBaseObject* e : p->getElements()) {
            EXPECT_EQ(e->outlineColor.getColor(), paleBlue) << e->getName();
            EXPECT_EQ(e->outlineColor.getSelectedColor(), paleBlue) << e->getName();
        }
    }
    // The other colours stay the defaults everywhere.
    const guiBaseObject* year = panel.getPanels()[0]->getElements()[0];
    EXPECT_EQ(year->fgColor.getColor(), simpleColor(180, 180, 180, 255));
    EXPECT_EQ(year->fgColor.getSelectedColor(), simpleColor(100, 140, 220, 255));
    EXPECT_EQ(year->bgColor.getColor(), simpleColor(12, 12, 12, 200));
    EXPECT_EQ(year->textColor.getColor(), simpleColor(255, 255, 255, 255));
}

TEST(ParameterTableLabels, TheProgramsEmptyLabelsAreBlankLines) {
    setDefaultGuiColors();
    ofxControlPanel panel;
    const std::string empty[3];
    buildParameterTable(panel, empty);
    panel.update();
    const std::vector<guiBaseObject*>& triangle = panel.getPanels()[1]->getElements();
    ASSERT_EQ(triangle.size(), 6u);
    for (size_t i = 3; i < 6; i++) {
        EXPECT_EQ(triangle[i]->getName(), "");
        EXPECT_FLOAT_EQ(triangle[i]->getBoundingBox().height, 13);
    }
    setDefaultGuiColors();
}
