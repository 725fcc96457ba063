/*
 * Shows a text as a control without a value, its height following the text.
 */
#include "panel/guiTypeLabel.h"

#include <algorithm>

#include "kit/ofGraphics.h"

void guiTypeLabel::setup(const std::string& text) {
    name = text;
    updateText();
}

// The height is not recomputed here but at the next setPosition(), which the panel's layout()
// calls.
void guiTypeLabel::setText(const std::string& text) {
    name = text;
    updateText();
}

void guiTypeLabel::setPosition(float x, float y) {
    // An empty text still takes one line's height, which makes the blank row.
    const float h = name.empty() ? textLineHeight() : std::max(textLineHeight(), ofBitmapStringHeight(name));
    boundingBox.set(x, y, labelWidth, h);
    // No hit area: a label never takes a press.
    hitArea.set(x, y, 0.0f, 0.0f);
}

void guiTypeLabel::render() const {
    if (name.empty()) return;
    guiSetColor(textColor.getColor());
    guiDrawText(displayText, boundingBox.x, boundingBox.y);
}
