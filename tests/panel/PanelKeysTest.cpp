// The keyboard side of the panel without a display: which control has the focus, what each
// key does to a slider or a list, Tab, the text field, locks, and the track's last pixel. The
// panel is the program's own table; expected values are worked out by hand from the ranges.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/ofKeys.h"
#include "panel/ParameterTable.h"
#include "panel/guiColor.h"
#include "panel/ofxControlPanel.h"

namespace {

class PanelKeys : public ::testing::Test {
protected:
    void SetUp() override {
        setDefaultGuiColors();
        const std::string labels[3] = {"", "", ""};
        buildParameterTable(panel, labels);
        panel.update();
    }

    guiBaseObject* control(const std::string& key) {
        for (const xmlAssociation& a : panel.getAssociations())
            if (a.xmlName == key) return a.guiObj;
        ADD_FAILURE() << "no control " << key;
        return nullptr;
    }
    guiTypeSlider* slider(const std::string& key) { return dynamic_cast<guiTypeSlider*>(control(key)); }

    // A press and release in the middle of a control's track or box, in window pixels.
    void press(const std::string& key, float fraction = 0.5f) {
        const ofRectangle& r = control(key)->getHitArea();
        click(panel.getAreaX() + r.x + r.width * fraction, panel.getAreaY() + r.y + r.height / 2);
    }
    void click(float x, float y) {
        panel.mousePressed(x, y, 0);
        panel.mouseReleased();
    }
    void showTab(int i) {
        const ofRectangle t = panel.getTabRect(i);
        click(t.x + 5, t.y + 5);
    }
    void type(const std::string& keys) {
        for (char c : keys) panel.keyPressed(c);
    }
    float value(const std::string& key) { return panel.getValueF(key); }

    ofxControlPanel panel;
};

}  // namespace

TEST_F(PanelKeys, TheControlLastPressedHasTheFocus) {
    EXPECT_EQ(panel.getFocusedElement(), nullptr);
    EXPECT_FALSE(panel.keyPressed(OF_KEY_RIGHT)) << "no focus, no key taken";
    press("MONTH");
    EXPECT_EQ(panel.getFocusedElement(), control("MONTH"));
    press("planet_1");
    // An empty place below the panel's last control: the focus stays.
    const ofRectangle& last = panel.getPanels()[0]->getElements().back()->getBoundingBox();
    panel.mousePressed(panel.getAreaX() + 150, panel.getAreaY() + last.y + last.height + 20, 0);
    panel.mouseReleased();
    EXPECT_EQ(panel.getFocusedElement(), control("planet_1"));
}

struct SliderKeyCase {
    const char* key;
    float start;
    int code;
    int modifiers;
    float expected;
};

