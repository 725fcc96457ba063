// The panel's typed values without a display: a text field control typed into with presses and
// keys, a list kept by the key of its item, the UTF-8 they rest on, and undo of both, recorded
// as the program records it (the values before and after each key or press-to-release).
// Expected texts are written out by hand; the byte forms of characters are their UTF-8.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/ofKeys.h"
#include "panel/UndoStack.h"
#include "panel/settings/Utf8Text.h"
#include "panel/guiColor.h"
#include "panel/ofxControlPanel.h"

namespace {

// Checks the UTF-8 helpers from a table, then drives a small panel as a user would, with presses
// at screen points and key codes, and reads the results back by parameter name. The fixture builds
// the panel and keeps pointers to its three controls. Its helpers take the panel's values before
// and after an input and offer the pair to the history, which drops pairs that are equal. Undo
// goes the other way: the stack hands out a step and the fixture sets that step's values on the
// panel. A text typed into the open field reaches the panel's values on Return, so the keys before
// it leave no step.
const std::string earth = "\xE2\x99\x81";  // U+2641, the astronomical symbol of the Earth
const std::string eAcute = "\xC3\xA9";      // U+00E9

TEST(Utf8Text, CountsCutsAndDrawsByCharacter) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t characters;
        // Two characters, not two bytes: "a" and the Earth symbol together are four bytes.
        std::string firstTwo;
        std::string withoutLast;
        std::string bitmap;
    } cases[] = {
        {"ASCII", "ring", 4, "ri", "rin", "ring"},
        {"Latin-1 is drawn as its byte", "caf" + eAcute, 4, "ca", "caf", "caf\xE9"},
        {"a symbol the font lacks shows as ?", "a" + earth + "b", 3, "a" + earth, "a" + earth, "a?b"},
        {"a four-byte character", "\xF0\x9F\x92\x8D!", 2, "\xF0\x9F\x92\x8D!", "\xF0\x9F\x92\x8D", "?!"},
        {"a byte that starts no character counts as one", "a\xFFz", 3, "a\xFF", "a\xFF", "a?z"},
        {"C1 controls have no glyph", "\xC2\x85x", 2, "\xC2\x85x", "\xC2\x85", "?x"},
        {"empty", "", 0, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8Text::characterCount(c.text), c.characters);
        EXPECT_EQ(Utf8Text::firstCharacters(c.text, 2), c.firstTwo);
        // Works on a copy because the last character is removed in place and the row is const.
        std::string shorter = c.text;
        Utf8Text::removeLastCharacter(shorter);
        EXPECT_EQ(shorter, c.withoutLast);
        EXPECT_EQ(Utf8Text::bitmapForm(c.text), c.bitmap);
    }
    // The length 4 is given because the text holds a zero byte, at which a plain C string would
    // end. The stray 0xFF and the zero byte each become U+FFFD, EF BF BD. The expected literal is
    // split before "b" because b is a hex digit and would be read as part of the escape \xBD.
    EXPECT_EQ(Utf8Text::valid(std::string("a\xFF\0b", 4)), "a\xEF\xBF\xBD\xEF\xBF\xBD" "b");
    std::string appended;
    EXPECT_TRUE(Utf8Text::appendCharacter(appended, 0x2641));
    EXPECT_FALSE(Utf8Text::appendCharacter(appended, 0xD800)) << "a surrogate is no character";
    EXPECT_FALSE(Utf8Text::appendCharacter(appended, 0x110000));
    // Both refused code points left the string untouched, so it holds just the three bytes of the
    // first append.
    EXPECT_EQ(appended, earth);
}

// The program's panel shape: a page of a text, a list kept by name and a list kept by index.
class TypedControls : public ::testing::Test {
protected:
    // The order in which the controls are added is the order of their entries in getValues(): text
    // 0, choice 1, slider 2. The text may hold 8 characters, and the list starts at "flat", the
    // second of its four items.
    void SetUp() override {
        setDefaultGuiColors();
        panel.setup("control panel", 580, 20, 290, 600, true);
        panel.addPanel("design", 1, false);
        panel.setWhichPanel(0);
        text = panel.addTextField("inscription:", "INSCRIPTION", "old", 8);
        choice = panel.addChoice("bore:", "BORE", {{"as-drawn", "as drawn"}, {"flat", ""}, {"comfort", ""}, {"cushion", ""}},
                                 "flat");
        slider = panel.addSlider("year:", "YEAR", 2000, 1900, 2030, true);
        panel.update();
    }
    void TearDown() override { setDefaultGuiColors(); }

