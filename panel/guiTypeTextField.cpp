/*
 * Holds one text value and shows its label and as much of the text as fits the box. Pressing it
 * only marks it selected; the typing happens in the panel, which reads the text through getText
 * and puts the result back with setText. fittedText is shared with the panel, so the text looks
 * the same while it is typed.
 */
#include "panel/guiTypeTextField.h"

#include <algorithm>

#include "kit/ofGraphics.h"
#include "panel/settings/Utf8Text.h"
#include "panel/guiTypeTextDropDown.h"

void guiTypeTextField::setup(const std::string& label, const std::string& key, const std::string& defaultText,
                             std::size_t maxCharacters) {
    name = label;
    xmlName = key;
    // guiValue marks a number by a maximum of 0 characters, so a 0 passed on here would make a
    // value that holds no text.
    value.addText(defaultText, std::max<std::size_t>(1, maxCharacters));
    update();
}

ofRectangle guiTypeTextField::getBox() const {
    return ofRectangle(boundingBox.x, boundingBox.y + textLineHeight(), boxWidth,
                       guiTypeTextDropDown::itemHeight());
}

void guiTypeTextField::setPosition(float x, float y) {
    boundingBox.set(x, y, boxWidth, textLineHeight() + guiTypeTextDropDown::itemHeight());
    hitArea = getBox();
}

void guiTypeTextField::update() {
    // Its own text is the label; the box shows the value.
    displayText = name;
    hitArea = getBox();
}

bool guiTypeTextField::checkHit(float x, float y, bool) {
    if (!isInsideRect(x, y, hitArea)) return false;
    selected = true;
    return true;
}

std::string guiTypeTextField::fittedText(const std::string& text, float width, bool tail) {
    // One byte per character from here on, so the substr calls below cannot split a character.
    const std::string drawn = Utf8Text::bitmapForm(text);
    std::size_t count = drawn.size();
    // The bitmap font is fixed-width, but the width is asked of the font all the same.
    while (count > 0 && textWidth(tail ? drawn.substr(drawn.size() - count) : drawn.substr(0, count)) > width)
        --count;
    // For "abcdef" with room for four, the start is "abcd" and the tail "cdef".
    return tail ? drawn.substr(drawn.size() - count) : drawn.substr(0, count);
}

void guiTypeTextField::render() const {
    const ofRectangle box = getBox();
    const float textTop = renderLabelAndBox(box);
    guiDrawText(fittedText(getText(), box.width - 2.0f * textInset, false), box.x + textInset, textTop);
}
