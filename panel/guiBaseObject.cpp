/*
 * Supplies the default behaviour the panel's controls override, together with their shared
 * geometry tests, value access and number formatting. A control's values live in value, and
 * update() turns them and the label into displayText, which drawing then reads; a changed value
 * therefore shows after the next update. Colours are per object, taken from the globals at
 * construction.
 */
#include "panel/guiBaseObject.h"

#include <cmath>
#include <cstdio>

#include "kit/ofColor.h"
#include "kit/ofGraphics.h"

guiBaseObject::guiBaseObject() {
    // The kit's defaults arrive with the first object constructed, the container; later
    // changes to the globals then recolour only what is built after them.
    static bool defaultsSet = false;
    // The defaults have to be in place before the copy below, or the first object would take unset
    // colours. Colours put into the globals before any object exists are overwritten here.
    if (!defaultsSet) {
        setDefaultGuiColors();
        defaultsSet = true;
    }
    copyGlobalColors();
}

void guiBaseObject::copyGlobalColors() {
    fgColor = gFgColor;
    outlineColor = gOutlineColor;
    bgColor = gBgColor;
    textColor = gTextColor;
}

// Moves both rectangles to the same corner and leaves their sizes alone; controls whose size
// depends on their content override this.
void guiBaseObject::setPosition(float x, float y) {
    boundingBox.x = x;
    boundingBox.y = y;
    hitArea.x = x;
    hitArea.y = y;
}

void guiBaseObject::update() { updateText(); }

bool guiBaseObject::checkHit(float, float, bool) { return false; }

void guiBaseObject::drag(float, float, bool) {}

void guiBaseObject::release() { selected = false; }

bool guiBaseObject::keyPressed(int, int) { return false; }

void guiBaseObject::render() const {}

void guiBaseObject::setValue(float v, int index) { value.setValue(v, index); }

// An index that holds neither a text nor a valid number reads as the number 0.
ParameterValue guiBaseObject::getParameterValue(int index) const {
    if (value.isText(index)) return ParameterValue::text(value.getText(index));
    return ParameterValue(value.isValidIndex(index) ? value.getValueF(index) : 0.0f);
}

// The index and the kind are checked before anything is written, so a refusal leaves the value as
// it was. Numbers go through the virtual setValue(), so a derived class's override applies here
// too.
bool guiBaseObject::setParameterValue(const ParameterValue& v, int index) {
    if (!value.isValidIndex(index)) return false;
    if (value.isText(index)) {
        if (v.kind() != ParameterValue::Kind::text) return false;
        value.setText(v.str(), index);
        return true;
    }
    if (!v.isNumber()) return false;
    setValue(v.number(), index);
    return true;
}

// A point on the shared edge of two touching rectangles lies in both, so the order of testing
// decides which one gets it.
bool guiBaseObject::isInsideRect(float x, float y, const ofRectangle& r) {
    return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

bool guiBaseObject::isInsideRectStrict(float x, float y, const ofRectangle& r) {
    return x > r.x && x < r.x + r.width && y > r.y && y < r.y + r.height;
}

float guiBaseObject::textWidth(const std::string& s) { return ofBitmapStringWidth(s); }

float guiBaseObject::textLineHeight() { return ofBitmapStringHeight("M"); }

// The outline is drawn after the fill so that it stays visible. The text colour is left set on
// return, ready for the caller's text. A box at y 100, 20 high, with a 12-pixel line returns 104.
float guiBaseObject::renderLabelAndBox(const ofRectangle& box) const {
    guiSetColor(textColor.getColor());
    guiDrawText(displayText, boundingBox.x, boundingBox.y);
    ofFill();
    guiSetColor(bgColor.getColor());
    ofRect(box.x, box.y, box.width, box.height);
    ofNoFill();
    guiSetColor(outlineColor.get(selected));
    ofRect(box.x, box.y, box.width, box.height);
    guiSetColor(textColor.getColor());
    return box.y + (box.height - textLineHeight()) * 0.5f;
}

// A smaller range gets more decimals so that small steps stay visible. The limits are exclusive: a
// span of 0.5 gives 3 decimals, 1 gives 2, and 10 or more gives 1. The sign of the span does not
// matter.
int guiBaseObject::decimalsForSpan(float span) {
    span = std::fabs(span);
    if (span < 0.001f) return 6;
    if (span < 0.01f) return 5;
    if (span < 0.1f) return 4;
    if (span < 1.0f) return 3;
    if (span < 10.0f) return 2;
    return 1;
}

// In a range from 0 to 5 the value 2.5 becomes "2.50". The buffer holds even the largest float, 39
// digits before the point, with sign and 6 decimals.
std::string guiBaseObject::formatValue(int index) const {
    if (!value.isValidIndex(index)) return std::string();
    char buf[64];
    if (intDisplay) {
        // Adding +0 turns a truncated -0.5 (that is -0) into 0, so no "-0" is shown.
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(value.getValueI(index) + 0.0f));
    } else {
        const int decimals = decimalsForSpan(value.getMax(index) - value.getMin(index));
        std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value.getValueF(index)));
    }
    return buf;
}

void guiBaseObject::updateText() {
    displayText = name;
    // Without values the text is the bare name, which is what labels and panels show.
    for (int i = 0; i < value.getNumValues(); i++) {
        displayText += " ";
        displayText += formatValue(i);
    }
}

void guiSetColor(const simpleColor& c) { ofSetFloatColor(ofFloatColor(c.r, c.g, c.b, c.a)); }

void guiDrawText(const std::string& s, float x, float top) {
    // The bitmap glyphs reach 11 pixels above the baseline.
    ofDrawBitmapString(s, x, top + 11.0f);
}
