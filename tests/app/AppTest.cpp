// The application shell: the triangle from a date (winding and scaling), the routing of mouse
// events to the three recomputations, the camera gate, and the first ring after a start.
// Each test builds a real testApp with its GL resources in a window under Xvfb and a fresh
// configuration directory.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/testApp.h"
#include "design/ParameterTable.h"
#include "ephemeris/Planet.h"
#include "kit/ofConstants.h"
#include "panel/ParameterTable.h"
#include "panel/guiTypeButton.h"
#include "panel/guiTypeLabel.h"
#include "panel/guiTypeTextDropDown.h"
#include "panel/xmlAssociation.h"
#include "ring/RingMeasure.h"
#include "ring/RingSweep.h"
#include "tests/support/GlTestWindow.h"
#include "tests/support/DirectoryListing.h"
#include "tests/support/TempConfigDir.h"

namespace {

// The figures for 1 January 2000 (t = 7489 days), in astronomical units.
constexpr double mercury[2] = {0.442135, -0.146210};
constexpr double earth[2] = {-0.970721, -0.156803};

// Sets a value as a click or drag on its control would (clamped by the control).
void setPanelValue(ofxControlPanel& panel, const std::string& key, float value) {
    for (const xmlAssociation& a : panel.getAssociations()) {
        if (a.xmlName == key) {
            a.guiObj->setValue(value, 0);
            return;
        }
    }
    FAIL() << "no control with key " << key;
}

}  // namespace

class AppTest : public GlTestWindow {
protected:
    void SetUp() override {
        GlTestWindow::SetUp();
        if (IsSkipped()) return;
        config.reset(new TempConfigDir());
    }
    void TearDown() override {
        if (app) ofSetAppPtr(nullptr);
        app.reset();
        config.reset();
    }

    // A settings file in the data directory before the app starts.
    void writeSettings(const std::string& xml) {
        config->createDataDir();
        std::ofstream(config->dataDir() + "controlPanelxml", std::ios::binary) << xml;
    }

    testApp& start() {
        app.reset(new testApp());
        app->setup();
        return *app;
    }

    void set(const std::string& key, float value) { setPanelValue(app->panel, key, value); }

    std::unique_ptr<TempConfigDir> config;
    std::unique_ptr<testApp> app;
};

// ---------------------------------------------------------------------------------------------
// Winding and scaling on 1 January 2000.

struct TriangleCase {
    int bodies[3];
    int order[3];
};

TEST_F(AppTest, WindingKeepsTheFirstBodyAndRunsClockwise) {
    const TriangleCase cases[] = {
        {{1, 2, 3}, {1, 2, 3}},  // D about -0.804536: kept
        {{1, 3, 2}, {1, 2, 3}},  // D about +0.804536: turned
        {{0, 3, 5}, {0, 3, 5}},  // D about -4.371539: kept
        {{0, 0, 3}, {0, 3, 0}},  // degenerate: (b0, b2, b1)
        {{2, 2, 2}, {2, 2, 2}},  // three equal corners
    };
    testApp& a = start();
    for (const TriangleCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bodies[0] << ", " << c.bodies[1] << ", " << c.bodies[2]);
        set("planet_0", c.bodies[0]);
        set("planet_1", c.bodies[1]);
        set("planet_2", c.bodies[2]);
        a.calcTriangle();
        for (int k = 0; k < 3; k++) EXPECT_EQ(a.triangleOrder[k], c.order[k]) << "entry " << k;
        for (int k = 0; k < 3; k++) {
            const int body = a.triangleOrder[k];
            EXPECT_FLOAT_EQ(a.triangleX[k], static_cast<float>(a.bodyPositions[body][0] * 10.0));
            EXPECT_FLOAT_EQ(a.triangleY[k], static_cast<float>(a.bodyPositions[body][1] * 10.0));
        }
    }
}

TEST_F(AppTest, DefaultTriangleScaledByTenIntoMillimetres) {
    testApp& a = start();
    // Mercury, Venus, Earth at the default scale 10.
    const float expected[3][2] = {{4.42135f, -1.46210f}, {0.13804f, -7.18861f}, {-9.70721f, -1.56803f}};
    for (int k = 0; k < 3; k++) {
        EXPECT_NEAR(a.triangleX[k], expected[k][0], 5e-5) << "corner " << k;
        EXPECT_NEAR(a.triangleY[k], expected[k][1], 5e-5) << "corner " << k;
    }
    EXPECT_NEAR(a.bodyPositions[1][0], mercury[0], 1e-6);
    EXPECT_NEAR(a.bodyPositions[3][1], earth[1], 1e-6);
    // The Sun's row stays at the origin.
    EXPECT_EQ(a.bodyPositions[0][0], 0.0);
    EXPECT_EQ(a.bodyPositions[0][1], 0.0);
}

TEST_F(AppTest, ScaleChangeKeepsTheWinding) {
    testApp& a = start();
    set("planet_1", 3);  // Mercury, Earth, Venus: turned to (1, 2, 3)
    set("planet_2", 2);
    a.calcTriangle();
    set("PLANET_SCALE", 20);
    a.updateObject();
    const int order[3] = {1, 2, 3};
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(a.triangleOrder[k], order[k]);
        EXPECT_FLOAT_EQ(a.triangleX[k], static_cast<float>(a.bodyPositions[order[k]][0] * 20.0));
    }
}

// ---------------------------------------------------------------------------------------------
// Mouse routing: which recomputation each event runs. Each recomputation leaves its own trace:
// a changed date reaches bodyPositions only through calcTriangle, changed bodies reach
// triangleOrder through calcTriangle or updateDtaFromPlanetPanel, and a changed radius reaches
// ringRadius only through updateObject.

enum class Event { press, drag, release };

struct RoutingCase {
    const char* name;
    int selectedPanel;
    Event event;
    bool positionsChange;
    bool bodiesChange;
    bool radiusChanges;
};

TEST_F(AppTest, EachEventRunsTheRecomputationOfTheShownPanel) {
    const RoutingCase cases[] = {
        {"planet press", 0, Event::press, false, false, false},
        {"planet drag", 0, Event::drag, true, true, false},
        {"planet release", 0, Event::release, true, true, false},  // a click's date counts at once
        {"triangle press", 1, Event::press, false, false, true},
        {"triangle drag", 1, Event::drag, false, false, true},
        {"shape release", 2, Event::release, false, false, true},
        {"about press", 3, Event::press, false, false, true},
    };
    for (const RoutingCase& c : cases) {
        SCOPED_TRACE(c.name);
        testApp& a = start();
        const double earthX = a.bodyPositions[3][0];
        set("YEAR", 2010);
        set("planet_2", 5);
        set("C_X", 42);
        a.panel.selectedPanel = c.selectedPanel;
        // Far from the panel and outside the camera's half of the window.
        switch (c.event) {
            case Event::press:
                a.mousePressed(100, 300, 0);
                break;
            case Event::drag:
                a.mouseDragged(100, 300, 0);
                break;
            case Event::release:
                a.mouseReleased(100, 300, 0);
                break;
        }
        EXPECT_EQ(a.bodyPositions[3][0] != earthX, c.positionsChange);
        EXPECT_EQ(a.triangleOrder[0] == 1 && (a.triangleOrder[1] == 5 || a.triangleOrder[2] == 5),
                  c.bodiesChange);
        EXPECT_EQ(a.ringRadius == 42.0f, c.radiusChanges);
    }
}

