// The container's behaviour without a display: geometry and hit tests of the box, the top
// bar and its buttons and the tabs, the press order, sliders, lists, value texts and the
// messages of the key lookup. Expected figures are worked by hand from the layout rules
// (bitmap font: 8 pixels per character, 13-pixel lines).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel/guiColor.h"
#include "panel/ofxControlPanel.h"

namespace {

// The container as the program sets it up: "control panel" at 580, 20, 290 by 600, save and
// restore shown, four panels, laid out once as the first frame does.
class ControlPanel : public ::testing::Test {
protected:
    void SetUp() override {
        setDefaultGuiColors();
        panel.setup("control panel", 580, 20, 290, 600, true);
        for (const char* title : {"zero", "one", "two", "three"}) panel.addPanel(title, 1, false);
        panel.setWhichPanel(0);
    }

    // A press and its release, as the program's handlers pass them.
    bool click(float x, float y, int button = 0) {
        const bool hit = panel.mousePressed(x, y, button);
        panel.mouseReleased();
        return hit;
    }

    // Centre of a rectangle given in area coordinates, in window pixels.
    float windowX(const ofRectangle& r, float dx) const { return panel.getAreaX() + r.x + dx; }
    float windowY(const ofRectangle& r, float dy) const { return panel.getAreaY() + r.y + dy; }

    ofxControlPanel panel;
};

void expectRect(const ofRectangle& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

const std::vector<std::string> bodies = {"Sun",     "Marcury", "Venus",  "Earth",  "Mars",
                                         "Jupiter", "Saturn",  "Uranus", "Neptune"};

}  // namespace

TEST_F(ControlPanel, GeometryAfterFirstUpdate) {
    panel.update();
    // 600 asked for, plus one text line (13) and a spacing of 5.
    expectRect(panel.getBox(), 580, 20, 290, 618);
    // max(20, 1.2 x 13).
    expectRect(panel.getTopBar(), 580, 20, 290, 20);
    EXPECT_FLOAT_EQ(ofxControlPanel::topSpacing, 20);
    // 580 + 290 - 24, 20 + 4.
    expectRect(panel.getMinimizeButton(), 846, 24, 20, 10);
    // "control panel" is 13 characters, 104 px: 580 + 104 + 20; max(40, 4 x 8 + 8); max(12, 13).
    expectRect(panel.getSaveButton(), 704, 24, 40, 13);
    // 15 px after save: 704 + 40 + 15; max(60, 7 x 8 + 8).
    expectRect(panel.getRestoreButton(), 759, 24, 64, 13);
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        // 580 + 10 + 25 i, 20 + 20 + 20 - 10.
        expectRect(panel.getTabRect(i), 590 + 25.0f * i, 50, 25, 10);
    }
    // Each panel at (10, 20) in the area below the top bar, 290 - 20 by 600 - 60.
    for (const guiTypePanel* p : panel.getPanels()) expectRect(p->getBoundingBox(), 10, 20, 270, 540);
}

TEST_F(ControlPanel, ExportButtonOnlyWhenAskedBelowTheTopBarReportsItsPressTillTheRelease) {
    panel.update();
    // 580 + 290 - 10 - max(60, 6 x 8 + 8), 20 + 26; clear of the top bar (to y 40) and of the
    // tabs (to x 690), above the panels (from y 60).
    expectRect(panel.getExportButton(), 800, 46, 60, 13);
    EXPECT_FALSE(panel.showsExportButton());
    panel.mousePressed(830, 52, 0);
    EXPECT_FALSE(panel.isExportPressed());
    panel.mouseReleased();

    panel.showExportButton(true);
    panel.mousePressed(830, 52, 0);
    EXPECT_TRUE(panel.isExportPressed());
    EXPECT_FALSE(panel.isSavePressed());
    EXPECT_FALSE(panel.isMovingBox());
    EXPECT_EQ(panel.selectedPanel, 0);
    panel.mouseReleased();
    EXPECT_FALSE(panel.isExportPressed());
    // Save and restore stay where they were.
    expectRect(panel.getSaveButton(), 704, 24, 40, 13);
    expectRect(panel.getRestoreButton(), 759, 24, 64, 13);
    // It goes with the box, and away while the box is minimized.
    click(856, 29);
    panel.mousePressed(830, 52, 0);
    EXPECT_FALSE(panel.isExportPressed());
    panel.mouseReleased();
}