TEST_F(PanelKeys, SliderKeysMoveByWhatTheSliderShows) {
    const SliderKeyCase cases[] = {
        // int slider 1900..2030: one unit is 1 and the stored value becomes whole.
        {"YEAR", 1969.333f, OF_KEY_RIGHT, 0, 1970},
        {"YEAR", 1969.333f, OF_KEY_UP, 0, 1970},
        {"YEAR", 1969.333f, OF_KEY_LEFT, 0, 1968},
        {"YEAR", 1969.333f, OF_KEY_DOWN, 0, 1968},
        {"YEAR", 1969.8f, OF_KEY_RIGHT, OF_KEY_MOD_SHIFT, 1979},
        {"YEAR", 1969.0f, OF_KEY_LEFT, OF_KEY_MOD_SHIFT, 1959},
        {"YEAR", 1969.5f, OF_KEY_PAGE_UP, 0, 1982},  // 130 / 10 = 13
        {"YEAR", 1969.5f, OF_KEY_PAGE_DOWN, 0, 1956},
        {"YEAR", 2025, OF_KEY_RIGHT, OF_KEY_MOD_SHIFT, 2030},  // clamped
        {"YEAR", 1969, OF_KEY_HOME, 0, 1900},
        {"YEAR", 1969, OF_KEY_END, 0, 2030},
        {"MONTH", 5.5f, OF_KEY_PAGE_UP, 0, 6},    // 11 / 10 rounds to one whole month
        {"DATE", 1, OF_KEY_PAGE_UP, 0, 4},        // 30 / 10 = 3
        {"WAVE_CYCLE", 3, OF_KEY_PAGE_UP, 0, 5},  // 16 / 10 = 1.6, rounded to 2
        // float sliders span 10 or more and show one decimal: one unit is 0.1.
        {"C_X", 30.04f, OF_KEY_RIGHT, 0, 30.1f},
        {"C_X", 30.06f, OF_KEY_LEFT, 0, 30.0f},
        {"C_X", 30, OF_KEY_RIGHT, OF_KEY_MOD_SHIFT, 31},
        {"C_X", 30, OF_KEY_PAGE_DOWN, 0, 25},          // 50 / 10 = 5
        {"PLANET_SCALE", 10, OF_KEY_PAGE_UP, 0, 12},   // 19.8 / 10 = 1.98, rounded to 2.0
        {"PLANET_SCALE", 0.2f, OF_KEY_LEFT, 0, 0.2f},  // clamped at the nearest float to 0.2
        {"PLANET_SCALE", 0.2f, OF_KEY_RIGHT, 0, 0.3f},
        {"PLANET_SCALE", 10, OF_KEY_END, 0, 20},
    };
    for (const SliderKeyCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " from " << c.start << " key " << c.code);
        const int tab = std::string(c.key) == "C_X" || std::string(c.key) == "PLANET_SCALE" ? 1
                        : std::string(c.key) == "WAVE_CYCLE"                                ? 2
                                                                                            : 0;
        showTab(tab);
        press(c.key);
        control(c.key)->setValue(c.start);
        EXPECT_TRUE(panel.keyPressed(c.code, c.modifiers));
        EXPECT_FLOAT_EQ(value(c.key), c.expected);
    }
}

TEST_F(PanelKeys, ListKeysChooseThePreviousOrNextItem) {
    press("planet_0");
    press("planet_0");  // a second click closes the list again on the item under it
    control("planet_0")->setValue(4);
    const struct {
        int code;
        float expected;
    } steps[] = {{OF_KEY_RIGHT, 5}, {OF_KEY_DOWN, 6},  {OF_KEY_LEFT, 5}, {OF_KEY_UP, 4},
                 {OF_KEY_END, 8},   {OF_KEY_RIGHT, 8}, {OF_KEY_HOME, 0}, {OF_KEY_LEFT, 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.code);
        panel.keyPressed(s.code);
        EXPECT_FLOAT_EQ(value("planet_0"), s.expected);
    }
}

TEST_F(PanelKeys, TabRunsThroughTheShownPanelsControls) {
    const std::vector<std::string> order = {"YEAR",     "MONTH", "DATE", "planet_0", "planet_1",
                                            "planet_2", "SKY",   "TIME", "ZONE",     "OTHER_SKY"};
    for (std::size_t i = 0; i < order.size() * 2; i++) {
        panel.keyPressed(OF_KEY_TAB);
        EXPECT_EQ(panel.getFocusedElement(), control(order[i % order.size()])) << "Tab " << i + 1;
    }
    panel.keyPressed(OF_KEY_TAB, OF_KEY_MOD_SHIFT);
    EXPECT_EQ(panel.getFocusedElement(), control("ZONE"));
    press("YEAR");
    panel.keyPressed(OF_KEY_TAB, OF_KEY_MOD_SHIFT);
    EXPECT_EQ(panel.getFocusedElement(), control("OTHER_SKY")) << "Shift+Tab from the first wraps to the last";

    // Another tab has its own focus, among its own controls only.
    showTab(2);
    EXPECT_EQ(panel.getFocusedElement(), nullptr);
    panel.keyPressed(OF_KEY_TAB, OF_KEY_MOD_SHIFT);
    EXPECT_EQ(panel.getFocusedElement(), control("WAVE_WIDTH"));
}

TEST_F(PanelKeys, AKeyNeverChangesAControlOfAPanelNotShown) {
    press("YEAR");
    showTab(1);
    const PanelValues before = panel.getValues();
    for (int code : {OF_KEY_RIGHT, OF_KEY_END, OF_KEY_HOME, OF_KEY_PAGE_UP, OF_KEY_RETURN})
        panel.keyPressed(code);
    type("1969\r");
    EXPECT_EQ(panel.getValues(), before);
    EXPECT_FALSE(panel.isEditing());
}