TEST_F(AppTest, ClickOnAnotherTabRebuildsAtOnce) {
    testApp& a = start();
    set("C_X", 12);
    // The tabs sit in a row of 25-pixel cells just above the panel: tab 1 at x 580 + 10 + 25.
    const int tabX = 580 + 10 + 25 + 12;
    const int tabY = 20 + 20 + 20 - 10 + 5;
    a.mousePressed(tabX, tabY, 0);
    EXPECT_EQ(a.panel.selectedPanel, 1);
    EXPECT_EQ(a.ringRadius, 12.0f);
}

TEST_F(AppTest, KeysThatChangeNoValueRecomputeNothing) {
    testApp& a = start();
    set("C_X", 12);
    set("YEAR", 2010);
    const double earthX = a.bodyPositions[3][0];
    a.keyPressed('a');
    a.keyReleased('a');
    EXPECT_EQ(a.ringRadius, 30.0f);
    EXPECT_EQ(a.bodyPositions[3][0], earthX);
}

// A key change takes the drag's path: with "planet settings" shown the positions follow the
// new year at once; elsewhere the ring is rebuilt from the panel.
TEST_F(AppTest, AKeyChangeRecomputesAsADragWould) {
    testApp& a = start();
    ofNotifyKeyModifiers(0);
    // Focus "year:" with a click on its track's left end: 1900.
    const int trackX = 580 + 10 + 10, yearTrackY = 20 + 40 + 13 + 12 + 13 + 5;
    a.mousePressed(trackX, yearTrackY, 0);
    a.mouseReleased(trackX, yearTrackY, 0);
    ASSERT_EQ(a.panel.getValueF("YEAR"), 1900.0f);
    a.keyPressed(OF_KEY_END);
    EXPECT_EQ(a.panel.getValueF("YEAR"), 2030.0f);
    double expected[10][3] = {};
    Planet().getCoordinates(2030, 1, 1, 0, 0, expected);
    EXPECT_EQ(a.bodyPositions[3][0], expected[3][0]);
    EXPECT_EQ(a.bodyPositions[3][1], expected[3][1]);
    a.update();  // the frame that shows the change
    EXPECT_EQ(a.dateLabel->getName(), "1 January 2030");

    // Undo puts 1900 back and recomputes; redo brings 2030 again.
    a.undoChange();
    EXPECT_EQ(a.panel.getValueF("YEAR"), 1900.0f);
    Planet().getCoordinates(1900, 1, 1, 0, 0, expected);
    EXPECT_EQ(a.bodyPositions[3][0], expected[3][0]);
    a.undoChange();  // the click that put 2000 to 1900
    EXPECT_EQ(a.panel.getValueF("YEAR"), 2000.0f);
    a.redoChange();
    a.redoChange();
    EXPECT_EQ(a.panel.getValueF("YEAR"), 2030.0f);

    // "triangle settings": the radius by key reaches the ring.
    a.panel.selectedPanel = 1;
    a.keyPressed(OF_KEY_TAB);
    a.keyPressed(OF_KEY_TAB);
    a.keyPressed(OF_KEY_HOME);
    EXPECT_EQ(a.ringRadius, 0.0f);
}

TEST_F(AppTest, UndoShowsThePanelOfTheChangeAndALockKeepsIt) {
    testApp& a = start();
    ofNotifyKeyModifiers(0);
    a.panel.selectedPanel = 1;
    a.keyPressed(OF_KEY_TAB);
    a.keyPressed(OF_KEY_END);  // scale 20
    a.panel.selectedPanel = 2;
    a.panel.getPanels()[1]->setLocked(true);
    a.undoChange();
    EXPECT_EQ(a.panel.getValueF("PLANET_SCALE"), 20.0f) << "a locked panel's value stays";
    a.panel.getPanels()[1]->setLocked(false);
    a.undoChange();
    EXPECT_EQ(a.panel.getValueF("PLANET_SCALE"), 10.0f);
    EXPECT_EQ(a.panel.selectedPanel, 1);
    EXPECT_FLOAT_EQ(a.triangleX[0], static_cast<float>(a.bodyPositions[a.triangleOrder[0]][0] * 10.0));
}

// A text typed through the program's own handlers is one undo step, taken when Return takes it,
// and a letter typed into it is the text's, not the program's (E would export).
TEST_F(AppTest, ATypedTextIsOneUndoStep) {
    testApp& a = start();
    ofNotifyKeyModifiers(0);
    auto* field = dynamic_cast<guiTypeTextField*>(a.panel.getControl("INSCRIPTION"));
    ASSERT_NE(field, nullptr);
    a.panel.selectedPanel = ParameterTable::inscriptionPanel();
    a.panel.update();
    const ofRectangle box = field->getBox();
    const int x = static_cast<int>(a.panel.getAreaX() + box.x + 20);
    const int y = static_cast<int>(a.panel.getAreaY() + box.y + 5);
    a.mousePressed(x, y, 0);
    a.mouseReleased(x, y, 0);
    ASSERT_TRUE(a.panel.isEditing());
    for (int key : {'r', 'i', 'n', 'g', ' ', 'e'}) a.keyPressed(key);
    EXPECT_EQ(a.panel.getTextField().getText(), "ring e");
    EXPECT_EQ(field->getText(), "") << "not taken before Return";
    a.keyPressed(OF_KEY_RETURN);
    EXPECT_EQ(field->getText(), "ring e");
    EXPECT_TRUE(a.panel.hasUnsavedChanges());

    a.undoChange();
    EXPECT_EQ(field->getText(), "") << "one step takes back the whole text";
    a.redoChange();
    EXPECT_EQ(field->getText(), "ring e");
    a.undoChange();
    a.undoChange();
    EXPECT_EQ(field->getText(), "") << "nothing before it to undo";
}

TEST_F(AppTest, StateInViewNamesTheDateAndTheBodies) {
    writeSettings(
        "<YEAR><val_0>2001</val_0></YEAR><MONTH><val_0>2</val_0></MONTH><DATE><val_0>31</val_0></DATE>"
        "<planet_0><val_0>3</val_0></planet_0><planet_1><val_0>4</val_0></planet_1>"
        "<planet_2><val_0>2</val_0></planet_2>");
    testApp& a = start();
    a.update();  // the first frame
    ASSERT_NE(a.dateLabel, nullptr);
    EXPECT_EQ(a.dateLabel->getName(), "31 February 2001 = 3 March 2001");
    EXPECT_EQ(a.shownTitle, "trivolute \u2014 2001-03-03 \u00b7 Earth Mars Venus");
    EXPECT_FALSE(a.panel.hasUnsavedChanges()) << "the file's values are what is saved";
}

