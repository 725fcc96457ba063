#pragma once
// A text to type: its label above a box 180 pixels wide that shows the text. The value is a
// text of at most a given number of UTF-8 characters (guiValue's text form). A press on the
// box, or Return while it has the focus, opens the panel's text field on it; the box draws in
// the kit's bitmap font, which has Latin-1 only, so a character it cannot draw shows as "?"
// while the text keeps it as typed. The first characters that fit the box are shown.

#include <cstddef>
#include <string>

#include "panel/guiBaseObject.h"

class guiTypeTextField : public guiBaseObject {
public:
    static constexpr float boxWidth = 180.0f;  // pixels
    static constexpr float textInset = 4.0f;   // from the box's left edge to the text

    // maxCharacters below 1 is taken as 1.
    void setup(const std::string& label, const std::string& key, const std::string& defaultText,
               std::size_t maxCharacters);

    void setPosition(float x, float y) override;
    void update() override;
    bool checkHit(float x, float y, bool isRelative) override;
    void render() const override;

    const std::string& getText() const { return value.getText(0); }
    void setText(const std::string& text) { value.setText(text, 0); }
    std::size_t getMaxCharacters() const { return value.getMaxCharacters(0); }
    // The box, as high as a list's (guiTypeTextDropDown::itemHeight).
    ofRectangle getBox() const;
    // The text as the box draws it: one byte of the bitmap font per character, "?" for what it
    // has no glyph for, cut to the characters that fit within `width` pixels, from the start,
    // or with `tail` its end (the field being typed shows where the caret is).
    static std::string fittedText(const std::string& text, float width, bool tail);
};