TEST_F(ControlPanel, PressesInsideTheBoxAreHitsEdgesIncluded) {
    panel.update();
    struct Case {
        float x, y;
        bool hit;
    } cases[] = {
        {580, 20, true},   {870, 300, true},  {700, 638, true}, {870, 638, true}, {871, 300, false},
        {579, 300, false}, {700, 639, false}, {700, 19, false}, {725, 400, true}, {0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(click(c.x, c.y), c.hit);
        // No press here lands on a button or a tab that would change the state.
        EXPECT_FALSE(panel.isMinimized());
        EXPECT_EQ(panel.selectedPanel, 0);
    }
}

TEST_F(ControlPanel, TabsSelectTheShownPanelFirstMatchOnSharedEdges) {
    panel.update();
    struct Case {
        float x, y;
        int selected;
    } cases[] = {
        {652.5f, 55, 2},                // inside tab 2
        {590, 50, 0},                   // tab 0's top-left corner
        {615, 55, 0},                   // the edge tab 0 and tab 1 share goes to tab 0
        {640, 60, 1},                   // the edge tab 1 and tab 2 share goes to tab 1
        {690, 50, 3},                   // right edge of tab 3
        {691, 55, 3},                   // past the last tab: no tab, the selection stays
        {600, 49, 3},                   // above the row of tabs
        {600, 55, 0},    {600, 55, 0},  // the tab of the panel already shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_TRUE(panel.mousePressed(c.x, c.y, 0));
        // Set before the press returns, so the caller reads it in the same event.
        EXPECT_EQ(panel.selectedPanel, c.selected);
        panel.mouseReleased();
    }
    EXPECT_EQ(panel.currentPanel, 0);
}

TEST_F(ControlPanel, MinimizedBoxIsTheTopBarAlone) {
    panel.update();
    EXPECT_TRUE(click(856, 29));
    EXPECT_TRUE(panel.isMinimized());
    EXPECT_FALSE(click(700, 60));
    EXPECT_FALSE(click(870, 300));
    EXPECT_TRUE(click(600, 40));  // bottom edge of the top bar
    EXPECT_FALSE(click(600, 41));
    // Tabs are gone while minimized.
    EXPECT_FALSE(click(652.5f, 55));
    EXPECT_EQ(panel.selectedPanel, 0);
    // The minimize button's edges count; a press there restores the full box.
    EXPECT_TRUE(click(866, 34));
    EXPECT_FALSE(panel.isMinimized());
    EXPECT_TRUE(click(700, 60));
    EXPECT_TRUE(click(846, 24));
    EXPECT_TRUE(panel.isMinimized());
    // Just outside the button: the top bar, which starts a move, not a toggle.
    EXPECT_TRUE(panel.mousePressed(845, 29, 0));
    EXPECT_TRUE(panel.isMinimized());
    EXPECT_TRUE(panel.isMovingBox());
    panel.mouseReleased();
    EXPECT_FALSE(panel.isMovingBox());
}

TEST_F(ControlPanel, KeysAreTakenByNoControl) {
    panel.addSlider("s:", "S", 5, 0, 10, false);
    panel.update();
    EXPECT_FALSE(panel.keyPressed('a'));
    click(856, 29);
    EXPECT_FALSE(panel.keyPressed('a'));
    EXPECT_FLOAT_EQ(panel.getValueF("S"), 5);
}

TEST_F(ControlPanel, DraggingTheTopBarMovesTheBoxNotBelowZero) {
    panel.update();
    EXPECT_TRUE(panel.mousePressed(600, 30, 0));
    EXPECT_TRUE(panel.isMovingBox());
    panel.mouseDragged(500, 130, 0);
    expectRect(panel.getBox(), 480, 120, 290, 618);
    // The buttons and tabs follow the box.
    expectRect(panel.getMinimizeButton(), 480 + 266, 124, 20, 10);
    expectRect(panel.getTabRect(0), 490, 150, 25, 10);
    panel.mouseDragged(-50, 5, 0);
    expectRect(panel.getBox(), 0, 0, 290, 618);
    panel.mouseDragged(30, 5, 0);
    expectRect(panel.getBox(), 10, 0, 290, 618);
    panel.mouseReleased();
    EXPECT_FALSE(panel.isMovingBox());
    // The box stays where it was left; further drags move nothing.
    panel.mouseDragged(400, 400, 0);
    expectRect(panel.getBox(), 10, 0, 290, 618);
    EXPECT_TRUE(click(300, 618));
    EXPECT_FALSE(click(301, 300));
}

TEST_F(ControlPanel, ControlsMoveWithTheBox) {
    guiTypeSlider* s = panel.addSlider("s:", "S", 0, 0, 100, false);
    panel.update();
    panel.mousePressed(600, 30, 0);
    panel.mouseDragged(400, 130, 0);  // the box moves by (-200, +100)
    panel.mouseReleased();
    panel.update();
    const ofRectangle& t = s->getTrack();
    // Half way along the track, in window pixels after the move.
    panel.mousePressed(windowX(t, t.width / 2), windowY(t, t.height / 2), 0);
    panel.mouseReleased();
    EXPECT_FLOAT_EQ(panel.getValueF("S"), 50);
}

TEST_F(ControlPanel, SliderLeftButtonJumpsAndDragsToThePointer) {
    guiTypeSlider* s = panel.addSlider("t:", "T", 0, 0, 18, true);
    panel.update();
    ASSERT_NE(s, nullptr);
    const ofRectangle& t = s->getTrack();
    EXPECT_FLOAT_EQ(t.width, 180);
    EXPECT_FLOAT_EQ(t.height, 10);
    const float left = panel.getAreaX() + t.x;
    const float midY = windowY(t, 5);

    // 127 of 180 pixels: 18 x 127 / 180 = 12.7.
    EXPECT_TRUE(panel.mousePressed(left + 127, midY, 0));
    EXPECT_TRUE(s->isSelected());
    panel.update();
    EXPECT_EQ(s->getDisplayText(), "t: 12");
    EXPECT_EQ(panel.getValueI("T"), 12);
    EXPECT_FLOAT_EQ(panel.getValueF("T"), 12.7f);

    // The drag follows the pointer wherever it goes, also outside the track.
    struct Step {
        float dx, dy;
        float value;
    } steps[] = {{-50, 300, 0}, {0, 0, 0}, {90, -200, 9}, {180, 0, 18}, {400, 0, 18}, {45, 0, 4.5f}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.dx);
        panel.mouseDragged(left + st.dx, midY + st.dy, 0);
        EXPECT_FLOAT_EQ(panel.getValueF("T"), st.value);
    }
    panel.mouseReleased();
    EXPECT_FALSE(s->isSelected());
    // After the release drags reach nothing.
    panel.mouseDragged(left + 180, midY, 0);
    EXPECT_FLOAT_EQ(panel.getValueF("T"), 4.5f);
    // Edges of the track are inside; just past them the press misses.
    EXPECT_TRUE(panel.mousePressed(left + 180, windowY(t, 10), 0));
    panel.mouseReleased();
    EXPECT_FLOAT_EQ(panel.getValueF("T"), 18);
    panel.mousePressed(left + 90, windowY(t, 10) + 1, 0);
    panel.mouseReleased();
    EXPECT_FLOAT_EQ(panel.getValueF("T"), 18);
}