    // A left press and release at a point of a control's hit area, in area coordinates.
    void pressAt(const ofRectangle& r, float fx = 0.5f, float fy = 0.5f) {
        // The hit areas are relative to the panel's area, so its origin is added to get the point
        // a mouse event carries. The fractions pick the spot inside the rectangle, by default its
        // middle. Nothing is recorded here; a test that wants a press in the history has to record
        // it itself.
        panel.mousePressed(panel.getAreaX() + r.x + r.width * fx, panel.getAreaY() + r.y + r.height * fy, 0);
        panel.mouseReleased();
    }
    // What the program does with a key: the values before and after, a step when they differ.
    void key(int code) {
        // A copy, not a reference: the key may change the panel's values, and the step needs the
        // old ones.
        const PanelValues before = panel.getValues();
        panel.keyPressed(code);
        record(before);
    }
    void keys(const std::vector<int>& codes) {
        for (int c : codes) key(c);
    }
    // Pushes without comparing, since the stack refuses a step whose two sides are equal. Callers
    // can therefore record after any input, whether or not it changed a value.
    void record(const PanelValues& before) {
        UndoStack::Step step;
        step.before = before;
        step.after = panel.getValues();
        history.push(step);
    }
    void undo() {
        const UndoStack::Step* step = history.undo();
        // A fatal assertion returns from this helper only; the calling test runs on and fails at
        // its next check of a value.
        ASSERT_NE(step, nullptr);
        panel.setValues(step->before);
    }

    // GoogleTest builds a new fixture object for each test, so the panel and the history start
    // afresh and no step carries over from one test to another.
    ofxControlPanel panel;
    guiTypeTextField* text = nullptr;
    guiTypeChoice* choice = nullptr;
    guiTypeSlider* slider = nullptr;
    UndoStack history;
};

}  // namespace

