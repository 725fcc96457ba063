// The panel drawn in a real window (Mesa under Xvfb) and read back: the box over the
// window's clear colour, the top bar and its buttons, the tabs with the shown one in the
// selected foreground colour, a slider's track filled up to its value, an open list over
// the controls below it, and the minimized box.

#include <gtest/gtest.h>

#include <vector>

#include "kit/ofGL.h"
#include "kit/ofGraphics.h"
#include "panel/ParameterTable.h"
#include "panel/guiColor.h"
#include "panel/ofxControlPanel.h"
#include "tests/support/GlTestWindow.h"
#include "tests/support/TempConfigDir.h"

namespace {

const ofColor clearColour(0, 120, 0);
const ofColor fgNormal(180, 180, 180);
const ofColor fgSelected(100, 140, 220);

class PanelDisplay : public GlTestWindow {
protected:
    void SetUp() override {
        GlTestWindow::SetUp();
        if (IsSkipped()) return;
        setDefaultGuiColors();
        const std::string labels[3];
        buildParameterTable(panel, labels);
        ofBackground(clearColour.r, clearColour.g, clearColour.b);
    }
    void TearDown() override { setDefaultGuiColors(); }

    std::vector<unsigned char> frame() {
        window().beginFrame();
        panel.update();
        panel.draw();
        return window().readPixels();
    }

    // Whether the colour is within `tolerance` of the expected one in every channel.
    static bool near(const ofColor& c, const ofColor& e, int tolerance = 2) {
        return std::abs(int(c.r) - int(e.r)) <= tolerance && std::abs(int(c.g) - int(e.g)) <= tolerance &&
               std::abs(int(c.b) - int(e.b)) <= tolerance;
    }

    // Whether some pixel of the rectangle is pure white (text of the names).
    static bool hasWhite(const std::vector<unsigned char>& f, int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; y++) {
            for (int x = x0; x <= x1; x++) {
                if (pixel(f, x, y) == ofColor(255, 255, 255)) return true;
            }
        }
        return false;
    }

    ofxControlPanel panel;
};

// The box's background, 12 grey at alpha 200, over the clear colour.
ofColor boxBody() {
    const float a = 200.0f / 255.0f;
    auto mix = [&](int bg, int under) { return static_cast<unsigned char>(bg * a + under * (1 - a) + 0.5f); };
    return ofColor(mix(12, clearColour.r), mix(12, clearColour.g), mix(12, clearColour.b));
}

}  // namespace