// A window smaller than the panel's place (a small screen, a window manager that refuses the
// size) starts with the whole top bar inside, the box's size kept: 600 - 290 = 310.
TEST_F(AppTest, ASmallWindowStartsWithThePanelReachable) {
    const int w = ofGetWidth(), h = ofGetHeight();
    ofNotifyWindowResized(600, 400);
    testApp& a = start();
    EXPECT_FLOAT_EQ(a.panel.getBox().x, 310);
    EXPECT_FLOAT_EQ(a.panel.getBox().y, 20);
    EXPECT_FLOAT_EQ(a.panel.getBox().width, 290);
    // Made smaller still, the window takes the panel with it.
    ofNotifyWindowResized(200, 100);
    a.windowResized(200, 100);
    EXPECT_FLOAT_EQ(a.panel.getBox().x, 0);
    EXPECT_FLOAT_EQ(a.panel.getBox().y, 20);
    ofNotifyWindowResized(w, h);
}

// ---------------------------------------------------------------------------------------------
// The camera gate: the middle half of the window, and never a drag that began on the panel.

TEST_F(AppTest, CameraGateOpensForTheMiddleHalfOnly) {
    const struct {
        int x;
        bool open;
    } cases[] = {{255, false}, {256, true}, {500, true}, {767, true}, {768, false}, {0, false}};
    testApp& a = start();
    ASSERT_EQ(ofGetWidth(), 1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // Below the panel's box, which reaches down to y 638.
        a.mousePressed(c.x, 645, 0);
        a.mouseDragged(c.x, 645, 0);
        EXPECT_EQ(a.easyCam.getMouseInputEnabled(), c.open);
        a.mouseReleased(c.x, 645, 0);
    }
}

TEST_F(AppTest, DragThatBeganOnThePanelKeepsTheCameraClosed) {
    testApp& a = start();
    a.mousePressed(700, 400, 0);  // inside the panel's box
    EXPECT_TRUE(a.panelHit);
    for (int x = 700; x >= 400; x -= 50) {
        a.mouseDragged(x, 400, 0);
        EXPECT_FALSE(a.easyCam.getMouseInputEnabled()) << "x " << x;
    }
    a.mouseReleased(400, 400, 0);
    EXPECT_FALSE(a.panelHit);
}

// ---------------------------------------------------------------------------------------------
// Fixed faults.

TEST_F(AppTest, FirstRingFollowsTheStoredShapeNotConstants) {
    writeSettings(
        "<shape_mode>\n    <val_0>2.000000</val_0>\n</shape_mode>\n"
        "<WAVE_CYCLE>\n    <val_0>5.000000</val_0>\n</WAVE_CYCLE>\n"
        "<WAVE_WIDTH>\n    <val_0>7.500000</val_0>\n</WAVE_WIDTH>\n");
    testApp& a = start();
    EXPECT_EQ(a.shapeMode, 2);
    EXPECT_EQ(a.waveCycle, 5);
    EXPECT_EQ(a.waveWidth, 7.5f);

    // The ring is the twisted one the panel shows, not the plain sweep.
    RingSweep expected;
    expected.rebuild(2, a.ringRadius, 0, a.triangleX, a.triangleY, 5, 7.5f);
    for (int s = 0; s < 3; s++) {
        for (int j = 0; j < 258; j++) {
            ASSERT_EQ(a.ring.vertices[s][j], expected.vertices[s][j]) << "strip " << s << " vertex " << j;
        }
    }
}

TEST_F(AppTest, StalePlanetsAfterClickingTheDate) {
    testApp& a = start();
    const double before = a.bodyPositions[3][0];
    a.mousePressed(100, 300, 0);
    set("MONTH", 7);  // as a click on "month:" would
    a.mouseReleased(100, 300, 0);
    Planet reference;
    double expected[10][3] = {};
    reference.getCoordinates(2000, 7, 1, 0, 0, expected);
    EXPECT_NE(a.bodyPositions[3][0], before);
    EXPECT_EQ(a.bodyPositions[3][0], expected[3][0]);
    EXPECT_EQ(a.bodyPositions[3][1], expected[3][1]);
}