TEST_F(ControlPanel, SliderOtherButtonsKeepTheValueAndDragFinely) {
    guiTypeSlider* s = panel.addSlider("fine:", "F", 50, 0, 100, false);
    panel.update();
    const ofRectangle& t = s->getTrack();
    const float left = panel.getAreaX() + t.x;
    const float midY = windowY(t, 5);

    for (int button : {1, 2}) {
        SCOPED_TRACE(button);
        s->setValue(50);
        panel.mousePressed(left + 10, midY, button);
        EXPECT_FLOAT_EQ(panel.getValueF("F"), 50);
        // 90 px on a 180 px track: 90 x 0.02 / 180 = 1 percent of the range.
        panel.mouseDragged(left + 100, midY, button);
        EXPECT_NEAR(panel.getValueF("F"), 51, 1e-4);
        // The movement counts from the previous event, not from the press.
        panel.mouseDragged(left + 100, midY + 40, button);
        EXPECT_NEAR(panel.getValueF("F"), 51, 1e-4);
        panel.mouseDragged(left - 80, midY, button);
        EXPECT_NEAR(panel.getValueF("F"), 49, 1e-4);
        panel.mouseReleased();
    }
    // Fine drags stop at the ends of the range.
    s->setValue(99.9f);
    panel.mousePressed(left + 10, midY, 2);
    panel.mouseDragged(left + 10 + 900, midY, 2);
    EXPECT_FLOAT_EQ(panel.getValueF("F"), 100);
    panel.mouseReleased();
}