TEST_F(PanelDisplay, BoxTopBarTabsAndSliderTrack) {
    const std::vector<unsigned char> f = frame();

    // Outside the box (580..870 by 20..638) the window shows its clear colour.
    EXPECT_EQ(pixel(f, 575, 300), clearColour);
    EXPECT_EQ(pixel(f, 700, 15), clearColour);
    EXPECT_EQ(pixel(f, 700, 645), clearColour);
    EXPECT_EQ(pixel(f, 875, 300), clearColour);
    // Inside, between the panel's edge (860) and the box's (870): the box's background.
    EXPECT_PRED3(near, pixel(f, 865, 300), boxBody(), 3);
    EXPECT_PRED3(near, pixel(f, 700, 630), boxBody(), 3);

    // The top bar (20..40) stands out from the body below it.
    const ofColor bar = pixel(f, 835, 30);
    const ofColor body = pixel(f, 865, 300);
    EXPECT_GT(bar.r, body.r + 20);
    EXPECT_GT(bar.b, body.b + 20);
    EXPECT_NE(bar, clearColour);
    // Save (704..744 by 24..37) and restore (759..823) are filled with the foreground colour
    // and carry their names in white; so does the container's name at the left.
    EXPECT_EQ(pixel(f, 705, 25), fgNormal);
    EXPECT_EQ(pixel(f, 742, 35), fgNormal);
    EXPECT_EQ(pixel(f, 760, 25), fgNormal);
    EXPECT_EQ(pixel(f, 821, 35), fgNormal);
    EXPECT_TRUE(hasWhite(f, 705, 24, 743, 37));
    EXPECT_TRUE(hasWhite(f, 760, 24, 822, 37));
    EXPECT_TRUE(hasWhite(f, 590, 22, 694, 39));

    // Tab 0 (590..615 by 50..60) is the shown panel's.
    EXPECT_EQ(pixel(f, 602, 55), fgSelected);
    for (int i = 1; i < 4; i++) {
        SCOPED_TRACE(i);
        const ofColor t = pixel(f, 602 + 25 * i, 55);
        EXPECT_NE(t, fgSelected);
        EXPECT_NE(t, body);  // every tab is drawn
    }

    // The year's track, filled to (2000 - 1900) / 130 of its 180 pixels, about 138.
    const auto* year = dynamic_cast<const guiTypeSlider*>(panel.getPanels()[0]->getElements()[0]);
    ASSERT_NE(year, nullptr);
    const int left = static_cast<int>(panel.getAreaX() + year->getTrack().x);
    const int midY = static_cast<int>(panel.getAreaY() + year->getTrack().y + 5);
    EXPECT_EQ(pixel(f, left + 5, midY), fgNormal);
    EXPECT_EQ(pixel(f, left + 135, midY), fgNormal);
    const ofColor empty = pixel(f, left + 160, midY);
    EXPECT_LT(empty.r, 40);
    EXPECT_LT(empty.g, 40);
    EXPECT_LT(empty.b, 40);

    // Drawing leaves no clipping behind for whatever comes next.
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(PanelDisplay, PressedTabIsFilledAndItsPanelShown) {
    panel.update();
    panel.mousePressed(652, 55, 0);  // tab 2, "shape settings"
    panel.mouseReleased();
    const std::vector<unsigned char> f = frame();
    EXPECT_EQ(pixel(f, 652, 55), fgSelected);
    EXPECT_NE(pixel(f, 602, 55), fgSelected);
    // Panel 2 begins with a list, so where panel 0 has the year's filled track there is the
    // list's dark box now.
    const auto* year = dynamic_cast<const guiTypeSlider*>(panel.getPanels()[0]->getElements()[0]);
    const int left = static_cast<int>(panel.getAreaX() + year->getTrack().x);
    const int midY = static_cast<int>(panel.getAreaY() + year->getTrack().y + 5);
    EXPECT_NE(pixel(f, left + 5, midY), fgNormal);
}

TEST_F(PanelDisplay, OpenListLiesOverTheControlsBelow) {
    panel.update();
    auto* list = dynamic_cast<guiTypeTextDropDown*>(panel.getPanels()[0]->getElements()[4]);  // planet 1
    auto* next = dynamic_cast<guiTypeTextDropDown*>(panel.getPanels()[0]->getElements()[5]);  // planet 2
    ASSERT_NE(list, nullptr);
    ASSERT_NE(next, nullptr);
    const ofRectangle box = list->getBox();
    const float x = panel.getAreaX() + box.x;
    const float y = panel.getAreaY() + box.y;
    panel.mousePressed(x + 40, y + 7, 0);
    panel.mouseReleased();
    ASSERT_TRUE(list->isOpen());

    const std::vector<unsigned char> f = frame();
    const int px = static_cast<int>(x) + 2;
    // Item 1 ("Marcury") is the chosen one and highlighted; the others are opaque background.
    EXPECT_EQ(pixel(f, px, static_cast<int>(y + 15 + 7)), fgSelected);
    EXPECT_EQ(pixel(f, px, static_cast<int>(y + 4 * 15 + 7)), ofColor(12, 12, 12));
    // Where the next list's box lies, the column covers it.
    const ofRectangle nextBox = next->getBox();
    const int underY = static_cast<int>(panel.getAreaY() + nextBox.y + nextBox.height / 2);
    ASSERT_LT(underY, y + 9 * 15);
    const int itemThere = static_cast<int>((underY - y) / 15);
    EXPECT_EQ(pixel(f, px, underY), itemThere == 1 ? fgSelected : ofColor(12, 12, 12));

    // Closed again, the column is gone and the box below shows its own item.
    panel.mousePressed(x + 250, y + 300, 0);
    panel.mouseReleased();
    ASSERT_FALSE(list->isOpen());
    const std::vector<unsigned char> g = frame();
    EXPECT_NE(pixel(g, px, static_cast<int>(y + 4 * 15 + 7)), ofColor(12, 12, 12));
}

TEST_F(PanelDisplay, MinimizedShowsTheTopBarAlone) {
    panel.update();
    panel.mousePressed(856, 29, 0);
    panel.mouseReleased();
    ASSERT_TRUE(panel.isMinimized());
    const std::vector<unsigned char> f = frame();
    EXPECT_EQ(pixel(f, 700, 300), clearColour);
    EXPECT_EQ(pixel(f, 602, 55), clearColour);  // no tabs
    EXPECT_EQ(pixel(f, 865, 300), clearColour);
    EXPECT_NE(pixel(f, 835, 30), clearColour);
    EXPECT_EQ(pixel(f, 705, 25), fgNormal);
}

TEST_F(PanelDisplay, SaveButtonShowsItsPressedLookUntilTheRelease) {
    TempConfigDir dir;
    panel.loadSettings("controlPanelxml");
    panel.update();
    testing::internal::CaptureStdout();
    panel.mousePressed(720, 30, 0);
    const std::vector<unsigned char> f = frame();
    EXPECT_EQ(pixel(f, 705, 25), fgSelected);
    EXPECT_EQ(pixel(f, 760, 25), fgNormal);
    panel.mouseReleased();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "saving settings!\n");
    const std::vector<unsigned char> g = frame();
    EXPECT_EQ(pixel(g, 705, 25), fgNormal);
}