TEST_F(TypedControls, TypingIntoTheTextFieldTakesTheTextOnReturnOnly) {
    struct Case {
        const char* name;
        std::vector<int> codes;
        // The value the panel reports, which differs from what stands in the field until Return.
        std::string stored;
        bool stillOpen;
    } cases[] = {
        {"typed after the text, Return takes it", {'-', 'R', '1', OF_KEY_RETURN}, "old-R1", false},
        {"Escape leaves the text as it was", {'x', 'y', OF_KEY_ESC}, "old", false},
        {"not yet taken while typing", {'x', 'y'}, "old", true},
        {"Backspace takes off one character", {OF_KEY_BACKSPACE, OF_KEY_BACKSPACE, 'e', OF_KEY_RETURN}, "oe",
         false},
        {"Backspace on an empty text does nothing",
         {OF_KEY_BACKSPACE, OF_KEY_BACKSPACE, OF_KEY_BACKSPACE, OF_KEY_BACKSPACE, OF_KEY_RETURN},
         "",
         false},
        {"at most 8 characters", {'1', '2', '3', '4', '5', '6', OF_KEY_RETURN}, "old12345", false},
        {"Latin-1 keys become UTF-8", {' ', 0xE9, OF_KEY_RETURN}, "old " + eAcute, false},
        {"any character beyond, kept as typed", {0x2641, OF_KEY_RETURN}, "old" + earth, false},
        {"a character of several bytes is one to Backspace", {0x2641, OF_KEY_BACKSPACE, OF_KEY_RETURN}, "old",
         false},
        {"arrows, Tab and the lifted special keys type nothing",
         {OF_KEY_LEFT, OF_KEY_TAB, OF_KEY_HOME, OF_KEY_F1, 0x7F + 1, OF_KEY_RETURN},
         "old",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from "old" with the field closed. The limit row counts on this: the
        // three letters and 1 to 5 make 8 characters, so the 6 is refused.
        text->setText("old");
        pressAt(text->getBox());
        ASSERT_TRUE(panel.isEditing()) << "a press on the box opens the field";
        EXPECT_EQ(panel.getFieldControl(), text);
        EXPECT_EQ(panel.getFieldSlider(), nullptr);
        EXPECT_TRUE(panel.getTextField().isTextMode());
        for (int code : c.codes) EXPECT_TRUE(panel.keyPressed(code)) << "every key is the open field's";
        EXPECT_EQ(panel.isEditing(), c.stillOpen);
        EXPECT_EQ(panel.getText("INSCRIPTION"), c.stored);
        // The row that stops while typing leaves the field open; without this the next row's press
        // would land in a field already being edited.
        panel.closeTextField();
    }
}

TEST_F(TypedControls, TheFieldOpensByReturnOnTheFocusAndClosesByAPressElsewhere) {
    pressAt(text->getBox());
    panel.keyPressed('a');
    // At nine tenths of the width the point is still inside the box, so the edit goes on and "b"
    // follows "a".
    pressAt(text->getBox(), 0.9f);
    EXPECT_TRUE(panel.isEditing()) << "a press in the box being typed goes on typing";
    panel.keyPressed('b');
    EXPECT_EQ(panel.getTextField().getText(), "oldab");

    pressAt(slider->getTrack());
    EXPECT_FALSE(panel.isEditing()) << "a press elsewhere leaves the field";
    EXPECT_EQ(panel.getText("INSCRIPTION"), "old") << "without taking the text";

    // Tab reaches the text field like any control with a value; Return opens it.
    ASSERT_EQ(panel.getFocusedElement(), slider);
    // The slider was added last, so Tab wraps round from it to the first control, the text.
    panel.keyPressed(OF_KEY_TAB);
    ASSERT_EQ(panel.getFocusedElement(), text);
    EXPECT_TRUE(panel.keyPressed(OF_KEY_RETURN));
    EXPECT_EQ(panel.getFieldControl(), text);
    panel.keyPressed('!');
    panel.keyPressed(OF_KEY_RETURN);
    EXPECT_EQ(panel.getText("INSCRIPTION"), "old!");

    // A locked panel opens no field.
    const ofRectangle& lock = panel.getPanels()[0]->getLockButton();
    pressAt(lock);
    ASSERT_TRUE(panel.getPanels()[0]->isLocked());
    pressAt(text->getBox());
    EXPECT_FALSE(panel.isEditing());
    // On a locked panel Return is not even taken as handled, unlike the same key at the focused
    // text field above.
    EXPECT_FALSE(panel.keyPressed(OF_KEY_RETURN));
}

TEST_F(TypedControls, TheBoxShowsWhatTheBitmapFontDraws) {
    // 8 pixels a glyph: 21 fit in 172.
    const std::string longText = "abcdefghijklmnopqrstuvwxyz";
    EXPECT_EQ(guiTypeTextField::fittedText(longText, 172, false), "abcdefghijklmnopqrstu");
    EXPECT_EQ(guiTypeTextField::fittedText(longText, 172, true), "fghijklmnopqrstuvwxyz");
    // The symbol's three bytes become one "?", so the text takes six glyphs, 48 pixels, and is
    // shown whole.
    EXPECT_EQ(guiTypeTextField::fittedText("20" + earth + "VII", 172, false), "20?VII");
}

TEST_F(TypedControls, AChoiceIsReadAndSetByItsKey) {
    EXPECT_EQ(panel.getText("BORE"), "flat");
    EXPECT_EQ(choice->getSelectedText(), "flat") << "an item without a shown text shows its key";
    EXPECT_TRUE(panel.setParameterValue("BORE", ParameterValue::choice("as-drawn")));
    EXPECT_EQ(choice->getSelectedText(), "as drawn");
    EXPECT_EQ(panel.getParameterValue("BORE"), ParameterValue::choice("as-drawn"));
    EXPECT_FALSE(panel.setParameterValue("BORE", ParameterValue::choice("domed"))) << "no such item";
    // The kind of the value has to match the control as well as its content: "flat" is a key of
    // the list, yet it is refused when it comes as a text.
    EXPECT_FALSE(panel.setParameterValue("BORE", ParameterValue::text("flat"))) << "a text is no choice";
    EXPECT_FALSE(panel.setParameterValue("INSCRIPTION", ParameterValue(3.0f)));
    EXPECT_FALSE(panel.setParameterValue("NONE", ParameterValue::text("x")));
    EXPECT_EQ(panel.getText("BORE"), "as-drawn");
    // Out of range is not a refusal: 2100 is accepted and stored as 2030, the slider's upper end.
    EXPECT_TRUE(panel.setParameterValue("YEAR", ParameterValue(2100.0f)));
    EXPECT_EQ(panel.getValueI("YEAR"), 2030) << "a number is clamped as a drag would";

    const PanelValues values = panel.getValues();
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0], ParameterValue::text("old"));
    EXPECT_EQ(values[1], ParameterValue::choice("as-drawn"));
    EXPECT_EQ(values[2], ParameterValue(2030.0f));
}

