/*
 * Turns pointer, key and typed input into one number and draws it as a partly filled track.
 * Pointer input works on the fraction of the range, so it can land between shown units; keys and
 * typed numbers go through setTypedValue, which works on the value itself. Both routes end in
 * guiValue, which clamps and recomputes the fraction that render reads. setup has to come first,
 * because it adds the value these methods use, and setPosition places the track that hit tests,
 * dragging and drawing share.
 */
#include "panel/guiTypeSlider.h"

#include <algorithm>
#include <cmath>

#include "kit/ofGraphics.h"
#include "kit/ofKeys.h"

void guiTypeSlider::setup(const std::string& label, const std::string& key, float v, float lo, float hi,
                          bool isInt) {
    name = label;
    xmlName = key;
    intDisplay = isInt;
    // addValue does not clamp, so a v outside lo to hi stays as given until the first set.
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

void guiTypeSlider::setFromPointer(float x) {
    // The pointer is on whole pixel columns, and a full track's bar fills columns left to
    // left + width - 1, so (x - left) / width would give the right end only on the outline
    // column after the bar. The bar's last column is the right end too; every other column
    // keeps its value.
    if (x >= hitArea.x + hitArea.width - 1.0f) {
        value.setValueAsPct(1.0f, 0);
        return;
    }
    // 45 pixels into the 180 pixel track gives 0.25. Left of the track the fraction is negative
    // and setValueAsPct takes it as 0.
    value.setValueAsPct((x - hitArea.x) / hitArea.width, 0);
}

bool guiTypeSlider::checkHit(float x, float y, bool isRelative) {
    if (!isInsideRect(x, y, hitArea)) return false;
    selected = true;
    if (!isRelative) setFromPointer(x);
    return true;
}

void guiTypeSlider::drag(float x, float, bool isRelative) {
    if (isRelative) {
        // Here x is a movement, not a position: 90 pixels add 90 * 0.02 / 180 = 0.01 of the range
        // to the present fraction.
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
    // getPct asserts a valid index, so a slider drawn before setup shows an empty bar instead.
    const float pct = value.getNumValues() > 0 ? value.getPct(0) : 0.0f;
    if (pct > 0.0f) {
        guiSetColor(fgColor.get(selected));
        ofRect(hitArea.x, hitArea.y, hitArea.width * pct, hitArea.height);
    }
    ofNoFill();
    guiSetColor(outlineColor.get(selected));
    ofRect(hitArea.x, hitArea.y, hitArea.width, hitArea.height);
}

float guiTypeSlider::displayUnit() const {
    if (intDisplay) return 1.0f;
    return static_cast<float>(std::pow(10.0, -decimalsForSpan(value.getMax(0) - value.getMin(0))));
}

double guiTypeSlider::shownValue() const {
    const double v = value.getValueF(0);
    if (intDisplay) return std::trunc(v);
    const double unit = displayUnit();
    // With two decimals the unit is 0.01, and 0.126 becomes 12.6 units, rounded to 13, so 0.13.
    return std::round(v / unit) * unit;
}

void guiTypeSlider::setTypedValue(double v) {
    if (value.getNumValues() == 0 || std::isnan(v)) return;
    const double lo = value.getMin(0), hi = value.getMax(0);
    // Clamping while still in double keeps a huge typed number, such as 1e300, from overflowing
    // the cast to float below.
    v = std::min(std::max(v, lo), hi);
    if (intDisplay) v = std::trunc(v);
    value.setValue(static_cast<float>(v), 0);
}

bool guiTypeSlider::keyPressed(int key, int modifiers) {
    if (value.getNumValues() == 0) return false;
    const double unit = displayUnit();
    const double lo = value.getMin(0), hi = value.getMax(0);
    const double units = (modifiers & OF_KEY_MOD_SHIFT) ? 10.0 : 1.0;
    // A tenth of the range, in whole shown units so that the value stays on what is shown.
    const double page = std::max(unit, std::round((hi - lo) / 10.0 / unit) * unit);
    double target;
    switch (key) {
        case OF_KEY_RIGHT:
        case OF_KEY_UP:
            // Steps start from the shown value, not the stored one: an int slider holding 3.7
            // shows 3, and Right gives 4.
            target = shownValue() + units * unit;
            break;
        case OF_KEY_LEFT:
        case OF_KEY_DOWN:
            target = shownValue() - units * unit;
            break;
        case OF_KEY_PAGE_UP:
            target = shownValue() + page;
            break;
        case OF_KEY_PAGE_DOWN:
            target = shownValue() - page;
            break;
        case OF_KEY_HOME:
            target = lo;
            break;
        case OF_KEY_END:
            target = hi;
            break;
        default:
            return false;
    }
    // The key counts as used even when the value already stands at its end and stays there.
    setTypedValue(target);
    return true;
}
