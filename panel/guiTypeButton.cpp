/*
 * Draws a text box that lights up while pressed. checkHit() sets the inherited selected flag,
 * render() and isPressed() read it, and the base class's release() clears it.
 */
#include "panel/guiTypeButton.h"

#include "kit/ofGraphics.h"
#include "panel/guiTypeTextDropDown.h"
#include "panel/guiTypeTextField.h"

void guiTypeButton::setup(const std::string& text) {
    name = text;
    updateText();
}

// The size is fixed whatever the text, and the whole box takes presses.
void guiTypeButton::setPosition(float x, float y) {
    boundingBox.set(x, y, guiTypeTextField::boxWidth, guiTypeTextDropDown::itemHeight());
    hitArea = boundingBox;
}

bool guiTypeButton::checkHit(float x, float y, bool isRelative) {
    // The left button alone, as a text field's box takes it.
    if (isRelative || !isInsideRect(x, y, hitArea)) return false;
    selected = true;
    return true;
}

void guiTypeButton::render() const {
    ofFill();
    // At rest the box has the background colour; pressed, it takes the selected foreground colour,
    // so the two states differ in fill as well as outline.
    guiSetColor(selected ? fgColor.getSelectedColor() : bgColor.getColor());
    ofRect(boundingBox.x, boundingBox.y, boundingBox.width, boundingBox.height);
    ofNoFill();
    guiSetColor(outlineColor.get(selected));
    ofRect(boundingBox.x, boundingBox.y, boundingBox.width, boundingBox.height);
    guiSetColor(textColor.getColor());
    guiDrawText(name, boundingBox.x + guiTypeTextField::textInset,
                boundingBox.y + (boundingBox.height - textLineHeight()) * 0.5f);
}