TEST_F(ControlPanel, LockedPanelTakesNoPressOrDrag) {
    guiTypePanel* p = panel.getPanels()[0];
    guiTypeSlider* s = panel.addSlider("s:", "S", 0, 0, 100, false);
    panel.update();
    const ofRectangle& t = s->getTrack();
    const ofRectangle& lock = p->getLockButton();
    // The lock button counts only strictly inside.
    panel.mousePressed(windowX(lock, 0), windowY(lock, lock.height / 2), 0);
    panel.mouseReleased();
    EXPECT_FALSE(p->isLocked());
    panel.mousePressed(windowX(lock, lock.width / 2), windowY(lock, lock.height / 2), 0);
    panel.mouseReleased();
    EXPECT_TRUE(p->isLocked());
    panel.mousePressed(windowX(t, 90), windowY(t, 5), 0);
    panel.mouseDragged(windowX(t, 120), windowY(t, 5), 0);
    panel.mouseReleased();
    EXPECT_FLOAT_EQ(panel.getValueF("S"), 0);
    panel.mousePressed(windowX(lock, lock.width / 2), windowY(lock, lock.height / 2), 0);
    panel.mouseReleased();
    EXPECT_FALSE(p->isLocked());
    click(windowX(t, 90), windowY(t, 5));
    EXPECT_FLOAT_EQ(panel.getValueF("S"), 50);

    // A panel added locked starts so.
    panel.addPanel("locked", 1, true);
    EXPECT_TRUE(panel.getPanels().back()->isLocked());
}

