#include "panel/guiTypeSlider.h"

#include "kit/ofGraphics.h"

void guiTypeSlider::setup(const std::string& label, const std::string& key, float v, float lo, float hi,
                          bool isInt) {
    name = label;
    xmlName = key;
    intDisplay = isInt;
    value.addValue(v, lo, hi);
    hitArea.width = trackWidth;
    hitArea.height = trackHeight;
    updateText();
}

void guiTypeSlider::setPosition(float x, float y) {
    const float line = textLineHeight();
    boundingBox.x = x;
    boundingBox.y = y;
    boundingBox.width = trackWidth;
    boundingBox.height = line + trackHeight;
    hitArea.set(x, y + line, trackWidth, trackHeight);
}

void guiTypeSlider::setFromPointer(float x) { value.setValueAsPct((x - hitArea.x) / hitArea.width, 0); }

bool guiTypeSlider::checkHit(float x, float y, bool isRelative) {
    if (!isInsideRect(x, y, hitArea)) return false;
    selected = true;
    if (!isRelative) setFromPointer(x);
    return true;
}

void guiTypeSlider::drag(float x, float, bool isRelative) {
    if (isRelative) {
        value.setValueAsPct(value.getPct(0) + x * fineDragFactor / hitArea.width, 0);
    } else {
        setFromPointer(x);
    }
}

void guiTypeSlider::render() const {
    guiSetColor(textColor.getColor());
    guiDrawText(displayText, boundingBox.x, boundingBox.y);

    ofFill();
    guiSetColor(bgColor.getColor());
    ofRect(hitArea.x, hitArea.y, hitArea.width, hitArea.height);
    const float pct = value.getNumValues() > 0 ? value.getPct(0) : 0.0f;
    if (pct > 0.0f) {
        guiSetColor(fgColor.get(selected));
        ofRect(hitArea.x, hitArea.y, hitArea.width * pct, hitArea.height);
    }
    ofNoFill();
    guiSetColor(outlineColor.get(selected));
    ofRect(hitArea.x, hitArea.y, hitArea.width, hitArea.height);
}