TEST_F(TypedControls, AChoiceTakesATypedNameOfItsItems) {
    struct Case {
        const char* name;
        std::vector<int> codes;
        std::string chosen;
    } cases[] = {
        {"its key", {'c', 'o', 'm', 'f', 'o', 'r', 't', OF_KEY_RETURN}, "comfort"},
        {"its shown text, in any case", {'A', 'S', ' ', 'D', 'r', 'a', 'w', 'n', OF_KEY_RETURN}, "as-drawn"},
        {"the one item it begins", {'c', 'u', OF_KEY_RETURN}, "cushion"},
        {"a beginning of two items leaves it", {'c', OF_KEY_RETURN}, "flat"},
        {"a name of none leaves it", {'d', 'o', 'm', 'e', OF_KEY_RETURN}, "flat"},
        {"Escape leaves it", {'c', 'u', OF_KEY_ESC}, "flat"},
        {"Return at once keeps the chosen key", {OF_KEY_RETURN}, "flat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the list back to "flat", so a row that should leave the choice alone can be told
        // from one that sets it. Setting the key already chosen also returns true, as in the first
        // row.
        ASSERT_TRUE(panel.setParameterValue("BORE", ParameterValue::choice("flat")));
        pressAt(choice->getBox());
        // Closed again by a press on an empty place; the list keeps the focus.
        panel.mousePressed(panel.getAreaX() + 150, panel.getAreaY() + 400, 0);
        panel.mouseReleased();
        ASSERT_EQ(panel.getFocusedElement(), choice);
        ASSERT_TRUE(panel.keyPressed(OF_KEY_RETURN));
        EXPECT_EQ(panel.getFieldControl(), choice);
        EXPECT_EQ(panel.getTextField().getText(), "flat");
        EXPECT_TRUE(panel.getTextField().isSelected()) << "the first key replaces the name";
        // The typed name is matched on Return: "cu" begins cushion alone, while "c" begins both
        // comfort and cushion and so chooses neither. The field closes whether or not an item was
        // found.
        for (int code : c.codes) panel.keyPressed(code);
        EXPECT_FALSE(panel.isEditing());
        EXPECT_EQ(panel.getText("BORE"), c.chosen);
    }
}

TEST_F(TypedControls, UndoTakesBackOneCommittedTextEditAtATime) {
    pressAt(text->getBox());
    // A and B leave the stored value at "old", so their pairs are equal and dropped; Return turns
    // it into "oldAB" and gives the first step.
    keys({'A', 'B', OF_KEY_RETURN});
    pressAt(text->getBox());
    keys({OF_KEY_BACKSPACE, 'C', OF_KEY_ESC});  // left without a change: no step
    pressAt(text->getBox());
    keys({'D', OF_KEY_RETURN});
    ASSERT_EQ(panel.getText("INSCRIPTION"), "oldABD");
    EXPECT_EQ(history.size(), 2u) << "one step per text taken, none per key typed";

    undo();
    EXPECT_EQ(panel.getText("INSCRIPTION"), "oldAB");
    undo();
    EXPECT_EQ(panel.getText("INSCRIPTION"), "old");
    EXPECT_FALSE(history.canUndo());
    // After two undos, redo hands out the older step first, the one from "old" to "oldAB", and its
    // after side is what has to be set.
    const UndoStack::Step* again = history.redo();
    ASSERT_NE(again, nullptr);
    panel.setValues(again->after);
    EXPECT_EQ(panel.getText("INSCRIPTION"), "oldAB");
}

TEST_F(TypedControls, UndoTakesBackAChoice) {
    // A press opens the list, the next press on an item chooses it: one gesture each.
    auto gesture = [&](float x, float y) {
        const PanelValues before = panel.getValues();
        panel.mousePressed(panel.getAreaX() + x, panel.getAreaY() + y, 0);
        panel.mouseReleased();
        record(before);
    };
    const ofRectangle box = choice->getBox();
    const float h = guiTypeTextDropDown::itemHeight();
    gesture(box.x + 20, box.y + 5);
    ASSERT_TRUE(choice->isOpen());
    // Rows count from 0 below the column's top: two full rows skip "as-drawn" and "flat", and half
    // a row more lands in the middle of the third.
    gesture(box.x + 20, choice->getColumnTop() + 2 * h + h / 2);  // "comfort"
    ASSERT_EQ(panel.getText("BORE"), "comfort");
    // And by key: Home chooses the first.
    key(OF_KEY_HOME);
    ASSERT_EQ(panel.getText("BORE"), "as-drawn");
    // The choice by press and the one by Home; each undo below takes back one of them.
    EXPECT_EQ(history.size(), 2u);

    undo();
    EXPECT_EQ(panel.getText("BORE"), "comfort");
    undo();
    EXPECT_EQ(panel.getText("BORE"), "flat");
}