TEST_F(ControlPanel, ListOpensChoosesAndClosesOnTheNextPressElsewhere) {
    guiTypeTextDropDown* list = panel.addTextDropDown("planet 1:", "planet_0", 1, bodies);
    // A slider below the list, inside the column the open list covers.
    guiTypeSlider* below = panel.addSlider("below:", "B", 0, 0, 100, false);
    panel.update();
    ASSERT_NE(list, nullptr);
    const ofRectangle box = list->getBox();
    EXPECT_FLOAT_EQ(box.width, 180);
    EXPECT_FLOAT_EQ(box.height, 15);  // max(15, 13)
    EXPECT_EQ(list->getSelectedText(), "Marcury");
    const float bx = panel.getAreaX() + box.x + 30;
    auto itemY = [&](float item) { return panel.getAreaY() + box.y + 15 * item; };

    // Open, and stay open across the release of the same click.
    EXPECT_TRUE(panel.mousePressed(bx, itemY(0.5f), 0));
    EXPECT_TRUE(list->isOpen());
    panel.mouseReleased();
    EXPECT_TRUE(list->isOpen());
    panel.update();
    // While open the whole column takes presses: nine items of 15 px.
    EXPECT_FLOAT_EQ(list->getHitArea().height, 135);

    // An item over the slider: the list takes the press, the slider keeps its value.
    const ofRectangle& t = below->getTrack();
    ASSERT_LT(panel.getAreaY() + t.y + 5, itemY(9));
    const float overSliderY = panel.getAreaY() + t.y + 5;
    const int itemOverSlider = static_cast<int>((overSliderY - itemY(0)) / 15);
    panel.mousePressed(bx, overSliderY, 0);
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(panel.getValueI("planet_0"), itemOverSlider);
    EXPECT_FLOAT_EQ(panel.getValueF("B"), 0);
    panel.mouseReleased();

    struct Choice {
        float at;  // in items from the top of the column
        int item;
    } choices[] = {{5.5f, 5}, {0.5f, 0}, {9.0f, 8}, {2.0f, 2}, {1.99f, 1}};
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.at);
        click(bx, itemY(0.5f));
        ASSERT_TRUE(list->isOpen());
        panel.mousePressed(bx, itemY(c.at), 0);
        EXPECT_FALSE(list->isOpen());
        panel.mouseReleased();
        EXPECT_EQ(panel.getValueI("planet_0"), c.item);
        EXPECT_EQ(list->getSelectedText(), bodies[static_cast<size_t>(c.item)]);
        panel.update();
        // Closed again, the hit area is the box alone: a press on the slider moves it.
        EXPECT_FLOAT_EQ(list->getHitArea().height, 15);
    }

    // A press elsewhere closes the open list at its release and chooses nothing.
    click(bx, itemY(0.5f));
    ASSERT_TRUE(list->isOpen());
    panel.mousePressed(bx + 200, itemY(4), 0);
    EXPECT_TRUE(list->isOpen());
    panel.mouseReleased();
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(panel.getValueI("planet_0"), 1);

    // Closed, the slider under the former column takes presses again.
    click(panel.getAreaX() + t.x + 90, overSliderY);
    EXPECT_FLOAT_EQ(panel.getValueF("B"), 50);
    // A press on the list's label line, above the box, does not open it.
    click(bx, itemY(0) - 2);
    EXPECT_FALSE(list->isOpen());
}