TEST_F(PanelKeys, ALockedPanelIgnoresKeys) {
    press("YEAR");
    const ofRectangle& lock = panel.getPanels()[0]->getLockButton();
    click(panel.getAreaX() + lock.x + 5, panel.getAreaY() + lock.y + 5);
    ASSERT_TRUE(panel.getPanels()[0]->isLocked());
    const float year = value("YEAR");
    const guiBaseObject* focus = panel.getFocusedElement();
    for (int code : {OF_KEY_RIGHT, OF_KEY_END, OF_KEY_TAB, OF_KEY_RETURN})
        EXPECT_FALSE(panel.keyPressed(code));
    EXPECT_FLOAT_EQ(value("YEAR"), year);
    EXPECT_EQ(panel.getFocusedElement(), focus);
    EXPECT_FALSE(panel.isEditing());
}

TEST_F(PanelKeys, TypedValuesAreClampedAndWholeOnIntSliders) {
    struct Case {
        const char* key;
        int tab;
        const char* typed;
        float expected;
    } cases[] = {
        {"YEAR", 0, "1969", 1969},      {"YEAR", 0, "1969.7", 1969}, {"YEAR", 0, "3000", 2030},
        {"YEAR", 0, "-5", 1900},        {"DATE", 0, "20", 20},       {"C_X", 1, "12.34", 12.34f},
        {"PLANET_SCALE", 1, "0", 0.2f}, {"C_X", 1, "-.5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " typed " << c.typed);
        showTab(c.tab);
        press(c.key);
        ASSERT_TRUE(panel.keyPressed(OF_KEY_RETURN));
        ASSERT_TRUE(panel.isEditing());
        EXPECT_EQ(panel.getTextField().getText(), slider(c.key)->formatValue(0))
            << "opens on the shown value";
        type(c.typed);
        EXPECT_EQ(panel.getTextField().getText(), c.typed);
        panel.keyPressed(OF_KEY_RETURN);
        EXPECT_FALSE(panel.isEditing());
        EXPECT_FLOAT_EQ(value(c.key), c.expected);
    }
}

TEST_F(PanelKeys, TheTextFieldTakesOnlyANumberAndEscapeLeavesItUnchanged) {
    press("YEAR");
    const float year = value("YEAR");
    panel.keyPressed(OF_KEY_RETURN);
    // Letters, a second point and a minus inside the number are dropped; Backspace deletes.
    type("19a6.9.-");
    EXPECT_EQ(panel.getTextField().getText(), "196.9");
    panel.keyPressed(OF_KEY_BACKSPACE);
    panel.keyPressed(OF_KEY_BACKSPACE);
    EXPECT_EQ(panel.getTextField().getText(), "196");
    EXPECT_TRUE(panel.keyPressed(OF_KEY_ESC)) << "Escape is the field's while it is open";
    EXPECT_FALSE(panel.isEditing());
    EXPECT_FLOAT_EQ(value("YEAR"), year);

    // Backspace on the selected value empties the field; an empty field takes nothing.
    panel.keyPressed(OF_KEY_RETURN);
    panel.keyPressed(OF_KEY_BACKSPACE);
    EXPECT_EQ(panel.getTextField().getText(), "");
    panel.keyPressed(OF_KEY_RETURN);
    EXPECT_FALSE(panel.isEditing());
    EXPECT_FLOAT_EQ(value("YEAR"), year);

    // A press anywhere leaves it unchanged too.
    panel.keyPressed(OF_KEY_RETURN);
    type("2020");
    click(panel.getAreaX() + 150, panel.getAreaY() + 400);
    EXPECT_FALSE(panel.isEditing());
    EXPECT_FLOAT_EQ(value("YEAR"), year);
}

TEST_F(PanelKeys, ADoubleClickOnASliderOpensItsField) {
    press("DATE", 0.25f);
    EXPECT_FALSE(panel.isEditing());
    press("DATE", 0.25f);
    ASSERT_TRUE(panel.isEditing());
    EXPECT_EQ(panel.getFieldSlider(), slider("DATE"));
    type("20\r");
    EXPECT_FLOAT_EQ(value("DATE"), 20);
    // On a list a double click is two clicks: open, choose.
    press("planet_0");
    press("planet_0");
    EXPECT_FALSE(panel.isEditing());
}

// The pointer gives whole pixel columns; a full track's bar ends one column before the
// outline, and that column used to give 179/180 of the range (19.9 on "triangle scale:").
TEST_F(PanelKeys, LastPixelOfTheTrackGivesTheRightEnd) {
    showTab(1);
    const ofRectangle& t = slider("PLANET_SCALE")->getTrack();
    const float left = panel.getAreaX() + t.x;
    const float y = panel.getAreaY() + t.y + 5;
    const struct {
        float x;
        float expected;
    } cases[] = {
        {left + 179, 20},                        // the bar's last column
        {left + 180, 20},                        // the outline
        {left + 178, 0.2f + 19.8f * 178 / 180},  // unchanged: 19.78
        {left + 90, 0.2f + 19.8f * 0.5f},        // unchanged: 10.1
        {left, 0.2f},                            // the left end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x - left);
        click(c.x, y);
        EXPECT_NEAR(value("PLANET_SCALE"), c.expected, 1e-5);
    }
}

TEST_F(PanelKeys, ValuesRoundTripAndUnsavedChangesShow) {
    // A file that is not there leaves the defaults, and they count as loaded.
    panel.loadSettings("/nonexistent-trivolute-dir/controlPanelxml");
    const PanelValues start = panel.getValues();
    // The settings file's eleven and the design document's fourteen: the sky's four, how the ring
    // is made (five) and its band width, and the inscription's four.
    ASSERT_EQ(start.size(), 25u);
    EXPECT_FALSE(panel.hasUnsavedChanges()) << "nothing changed since loading";
    control("YEAR")->setValue(1969);
    EXPECT_TRUE(panel.hasUnsavedChanges());
    panel.setValues(start);
    EXPECT_FALSE(panel.hasUnsavedChanges());
    EXPECT_FLOAT_EQ(value("YEAR"), 2000);
    // A list of another length is not this panel's.
    panel.setValues({1, 2, 3});
    EXPECT_EQ(panel.getValues(), start);
}

TEST_F(PanelKeys, DragOfTheTopBarAndResizesKeepTheTopBarInside) {
    const ofRectangle& box = panel.getBox();
    const struct {
        float x, y, w, h;
        float expectX, expectY;
    } cases[] = {
        {5000, 5000, 1024, 650, 1024 - 290, 650 - 20},
        {-300, -50, 1024, 650, 0, 0},
        {580, 20, 600, 400, 310, 20},
        {580, 20, 200, 10, 0, 0},  // narrower than the box: its left end stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " in " << c.w << "x" << c.h);
        // Move the box by its top bar to the place, then keep it inside.
        panel.mousePressed(box.x + 40, box.y + 10, 0);
        panel.mouseDragged(c.x + 40, c.y + 10, 0);
        panel.mouseReleased();
        panel.keepInside(c.w, c.h);
        EXPECT_FLOAT_EQ(box.x, c.expectX);
        EXPECT_FLOAT_EQ(box.y, c.expectY);
        EXPECT_FLOAT_EQ(box.width, 290);
        EXPECT_FLOAT_EQ(panel.getTopBar().x, c.expectX) << "the top bar moves with the box";
    }
}

TEST_F(PanelKeys, MessagesShowForTheirTimeOnly) {
    panel.showStatus("saved", 60);
    panel.showNotice("unsaved changes: Escape again quits, S saves", -1);
    EXPECT_EQ(panel.getStatusText(), "saved");
    EXPECT_EQ(panel.getNoticeText(), "") << "a notice whose time has run out";
    EXPECT_GT(panel.nextMessageEnd(), 0);
    panel.showStatus("", 0);
    EXPECT_EQ(panel.getStatusText(), "");
    EXPECT_LT(panel.nextMessageEnd(), 0);
}