// "restore" recomputes everything the file may change, whatever panel is shown: positions for
// the stored date, the stored bodies in their winding, the stored scale, radius and shape. The
// file is changed on disk after the start, as another save or an editor would.
TEST_F(AppTest, RestoreWithAnotherPanelShownLeavesOldPlanetsOrShape) {
    const char* const names[] = {"planet settings", "triangle settings", "shape settings", "about"};
    for (int shown = 0; shown < 4; shown++) {
        SCOPED_TRACE(names[shown]);
        config.reset();
        config.reset(new TempConfigDir());
        testApp& a = start();
        writeSettings(
            "<YEAR>\n    <val_0>2010.000000</val_0>\n</YEAR>\n"
            "<planet_2>\n    <val_0>5.000000</val_0>\n</planet_2>\n"
            "<PLANET_SCALE>\n    <val_0>2.000000</val_0>\n</PLANET_SCALE>\n"
            "<C_X>\n    <val_0>42.000000</val_0>\n</C_X>\n"
            "<shape_mode>\n    <val_0>2.000000</val_0>\n</shape_mode>\n"
            "<WAVE_CYCLE>\n    <val_0>5.000000</val_0>\n</WAVE_CYCLE>\n"
            "<WAVE_WIDTH>\n    <val_0>7.500000</val_0>\n</WAVE_WIDTH>\n");
        a.panel.selectedPanel = shown;
        const ofRectangle& button = a.panel.getRestoreButton();
        const int x = static_cast<int>(button.x + button.width / 2);
        const int y = static_cast<int>(button.y + button.height / 2);
        a.mousePressed(x, y, 0);
        a.mouseReleased(x, y, 0);

        // 1 January 2010, Mercury, Venus and Jupiter.
        Planet reference;
        double expected[10][3] = {};
        reference.getCoordinates(2010, 1, 1, 0, 0, expected);
        for (int body = 0; body < 10; body++) {
            EXPECT_EQ(a.bodyPositions[body][0], expected[body][0]) << "body " << body;
            EXPECT_EQ(a.bodyPositions[body][1], expected[body][1]) << "body " << body;
        }
        EXPECT_EQ(a.triangleOrder[0], 1);
        EXPECT_TRUE(a.triangleOrder[1] == 5 || a.triangleOrder[2] == 5);
        for (int k = 0; k < 3; k++) {
            EXPECT_FLOAT_EQ(a.triangleX[k], static_cast<float>(expected[a.triangleOrder[k]][0] * 2.0));
            EXPECT_FLOAT_EQ(a.triangleY[k], static_cast<float>(expected[a.triangleOrder[k]][1] * 2.0));
        }
        EXPECT_EQ(a.ringRadius, 42.0f);
        EXPECT_EQ(a.shapeMode, 2);
        EXPECT_EQ(a.waveCycle, 5);
        EXPECT_EQ(a.waveWidth, 7.5f);
        RingSweep ring;
        ring.rebuild(2, 42.0f, 0, a.triangleX, a.triangleY, 5, 7.5f);
        for (int s = 0; s < 3; s++) {
            for (int j = 0; j < 258; j++) {
                ASSERT_EQ(a.ring.vertices[s][j], ring.vertices[s][j]) << "strip " << s << " vertex " << j;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The size readout in "triangle settings" and the "ring size:" list, driven by real presses,
// drags and releases at the controls' pixels.

class SizeReadout : public AppTest {
protected:
    testApp& startOnTrianglePanel() {
        testApp& a = start();
        a.update();  // lays the panel out
        const ofRectangle tab = a.panel.getTabRect(1);
        click(tab.x + tab.width / 2, tab.y + tab.height / 2);
        a.update();
        return a;
    }
    void click(float x, float y) {
        app->mousePressed(static_cast<int>(x), static_cast<int>(y), 0);
        app->mouseReleased(static_cast<int>(x), static_cast<int>(y), 0);
    }
    // Window pixels of a point given in the panel's area coordinates.
    float windowX(float areaX) const { return app->panel.getAreaX() + areaX; }
    float windowY(float areaY) const { return app->panel.getAreaY() + areaY; }
    // Opens the list with a click on its box and clicks item `index`.
    void chooseSize(int index) {
        guiTypeTextDropDown& list = *app->ringSizeList;
        const ofRectangle box = list.getBox();
        click(windowX(box.x + 20), windowY(box.y + box.height / 2));
        ASSERT_TRUE(list.isOpen());
        // A long list opens in columns side by side, filled top to bottom.
        const float h = guiTypeTextDropDown::itemHeight();
        const int column = index / list.itemsPerColumn(), row = index % list.itemsPerColumn();
        const float width = box.width / static_cast<float>(list.columnCount());
        click(windowX(box.x + width * static_cast<float>(column) + 20),
              windowY(list.getColumnTop() + h * static_cast<float>(row) + h / 2));
        ASSERT_FALSE(list.isOpen());
        app->update();
    }
    const guiBaseObject& radiusSlider() const {
        for (const xmlAssociation& a : app->panel.getAssociations())
            if (a.xmlName == "C_X") return *a.guiObj;
        throw std::logic_error("no radius slider");
    }
    // What the three labels show once the readout's worker has built the ring on screen (the
    // readout is handed to it before a frame, and shown in a frame after it is done).
    std::string shown(int line) const {
        app->update();
        app->shownBuild();
        return app->readoutLabels[line]->getDisplayText();
    }
};

// 1 January 2000, Mercury, Venus, Earth at scale 10, radius 30: the figures worked out by hand
// in RingReadoutTest (inner 2 x 20.29279 x cos(pi / 128), Pappus over the 128-gon: 7146 mm^3,
// 74.3 g of sterling silver). The band is 14.1 mm thick, thicker than rings are worn: the
// verdict's first rule that fails, in its brief form with the weight.
TEST_F(SizeReadout, LabelsShowTheDefaultRingsReadout) {
    testApp& a = startOnTrianglePanel();
    a.shownBuild();
    EXPECT_EQ(a.labelTexts[0], "inner 40.6 mm  bangle");
    EXPECT_EQ(a.labelTexts[1], "band 5.7 x 14.1 mm  wall 5.69 mm");
    EXPECT_EQ(a.labelTexts[2], "band 14.1 mm thick > 3, ~74.3 g");
    for (int k = 0; k < 3; k++) EXPECT_EQ(shown(k), a.labelTexts[k]) << "line " << k;
}

// Changes quicker than the worker: after each, the verdict's line says it is being measured or
// gives the verdict of the ring now on screen, never one of an earlier ring; once the worker is
// done it is the last ring's. The radius changes the weight, so each ring's line is its own.
TEST_F(SizeReadout, TheVerdictIsNeverAnEarlierRingsAfterAQuickChange) {
    testApp& a = startOnTrianglePanel();
    a.shownBuild();
    const std::string first = a.labelTexts[2];
    std::string now;
    for (float radius : {11.0f, 12.0f, 13.0f, 14.0f, 15.0f}) {
        SCOPED_TRACE(testing::Message() << "radius " << radius);
        set("C_X", radius);
        a.updateObject();
        now = RingReadout::verdictLine(RingPipeline::buildJudged(a.shownDesign()).facts);
        ASSERT_NE(now, first);
        a.update();
        if (a.labelTexts[2] != RingReadout::measuringText) {
            EXPECT_EQ(a.labelTexts[2], now);
        }
        EXPECT_EQ(a.readoutLabels[2]->getDisplayText(), a.labelTexts[2]);
    }
    a.shownBuild();
    EXPECT_EQ(a.labelTexts[2], now);
    EXPECT_EQ(shown(2), now);
}

// A drag that changes no value does not start the readout over: an orbit of the centre view
// recomputes nothing, and a design the worker already has is not handed to it again, so its
// verdict, once given, stays and a judgement under way is not started over at every frame.
TEST_F(SizeReadout, ADragThatChangesNoValueIsNotJudgedAgain) {
    testApp& a = startOnTrianglePanel();
    a.shownBuild();
    const std::string verdict = a.labelTexts[2];
    const std::uint64_t judged = a.readoutWorker.latest().number;
    const int x = ofGetWidth() / 2, y = 300;
    a.mousePressed(x, y, 0);
    for (int step = 1; step <= 5; ++step) {
        a.mouseDragged(x + 10 * step, y, 0);
        a.update();
        EXPECT_EQ(a.labelTexts[2], verdict) << "step " << step;
    }
    a.mouseReleased(x + 50, y, 0);
    a.update();
    EXPECT_EQ(a.readoutWorker.latest().number, judged);
    // A change while the worker is busy is handed over once, however many events follow it.
    set("C_X", 20);
    a.updateObject();
    a.update();
    const std::uint64_t changed = a.readoutWorker.latest().number;
    EXPECT_EQ(changed, judged + 1);
    for (int k = 0; k < 3; ++k) {
        a.updateObject();
        a.update();
    }
    a.shownBuild();
    EXPECT_EQ(a.readoutWorker.latest().number, changed);
    EXPECT_NE(a.labelTexts[2], verdict);
}

TEST_F(SizeReadout, ReadoutFollowsADragOfTheRadius) {
    testApp& a = startOnTrianglePanel();
    const ofRectangle track = radiusSlider().getHitArea();
    const float y = windowY(track.y + track.height / 2);
    a.mousePressed(static_cast<int>(windowX(track.x + track.width / 2)), static_cast<int>(y), 0);
    std::string before = shown(0);
    // 15 mm to 21.5 mm of radius in steps: the inner edge at R - 9.70721, on the chords. At 15 mm
    // the ring is 10.6 mm across, which no finger fits: said in words, not as a size.
    for (float radius : {15.0f, 17.0f, 19.0f, 21.5f}) {
        SCOPED_TRACE(testing::Message() << "radius " << radius);
        a.mouseDragged(static_cast<int>(windowX(track.x + track.width * radius / 50)), static_cast<int>(y),
                       0);
        const double inner = 2 * (a.ringRadius - 9.70721) * std::cos(ofPi / 128);
        char want[64];
        if (inner < 11.5) {
            std::snprintf(want, sizeof want, "%.1f mm: too small for a finger", inner);
        } else {
            std::snprintf(want, sizeof want, "inner %.1f mm  ISO %d", inner,
                          static_cast<int>(std::lround(ofPi * inner)));
        }
        EXPECT_EQ(shown(0).rfind(want, 0), 0u) << shown(0);
        EXPECT_NE(shown(0), before);
        before = shown(0);
    }
    a.mouseReleased(0, 0, 0);
}

TEST_F(SizeReadout, ChoosingASizeSetsTheRadiusAndTheReadoutSaysThatSize) {
    testApp& a = startOnTrianglePanel();
    // Item 14 is ISO 54: 54 / pi = 17.189 mm, on the chords of the inner edge at x = -9.70721
    // between the samples of the file's solid.
    chooseSize(14);
    // The list names sizes in the system "size system:" chooses, ISO by default.
    EXPECT_EQ(a.ringSizeList->getSelectedText(), "ISO 54");
    a.update();
    const int samples = a.shownBuild().solid.samples;
    EXPECT_GT(samples, 128);
    EXPECT_NEAR(a.panel.getValueF("C_X"), 54 / ofPi / (2 * std::cos(ofPi / samples)) + 9.70721, 2e-5);
    EXPECT_EQ(a.ringRadius, a.panel.getValueF("C_X"));
    EXPECT_EQ(shown(0), "inner 17.2 mm  ISO 54  US 6.75");
    // Still chosen after the frames and events that follow without a change.
    click(100, 300);
    EXPECT_EQ(a.ringSizeList->getValueI(), 14);
}

// A size chosen by key on the focused list fits the radius at once, as a click on its item
// does, and one Ctrl+Z takes it back.
TEST_F(SizeReadout, ASizeChosenByKeyFitsTheRadiusAtOnce) {
    testApp& a = startOnTrianglePanel();
    ofNotifyKeyModifiers(0);
    for (int k = 0; k < 3; ++k) a.keyPressed(OF_KEY_TAB);  // "triangle scale:", "radius(mm):", "ring size:"
    ASSERT_EQ(a.panel.getFocusedElement(), a.ringSizeList);
    a.keyPressed(OF_KEY_RIGHT);  // item 1, ISO 41: 41 / pi = 13.051 mm
    EXPECT_EQ(a.ringSizeList->getSelectedText(), "ISO 41");
    a.update();  // the file's solid, and its sample count, for the readout
    EXPECT_NEAR(a.panel.getValueF("C_X"), 41 / ofPi / (2 * std::cos(ofPi / a.shownBuild().solid.samples)) + 9.70721,
                2e-5);
    EXPECT_EQ(a.ringRadius, a.panel.getValueF("C_X"));
    EXPECT_EQ(shown(0), "inner 13.1 mm  ISO 41  US 1.75");
    a.undoChange();
    EXPECT_EQ(a.panel.getValueF("C_X"), 30.0f);
    EXPECT_EQ(a.ringRadius, 30.0f);
    EXPECT_EQ(a.ringSizeList->getSelectedText(), "free");
}

TEST_F(SizeReadout, DraggingTheRadiusAfterAFitSetsTheListBackToFree) {
    testApp& a = startOnTrianglePanel();
    chooseSize(14);
    ASSERT_EQ(a.ringSizeList->getValueI(), 14);
    const ofRectangle track = radiusSlider().getHitArea();
    const int y = static_cast<int>(windowY(track.y + track.height / 2));
    a.mousePressed(static_cast<int>(windowX(track.x + track.width * 0.5f)), y, 0);
    a.mouseDragged(static_cast<int>(windowX(track.x + track.width * 0.6f)), y, 0);
    EXPECT_EQ(a.ringSizeList->getValueI(), 0);
    EXPECT_EQ(a.ringSizeList->getSelectedText(), "free");
    a.mouseReleased(0, 0, 0);
    EXPECT_EQ(a.ringSizeList->getValueI(), 0);
}

// Jupiter, Saturn and Uranus at scale 20: corners hundreds of millimetres off the centre circle,
// so no radius from 0 to 50 gives a finger size. The choice is refused, the reason stays on line 3
// through the release and the next events, and nothing else changes.
TEST_F(SizeReadout, SizeOutOfTheRadiusRangeIsRefusedWithTheReason) {
    testApp& a = start();
    set("planet_0", 5);
    set("planet_1", 6);
    set("planet_2", 7);
    set("PLANET_SCALE", 20);
    a.calcTriangle();
    const float xmin = std::min({a.triangleX[0], a.triangleX[1], a.triangleX[2]});
    ASSERT_TRUE(xmin < -50 || xmin > 13) << "the case needs a size out of reach, x from " << xmin;
    a.update();
    const ofRectangle tab = a.panel.getTabRect(1);
    click(tab.x + tab.width / 2, tab.y + tab.height / 2);
    const float radius = a.panel.getValueF("C_X");
    const std::string sizeLine = shown(0);
    chooseSize(1);  // ISO 41
    EXPECT_EQ(a.panel.getValueF("C_X"), radius);
    EXPECT_EQ(a.ringSizeList->getValueI(), 0);
    EXPECT_EQ(a.labelTexts[0], sizeLine);
    EXPECT_EQ(a.labelTexts[2].rfind("ISO 41: radius ", 0), 0u) << a.labelTexts[2];
    EXPECT_NE(a.labelTexts[2].find(xmin < 0 ? "> max 50" : "< min 0"), std::string::npos) << a.labelTexts[2];
    EXPECT_LE(a.labelTexts[2].size(), RingReadout::lineLength);
    click(100, 300);
    EXPECT_EQ(shown(2).rfind("ISO 41: radius ", 0), 0u) << shown(2);
    EXPECT_EQ(shown(2), a.labelTexts[2]);
}

// The list is not stored: a save writes the eleven keys alone, the radius the size set among them.
TEST_F(SizeReadout, SaveAfterAFitWritesTheElevenKeysAndTheRadius) {
    testApp& a = startOnTrianglePanel();
    chooseSize(14);
    ASSERT_TRUE(a.panel.saveSettings());
    std::ifstream in(config->dataDir() + "controlPanelxml", std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* keys[] = {"YEAR",         "MONTH", "DATE",       "planet_0",   "planet_1",  "planet_2",
                          "PLANET_SCALE", "C_X",   "shape_mode", "WAVE_CYCLE", "WAVE_WIDTH"};
    std::string expected;
    char value[32];
    for (const char* key : keys) {
        std::snprintf(value, sizeof value, "%f", static_cast<double>(a.panel.getValueF(key)));
        expected += std::string("<") + key + ">\n    <val_0>" + value + "</val_0>\n</" + key + ">\n";
    }
    EXPECT_EQ(xml, expected);
    EXPECT_NE(xml.find("<val_0>18.3"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// "making settings": how the ring is made, its band width and the system of "ring size:", kept
// in the design document and turned into the same design as the command line's options.

class MakingPage : public SizeReadout {
protected:
    // A value of the page as a choice by its key or a number, then the recomputation a change on
    // that page takes.
    void choose(const std::string& key, const std::string& item) {
        ASSERT_TRUE(app->panel.setParameterValue(key, ParameterValue::choice(item))) << key << " " << item;
        changedOn(ParameterTable::makingPanel);
    }
    void changedOn(int page) {
        app->panel.selectedPanel = page;
        app->valueChangedByUser();
        app->update();
    }
    double bandHeight() const {
        RingMeasure measure;
        measure.measure(RingPipeline::solid(app->shownDesign(), app->shownTriangle()));
        return measure.bandHeight();
    }
    double innerDiameter() const {
        RingMeasure measure;
        measure.measure(RingPipeline::solid(app->shownDesign(), app->shownTriangle()));
        return measure.innerDiameter();
    }
    // The design the command line makes of these options over the stored settings.
    RingDesign commandLineDesign(const std::vector<std::string>& options) {
        CommandLine line;
        std::vector<std::string> arguments = {"--info"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        EXPECT_TRUE(line.parse(arguments)) << line.error();
        RingDesign stored, design;
        EXPECT_TRUE(line.storedDesign(stored)) << line.error();
        EXPECT_TRUE(line.designFrom(stored, design)) << line.error();
        return design;
    }
    // The values of the page other than its defaults, as the command line names them.
    void chooseMaking() {
        choose("BORE", "comfort");
        set("DOME", 0.45f);
        changedOn(ParameterTable::makingPanel);
        choose("PROCESS", "resin-print");
        choose("METAL", "18k-white-gold");
        set("SHRINKAGE", 1.5f);
        changedOn(ParameterTable::makingPanel);
        choose("BAND_WIDTH", "6");
    }
    const std::vector<std::string> makingOptions = {"--bore",      "comfort",        "--dome",      "0.45",
                                                    "--process",   "resin-print",    "--metal",     "18k-white-gold",
                                                    "--shrinkage", "1.5",            "--band-width", "6"};
};

// The window's design for the day, bodies and the page's values is the command line's for the
// same values, the scale the band width worked out included; saved, the command line reads the
// same design back from the two documents, and so does the window after a restart.
TEST_F(MakingPage, TheWindowsDesignIsTheCommandLinesAndIsStored) {
    testApp& a = start();
    set("YEAR", 1969);
    set("MONTH", 7);
    set("DATE", 20);
    set("planet_0", 3);
    set("planet_1", 4);
    set("planet_2", 2);
    changedOn(0);
    chooseMaking();
    const RingDesign shown = a.designFromPanel();
    EXPECT_EQ(shown.bore, 2);
    EXPECT_FLOAT_EQ(shown.dome, 0.45f);
    EXPECT_EQ(shown.bandWidth, 6.0f);
    EXPECT_NE(shown.scale, 10.0f) << "the band width sets the scale";
    EXPECT_NEAR(bandHeight(), 6.0, 1e-4);
    std::vector<std::string> options = {"--date", "1969-07-20", "--bodies", "earth,mars,venus"};
    options.insert(options.end(), makingOptions.begin(), makingOptions.end());
    EXPECT_TRUE(commandLineDesign(options) == shown);

    ASSERT_TRUE(a.panel.saveSettings());
    std::ifstream in(config->dataDir() + "designxml", std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* element : {"<BORE value=\"comfort\" />", "<DOME value=\"0.45\" />",
                                "<PROCESS value=\"resin-print\" />", "<METAL value=\"18k-white-gold\" />",
                                "<SHRINKAGE value=\"1.5\" />", "<BAND_WIDTH value=\"6\" />",
                                "<SIZE_SYSTEM value=\"iso\" />"})
        EXPECT_NE(xml.find(element), std::string::npos) << element << " in\n" << xml;
    EXPECT_TRUE(commandLineDesign({}) == shown) << "the stored design as the command line reads it";
    // An option given over the stored band width: --scale frees it, --band-width replaces it.
    EXPECT_EQ(commandLineDesign({"--scale", "4"}).bandWidth, 0.0f);
    EXPECT_EQ(commandLineDesign({"--scale", "4"}).scale, 4.0f);
    EXPECT_EQ(commandLineDesign({"--band-width", "5"}).bandWidth, 5.0f);

    ofSetAppPtr(nullptr);
    app.reset();
    testApp& again = start();
    EXPECT_TRUE(again.designFromPanel() == shown);
    EXPECT_EQ(again.panel.getText("BAND_WIDTH"), "6");
}

// A design document that breaks off costs the values after the break and those it names wrongly;
// the values before it and the settings file's eleven are kept.
TEST_F(MakingPage, ADamagedDesignDocumentCostsOnlyItsOwnValues) {
    writeSettings("<YEAR><val_0>1969</val_0></YEAR>");
    std::ofstream(config->dataDir() + "designxml", std::ios::binary)
        << "<BORE value=\"flat\" />\n<METAL value=\"unobtainium\" />\n<PROCESS value=\"metal-print\" />\n"
           "<BAND_WIDTH value=\"6\" />\n<DOME value=\"0.";
    testing::internal::CaptureStdout();
    testApp& a = start();
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("METAL of \"unobtainium\" is none of"), std::string::npos) << said;
    EXPECT_NE(said.find("Could not read all of"), std::string::npos) << said;
    const RingDesign d = a.designFromPanel();
    EXPECT_EQ(d.year, 1969);
    EXPECT_EQ(a.panel.getText("BORE"), "flat");
    EXPECT_EQ(a.panel.getText("PROCESS"), "metal-print");
    EXPECT_EQ(a.panel.getText("METAL"), "sterling-silver");
    EXPECT_EQ(a.panel.getText("BAND_WIDTH"), "6");
    EXPECT_FLOAT_EQ(d.dome, 0.3f);
    EXPECT_NEAR(bandHeight(), 6.0, 1e-4) << "the stored band width sets the first ring's scale";
}

// The band width and the ring size hold while the date changes, each fitted again; a scale set by
// hand frees the band width, a radius set by hand the size.
TEST_F(MakingPage, BandWidthAndSizeHoldAcrossADateChange) {
    testApp& a = startOnTrianglePanel();
    chooseSize(14);  // ISO 54
    choose("BAND_WIDTH", "4.5");
    EXPECT_NEAR(bandHeight(), 4.5, 1e-4);
    EXPECT_NEAR(innerDiameter(), 54 / ofPi, 1e-4);
    const float scale = a.panel.getValueF("PLANET_SCALE");
    for (float year : {1969.0f, 1990.0f, 2024.0f}) {
        SCOPED_TRACE(year);
        set("YEAR", year);
        changedOn(0);
        EXPECT_NE(a.panel.getValueF("PLANET_SCALE"), scale);
        EXPECT_NEAR(bandHeight(), 4.5, 1e-4);
        EXPECT_NEAR(innerDiameter(), 54 / ofPi, 1e-4);
        EXPECT_EQ(a.panel.getText("BAND_WIDTH"), "4.5");
        EXPECT_EQ(a.ringSizeList->getSelectedText(), "ISO 54");
    }
    set("PLANET_SCALE", 8);
    changedOn(1);
    EXPECT_EQ(a.panel.getText("BAND_WIDTH"), "free");
    EXPECT_EQ(a.panel.getValueF("PLANET_SCALE"), 8.0f);
    EXPECT_EQ(a.ringSizeList->getSelectedText(), "ISO 54") << "the size holds at the new scale";
    EXPECT_NEAR(innerDiameter(), 54 / ofPi, 1e-4);
    set("C_X", 25);
    changedOn(1);
    EXPECT_EQ(a.ringSizeList->getSelectedText(), "free");
    EXPECT_EQ(a.panel.getValueF("C_X"), 25.0f);
}

// Sun, Jupiter and Saturn: the smallest scale makes a band of more than a millimetre. The width
// is refused in words on the readout's last line, the scale and the list stay as they were.
TEST_F(MakingPage, AWidthNoScaleReachesIsRefusedInWords) {
    testApp& a = start();
    set("planet_0", 0);
    set("planet_1", 5);
    set("planet_2", 6);
    changedOn(0);
    const float scale = a.panel.getValueF("PLANET_SCALE");
    choose("BAND_WIDTH", "1");
    EXPECT_EQ(a.panel.getText("BAND_WIDTH"), "free");
    EXPECT_EQ(a.panel.getValueF("PLANET_SCALE"), scale);
    a.update();
    EXPECT_EQ(a.labelTexts[2].rfind("band 1 mm: ", 0), 0u) << a.labelTexts[2];
    EXPECT_NE(a.labelTexts[2].find(" mm here"), std::string::npos) << a.labelTexts[2];
    EXPECT_LE(a.labelTexts[2].size(), RingReadout::lineLength);
}

// The same width stored for those bodies: the first ring keeps the stored scale, the list says
// "free" and the readout why; "restore" of that file does the same.
TEST_F(MakingPage, AStoredWidthNoScaleReachesIsRefusedAtStartAndRestore) {
    writeSettings("<planet_0><val_0>0</val_0></planet_0><planet_1><val_0>5</val_0></planet_1>"
                  "<planet_2><val_0>6</val_0></planet_2><PLANET_SCALE><val_0>3</val_0></PLANET_SCALE>");
    std::ofstream(config->dataDir() + "designxml", std::ios::binary) << "<BAND_WIDTH value=\"1\" />\n";
    testing::internal::CaptureStdout();
    testApp& a = start();
    testing::internal::GetCapturedStdout();
    a.update();
    EXPECT_EQ(a.panel.getText("BAND_WIDTH"), "free");
    EXPECT_EQ(a.panel.getValueF("PLANET_SCALE"), 3.0f);
    EXPECT_EQ(a.labelTexts[2].rfind("band 1 mm: ", 0), 0u) << a.labelTexts[2];
    choose("BAND_WIDTH", "4.5");
    ASSERT_EQ(a.panel.getText("BAND_WIDTH"), "4.5");
    testing::internal::CaptureStdout();
    a.panel.reloadSettings();
    testing::internal::GetCapturedStdout();
    a.updateAll();
    EXPECT_EQ(a.panel.getText("BAND_WIDTH"), "free");
    EXPECT_EQ(a.panel.getValueF("PLANET_SCALE"), 3.0f);
}

// "ring size:" in the system of "size system:", against the published tables: US sizes by
// quarters (US 7: 0.682 in, 17.32 mm), BS 6820's letters by halves (A at 37.5 mm round, 1.25 mm a
// letter), Japan's (n + 38) / 3 mm, Switzerland's circumference less 40. A size chosen fits the
// ring's inner diameter to it.
TEST_F(MakingPage, RingSizeListsTheChosenSystemsSizes) {
    testApp& a = startOnTrianglePanel();
    const struct {
        const char* system;
        std::size_t items;  // "free" and the sizes
        int index;
        const char* name;
        double innerDiameter;  // mm
    } cases[] = {
        {"us", 66, 29, "US 7", 17.3228},
        {"us", 66, 27, "US 6 1/2", 16.9164},
        {"us", 66, 65, "US 16", 24.638},
        {"uk", 52, 28, "UK N 1/2", 54.375 / ofPi},
        {"uk", 52, 1, "UK A", 37.5 / ofPi},
        {"japan", 31, 13, "Japan 13", 17.0},
        {"swiss", 37, 14, "Switzerland 14", 54 / ofPi},
        {"iso", 37, 14, "ISO 54", 54 / ofPi},
    };
    std::string listed = "iso";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        choose(ParameterTableControls::sizeSystemKey, c.system);
        ASSERT_EQ(a.ringSizeList->getItems().size(), c.items);
        if (listed != c.system) {
            EXPECT_EQ(a.ringSizeList->getSelectedText(), "free") << "another system lists its own";
        }
        listed = c.system;
        EXPECT_EQ(a.ringSizeList->getItems()[static_cast<std::size_t>(c.index)], c.name);
        a.panel.selectedPanel = 1;
        chooseSize(c.index);
        EXPECT_EQ(a.ringSizeList->getSelectedText(), c.name);
        EXPECT_NEAR(innerDiameter(), c.innerDiameter, 1e-4);
        // The readout names the size in the same system.
        EXPECT_NE(shown(0).find(c.name), std::string::npos) << shown(0);
    }
}

// The sky's labels of "planet settings": the instant, and how far the model is off, as the
// pipeline works them out for the panel's design; a time the panel cannot read is named in a few
// words there, in full in a notice, and no file is written for it.
TEST_F(AppTest, TheSkyLabelsSayTheInstantAndTheModelsOffset) {
    writeSettings("<YEAR><val_0>1969</val_0></YEAR><MONTH><val_0>7</val_0></MONTH><DATE><val_0>20</val_0></DATE>");
    std::ofstream(config->dataDir() + "designxml", std::ios::binary)
        << "<SKY value=\"precise\" />\n<TIME value=\"22:17\" />\n<ZONE value=\"+02:00\" />\n";
    testApp& a = start();
    a.update();
    ASSERT_NE(a.skyLabels[0], nullptr);
    ASSERT_NE(a.skyLabels[1], nullptr);
    EXPECT_EQ(a.skyLabels[0]->getName(), "at 1969-07-20 20:17 UTC");
    const RingBuild build = RingPipeline::build(a.designFromPanel());
    EXPECT_EQ(a.skyLabels[1]->getName(), build.moment.offset.text());
    EXPECT_EQ(a.skyLabels[1]->getName().rfind("model off by ", 0), 0u) << a.skyLabels[1]->getName();
    EXPECT_EQ(std::memcmp(a.bodyPositions, build.positions.rows, sizeof a.bodyPositions), 0)
        << "the plan views show the precise sky";

    ASSERT_TRUE(a.panel.setParameterValue("TIME", ParameterValue::text("22.17")));
    a.valueChangedByUser();
    a.update();
    EXPECT_EQ(a.skyLabels[0]->getName(), "time: HH:MM, 00:00 to 23:59");
    EXPECT_EQ(a.skyLabels[1]->getName(), "shown for 00:00 UTC");
    EXPECT_EQ(a.panel.getNoticeText(), "time \"22.17\" is not a time of day: give HH:MM from 00:00 to 23:59");
    EXPECT_EQ(a.exportRing(), "not exported: time \"22.17\" is not a time of day: give HH:MM from 00:00 to 23:59");
}

// Steep waves round a small radius (the command line's refused case): the window's export is
// refused as --export refuses it, with the angle where the band passes through itself, nothing is
// written, and the readout's last line says so in brief.
TEST_F(AppTest, TheExportRefusesARingThatPassesThroughItselfAsTheCommandLineDoes) {
    writeSettings("<YEAR><val_0>1969</val_0></YEAR><MONTH><val_0>7</val_0></MONTH><DATE><val_0>20</val_0></DATE>"
                  "<planet_0><val_0>3</val_0></planet_0><planet_1><val_0>4</val_0></planet_1>"
                  "<planet_2><val_0>2</val_0></planet_2><PLANET_SCALE><val_0>2</val_0></PLANET_SCALE>"
                  "<C_X><val_0>3</val_0></C_X><shape_mode><val_0>1</val_0></shape_mode>"
                  "<WAVE_CYCLE><val_0>16</val_0></WAVE_CYCLE><WAVE_WIDTH><val_0>30</val_0></WAVE_WIDTH>");
    const std::string documents = config->path() + "/documents";
    ASSERT_EQ(::mkdir(documents.c_str(), 0700), 0);
    std::ofstream(config->path() + "/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << documents << "\"\n";
    testApp& a = start();
    const RingBuild file = RingPipeline::buildForFile(a.shownDesign());
    ASSERT_EQ(file.refusal.rfind("the band passes through itself at ", 0), 0u) << file.refusal;
    EXPECT_EQ(a.exportRing(), "not exported: " + file.refusal);
    EXPECT_TRUE(listDirectory(documents).empty());
    const std::string at = file.refusal.substr(std::string("the band passes through itself at ").size());
    EXPECT_EQ(a.labelTexts[2].rfind("crosses itself at " + at, 0), 0u) << a.labelTexts[2];
}

// ---------------------------------------------------------------------------------------------
// The inscription on its panel: its text and numbers kept in the design document, the
// suggestion by a click, and what a text the cut refuses shows.

namespace {

const char* const moonLanding = "20\u00B7VII\u00B71969 \u2641\u2642\u2640";  // Earth, Mars, Venus

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(AppTest, TheInscriptionIsKeptInTheDesignDocumentAndReadBackByWindowAndCommandLine) {
    testApp& a = start();
    ASSERT_TRUE(a.panel.setParameterValue("INSCRIPTION", ParameterValue::text(moonLanding)));
    set("INSCRIPTION_HEIGHT", 1.6f);
    set("INSCRIPTION_DEPTH", 0.4f);
    set("INSCRIPTION_ANGLE", 90);
    ASSERT_TRUE(a.panel.saveSettings());
    const std::string design = fileText(config->dataDir() + "designxml");
    EXPECT_NE(design.find(std::string("<INSCRIPTION value=\"") + moonLanding + "\" />"), std::string::npos) << design;
    EXPECT_NE(design.find("<INSCRIPTION_DEPTH value=\"0.4\" />"), std::string::npos) << design;
    EXPECT_EQ(fileText(config->dataDir() + "controlPanelxml").find("INSCRIPTION"), std::string::npos)
        << "the settings file keeps its eleven keys";
    const RingDesign saved = a.designFromPanel();
    EXPECT_EQ(saved.inscription, moonLanding);
    EXPECT_FLOAT_EQ(saved.inscriptionHeight, 1.6f);
    EXPECT_FLOAT_EQ(saved.inscriptionDepth, 0.4f);
    EXPECT_FLOAT_EQ(saved.inscriptionAngle, 90);

    // A new start reads them back, and the command line reads the same design from the files.
    app.reset();
    testApp& again = start();
    EXPECT_EQ(again.designFromPanel(), saved);
    CommandLine line;
    ASSERT_TRUE(line.parse(std::vector<std::string>{"--info"}));
    RingDesign stored;
    ASSERT_TRUE(line.storedDesign(stored)) << line.error();
    EXPECT_EQ(stored, saved);
}

// The height's slider starts at 0, the automatic height, which the stored 0 is too; a drag below
// the lowest letters (0.8 mm) is the automatic height, not letters the cut would refuse.
TEST_F(AppTest, TheLetterHeightBelowTheLowestIsTheAutomaticOne) {
    testApp& a = start();
    EXPECT_EQ(a.designFromPanel().inscriptionHeight, 0);
    for (const float dragged : {0.0f, 0.5f, 0.79f}) {
        set("INSCRIPTION_HEIGHT", dragged);
        EXPECT_EQ(a.designFromPanel().inscriptionHeight, 0) << dragged;
    }
    set("INSCRIPTION_HEIGHT", 0.8f);
    EXPECT_FLOAT_EQ(a.designFromPanel().inscriptionHeight, 0.8f);
}

TEST_F(AppTest, TheSuggestionButtonFillsTheTextAndUndoTakesItBack) {
    writeSettings(
        "<YEAR><val_0>1969</val_0></YEAR><MONTH><val_0>7</val_0></MONTH><DATE><val_0>20</val_0></DATE>"
        "<planet_0><val_0>3</val_0></planet_0><planet_1><val_0>4</val_0></planet_1>"
        "<planet_2><val_0>2</val_0></planet_2>");
    testApp& a = start();
    ofNotifyKeyModifiers(0);
    ASSERT_NE(a.suggestionButton, nullptr);
    a.panel.selectedPanel = ParameterTable::inscriptionPanel();
    a.panel.update();
    const ofRectangle box = a.suggestionButton->getBoundingBox();
    const int x = static_cast<int>(a.panel.getAreaX() + box.x + 20);
    const int y = static_cast<int>(a.panel.getAreaY() + box.y + box.height / 2);
    a.mousePressed(x, y, 0);
    a.mouseReleased(x, y, 0);
    EXPECT_EQ(a.panel.getText("INSCRIPTION"), moonLanding);
    EXPECT_EQ(a.designFromPanel().inscription, moonLanding);

    a.undoChange();
    EXPECT_EQ(a.panel.getText("INSCRIPTION"), "");
    a.redoChange();
    EXPECT_EQ(a.panel.getText("INSCRIPTION"), moonLanding);

    // A locked panel takes no press: the text stays.
    a.undoChange();
    a.panel.getPanels()[static_cast<std::size_t>(ParameterTable::inscriptionPanel())]->setLocked(true);
    a.mousePressed(x, y, 0);
    a.mouseReleased(x, y, 0);
    EXPECT_EQ(a.panel.getText("INSCRIPTION"), "");
}

// A text the cut refuses: the label under the inscription's rows says what fits in short, the
// notice gives the whole reason, and the window's export writes nothing.
TEST_F(AppTest, ARefusedTextSaysWhyOnItsPanelAndIsNotExported) {
    struct Case {
        std::string text;
        const char* bore;
        const char* labelHas;
    };
    const Case cases[] = {
        {"ring \u00A9", "flat", "\"\xA9\""},  // a character outside the set, in the label's Latin-1
        {"LOVE", "as-drawn", "bore"},         // the ring's inside as drawn takes no letters
        // Forty letters 3 mm high run 181 mm, round a bore of 125 mm: what fits, in short.
        {std::string(40, 'W'), "flat", "fits 27 characters at 3 mm"},
    };
    testApp& a = start();
    set("INSCRIPTION_HEIGHT", 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(a.panel.setParameterValue("BORE", ParameterValue::choice(c.bore)));
        ASSERT_TRUE(a.panel.setParameterValue("INSCRIPTION", ParameterValue::text(c.text)));
        a.valueChangedByUser();
        a.update();
        a.shownBuild();  // the readout's worker done with this design
        ASSERT_NE(a.inscriptionLabel, nullptr);
        std::string label = a.inscriptionLabel->getName();
        std::replace(label.begin(), label.end(), '\n', ' ');  // the label's lines as one
        EXPECT_EQ(label.rfind("not cut: ", 0), 0u) << label;
        EXPECT_NE(label.find(c.labelHas), std::string::npos) << label;
        const std::string notice = a.panel.getNoticeText();
        EXPECT_EQ(notice.rfind("inscription: ", 0), 0u) << notice;
        EXPECT_FALSE(a.ring.hasLetters());
        EXPECT_EQ(a.exportRing(), "not exported: " + notice);
    }
}