TEST_F(ControlPanel, ListValuesTruncateToAnItemAndClampToTheLast) {
    guiTypeTextDropDown* list = panel.addTextDropDown("planet 1:", "planet_0", 1, bodies);
    struct Case {
        float set;
        float value;
        int item;
        const char* text;
    } cases[] = {
        {7.9f, 7.9f, 7, "Uranus"}, {8.9f, 8, 8, "Neptune"},  {12, 8, 8, "Neptune"},
        {-3, 0, 0, "Sun"},         {2.6f, 2.6f, 2, "Venus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        list->setValue(c.set);
        panel.update();
        EXPECT_FLOAT_EQ(panel.getValueF("planet_0"), c.value);
        EXPECT_EQ(panel.getValueI("planet_0"), c.item);
        EXPECT_EQ(list->getSelectedText(), c.text);
        // A list's own text is its label alone.
        EXPECT_EQ(list->getDisplayText(), "planet 1:");
    }
}

TEST_F(ControlPanel, ControlTextShowsTheValueByDisplayKind) {
    struct Case {
        float value, min, max;
        bool isInt;
        const char* text;
    } cases[] = {
        {12.7f, 0, 18, true, "v: 12"},
        {2000, 1900, 2030, true, "v: 2000"},
        {-3.7f, -10, 10, true, "v: -3"},
        {-0.5f, -1, 1, true, "v: 0"},  // truncates to zero, shown without a sign
        {0.00025f, 0, 0.0005f, false, "v: 0.000250"},
        {0.0025f, 0, 0.005f, false, "v: 0.00250"},
        {0.025f, 0, 0.05f, false, "v: 0.0250"},
        {0.25f, 0, 0.5f, false, "v: 0.250"},
        {2.5f, 0, 5, false, "v: 2.50"},
        {2.5f, 0, 9.99f, false, "v: 2.50"},
        {2.5f, 0, 10, false, "v: 2.5"},  // a span of exactly 10 shows one decimal
        {-2.34f, -20, 0, false, "v: -2.3"},
        {10, 0.2f, 20, false, "v: 10.0"},
        {30, 0, 50, false, "v: 30.0"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        guiTypeSlider* s = panel.addSlider("v:", "V" + std::to_string(n++), c.value, c.min, c.max, c.isInt);
        ASSERT_NE(s, nullptr);
        panel.update();
        EXPECT_EQ(s->getDisplayText(), c.text);
    }
    guiTypeLabel* label = panel.addLabel("just text");
    panel.update();
    EXPECT_EQ(label->getDisplayText(), "just text");
}

TEST_F(ControlPanel, SettingAValueClampsAndIgnoresEmptyRangesAndBadIndices) {
    // The initial value is taken as given, not clamped.
    guiTypeSlider* s = panel.addSlider("u:", "U", 50, 0, 10, false);
    EXPECT_FLOAT_EQ(s->getValueF(), 50);
    s->value.clearChangedFlag();
    s->setValue(-4);
    EXPECT_FLOAT_EQ(s->getValueF(), 0);
    EXPECT_TRUE(s->value.hasChanged());
    s->value.clearChangedFlag();
    s->setValue(0);
    EXPECT_FALSE(s->value.hasChanged());
    s->setValue(7.5f);
    EXPECT_FLOAT_EQ(s->value.getPct(), 0.75f);
    EXPECT_FLOAT_EQ(s->value.getValueI(), 7);
    EXPECT_FLOAT_EQ(s->value.getValueB(), 1);
    s->setValue(0.4f);
    EXPECT_FLOAT_EQ(s->value.getValueI(), 0);
    EXPECT_FLOAT_EQ(s->value.getValueB(), 1);  // not 0, so true
    // Index out of range: nothing.
    s->setValue(3, 1);
    s->setValue(3, -1);
    EXPECT_FLOAT_EQ(s->getValueF(), 0.4f);

    guiTypeSlider* empty = panel.addSlider("e:", "E", 5, 5, 5, false);
    empty->setValue(7);
    EXPECT_FLOAT_EQ(empty->getValueF(), 5);
    // A left press on an empty range moves nothing either.
    panel.update();
    const ofRectangle& t = empty->getTrack();
    click(windowX(t, 170), windowY(t, 5));
    EXPECT_FLOAT_EQ(empty->getValueF(), 5);
}

TEST_F(ControlPanel, MissingKeysWarnAndReadZero) {
    panel.addSlider("year:", "YEAR", 2000, 1900, 2030, true);
    struct Case {
        const char* key;
        int index;
    } cases[] = {{"year", 0}, {"YEAR ", 0}, {"MONTH", 0}, {"", 0}, {"YEAR", -1}, {"YEAR", 1}, {"100%d%s", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string expected =
            std::string("OF: OF_LOG_WARNING: ofxControlPanel - parameter requested ") + c.key +
            " doesn't exist - returning 0\n";
        testing::internal::CaptureStdout();
        EXPECT_EQ(panel.getValueI(c.key, c.index), 0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
        testing::internal::CaptureStdout();
        EXPECT_EQ(panel.getValueF(c.key, c.index), 0.0f);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(panel.getValueI("YEAR"), 2000);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(ControlPanel, DuplicateKeyIsLoggedAndTheControlKeepsNoAssociation) {
    guiTypeSlider* first = panel.addSlider("a:", "K", 1, 0, 10, false);
    testing::internal::CaptureStderr();
    guiTypeSlider* second = panel.addSlider("b:", "K", 5, 0, 10, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "OF: OF_LOG_ERROR: ofxControlPanel::add*: duplicate xmlName 'K', not adding\n\n");
    testing::internal::CaptureStderr();
    guiTypeTextDropDown* third = panel.addTextDropDown("c:", "K", 2, bodies);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "OF: OF_LOG_ERROR: ofxControlPanel::add*: duplicate xmlName 'K', not adding\n\n");

    // Still created and shown, but reads reach the first control.
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    const std::vector<guiBaseObject*>& elements = panel.getPanels()[0]->getElements();
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[1], second);
    EXPECT_EQ(elements[2], third);
    ASSERT_EQ(panel.getAssociations().size(), 1u);
    EXPECT_EQ(panel.getAssociations()[0].guiObj, first);
    EXPECT_FLOAT_EQ(panel.getValueF("K"), 1);
}

TEST(ControlPanelBuilding, AddsNeedAValidCurrentPanel) {
    ofxControlPanel panel;
    EXPECT_EQ(panel.currentPanel, 0);
    EXPECT_EQ(panel.selectedPanel, 0);
    EXPECT_FALSE(panel.isMinimized());
    EXPECT_EQ(panel.getSettingsFileName(), "");
    panel.setup("p", 0, 0, 200, 300, false);
    EXPECT_EQ(panel.addSlider("a:", "A", 1, 0, 2, false), nullptr);
    EXPECT_EQ(panel.addTextDropDown("b:", "B", 0, {"x"}), nullptr);
    EXPECT_EQ(panel.addLabel("c"), nullptr);
    EXPECT_TRUE(panel.getAssociations().empty());

    panel.addPanel("first", 1, false);
    panel.addPanel("second", 3, false);
    EXPECT_EQ(panel.currentPanel, 0);  // addPanel does not move the target
    EXPECT_EQ(panel.getPanels()[1]->getNumColumns(), 3);
    panel.setWhichPanel(2);
    panel.setWhichPanel(-1);
    EXPECT_EQ(panel.currentPanel, 0);
    panel.setWhichPanel(1);
    EXPECT_EQ(panel.currentPanel, 1);
    ASSERT_NE(panel.addLabel(""), nullptr);
    EXPECT_EQ(panel.getPanels()[1]->getElements().size(), 1u);
    EXPECT_TRUE(panel.getPanels()[0]->getElements().empty());
    // Labels take a line but no key.
    EXPECT_TRUE(panel.getAssociations().empty());
    EXPECT_FLOAT_EQ(panel.getPanels()[1]->getElements()[0]->getBoundingBox().height, 13);
    EXPECT_FLOAT_EQ(panel.getPanels()[1]->getElements()[0]->getBoundingBox().width, 200);
}

TEST(ControlPanelBuilding, NoSaveRestoreButtonsMeansTheTopBarMoves) {
    setDefaultGuiColors();
    ofxControlPanel panel;
    panel.setup("control panel", 580, 20, 290, 600, false);
    panel.addPanel("zero", 1, false);
    panel.update();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(panel.mousePressed(710, 30, 0));  // where "save" would be
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(panel.isMovingBox());
    EXPECT_FALSE(panel.isSavePressed());
    panel.mouseReleased();
}

TEST(ControlPanelColours, ObjectsCopyTheGlobalsWhenConstructed) {
    setDefaultGuiColors();
    ofxControlPanel panel;
    panel.setup("p", 0, 0, 200, 300, false);
    guiTypePanel* before = panel.addPanel("before", 1, false);
    panel.setWhichPanel(0);
    guiTypeSlider* early = panel.addSlider("a:", "A", 1, 0, 2, false);
    gFgColor.setColor(simpleColor(1, 2, 3, 4));
    guiTypeSlider* late = panel.addSlider("b:", "B", 1, 0, 2, false);
    EXPECT_EQ(late->fgColor.getColor(), simpleColor(1, 2, 3, 4));
    EXPECT_EQ(early->fgColor.getColor(), simpleColor(180, 180, 180, 255));
    EXPECT_EQ(before->fgColor.getColor(), simpleColor(180, 180, 180, 255));
    EXPECT_EQ(panel.fgColor.getColor(), simpleColor(180, 180, 180, 255));
    // setup copies the globals into the container once more.
    panel.setup("p", 0, 0, 200, 300, false);
    EXPECT_EQ(panel.fgColor.getColor(), simpleColor(1, 2, 3, 4));
    setDefaultGuiColors();
}

TEST(ControlPanelColours, ChannelsAreDividedBy255AndClamped) {
    const simpleColor c(200, 200, 255, 255);
    EXPECT_FLOAT_EQ(c.r, 200.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 1.0f);
    const simpleColor out(-20, 300, 0, 128);
    EXPECT_FLOAT_EQ(out.r, 0.0f);
    EXPECT_FLOAT_EQ(out.g, 1.0f);
    EXPECT_FLOAT_EQ(out.a, 128.0f / 255.0f);
}