// A text box on a page of its own: the text in the bitmap font, "?" where the font has no
// glyph (the text keeps the character), and the field's outline and caret while typing.
TEST_F(PanelDisplay, TextBoxDrawsWhatTheFontHasAndAQuestionMarkForTheRest) {
    panel.addPanel("design", 1, false);
    panel.setWhichPanel(4);
    guiTypeTextField* field = panel.addTextField("inscription:", "INSCRIPTION", "", 40);
    ASSERT_NE(field, nullptr);
    panel.selectedPanel = 4;
    panel.update();
    const ofRectangle box = field->getBox();
    const int x0 = static_cast<int>(panel.getAreaX() + box.x), y0 = static_cast<int>(panel.getAreaY() + box.y);
    const int x1 = x0 + static_cast<int>(box.width), y1 = y0 + static_cast<int>(box.height);
    auto boxPixels = [&](const std::string& text) {
        field->setText(text);
        const std::vector<unsigned char> f = frame();
        std::vector<ofColor> inside;
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) inside.push_back(pixel(f, x, y));
        return inside;
    };
    const std::vector<ofColor> symbol = boxPixels("A\xE2\x99\x81" "B");  // U+2641
    EXPECT_EQ(field->getText(), "A\xE2\x99\x81" "B") << "kept as typed";
    EXPECT_TRUE(symbol == boxPixels("A?B")) << "drawn as a question mark";
    EXPECT_FALSE(symbol == boxPixels("AxB"));
    EXPECT_TRUE(boxPixels("caf\xC3\xA9") == boxPixels("caf\xC3\xA9")) << "drawn the same each frame";
    EXPECT_FALSE(boxPixels("caf\xC3\xA9") == boxPixels("caf?")) << "Latin-1 has its glyph";

    field->setText("AB");
    const std::vector<unsigned char> shown = frame();
    EXPECT_TRUE(hasWhite(shown, x0 + 2, y0 + 1, x0 + 22, y1 - 1)) << "the text in the text colour";
    EXPECT_FALSE(hasWhite(shown, x0 + 24, y0 + 1, x1 - 2, y1 - 1)) << "nothing after it";
    EXPECT_NE(pixel(shown, x0, (y0 + y1) / 2), fgSelected);

    panel.mousePressed(static_cast<float>(x0 + 40), static_cast<float>(y0 + 5), 0);
    panel.mouseReleased();
    ASSERT_TRUE(panel.isEditing());
    const std::vector<unsigned char> typing = frame();
    EXPECT_EQ(pixel(typing, x0, (y0 + y1) / 2), fgSelected) << "the field's outline";
    // The caret: a line of the text colour one pixel after the two 8-pixel glyphs.
    const int caretX = x0 + static_cast<int>(guiTypeTextField::textInset) + 16 + 1;
    EXPECT_TRUE(hasWhite(typing, caretX, (y0 + y1) / 2, caretX, (y0 + y1) / 2)) << "the caret";
    EXPECT_FALSE(hasWhite(shown, caretX, (y0 + y1) / 2, caretX, (y0 + y1) / 2));
}
