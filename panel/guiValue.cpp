/*
 * Stores a control's values in parallel vectors, one entry per value in each, with number and text
 * values sharing the same indices. addValue and addText append; setValue, setValueAsPct and
 * setRange change a number and end in updateDerived, so the truncation, the boolean form and the
 * fraction follow the value. A text is marked by a maximum length above 0, and its empty range
 * makes the number setters leave it alone. The changed flag is raised by the setters when the
 * stored value differs and stays up until clearChangedFlag.
 */
#include "panel/guiValue.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "panel/settings/Utf8Text.h"

void guiValue::addValue(float v, float lo, float hi) {
    value.push_back(v);
    valueI.push_back(0.0f);
    valueB.push_back(0.0f);
    min.push_back(lo);
    max.push_back(hi);
    pct.push_back(0.0f);
    changed.push_back(false);
    text.emplace_back();
    maxCharacters.push_back(0);
    // Comes after the last push_back, because it writes by index into the derived vectors, which
    // must have reached their new length.
    updateDerived(getNumValues() - 1);
}

void guiValue::addText(const std::string& t, std::size_t maxChars) {
    addValue(0.0f, 0.0f, 0.0f);
    // Must be set before setText, which ignores an index whose maximum is still 0.
    maxCharacters.back() = maxChars;
    setText(t, getNumValues() - 1);
    // setText has raised the flag for a non-empty text; an initial value is no change.
    changed.back() = false;
}

void guiValue::setRange(float lo, float hi, int index) {
    if (!isValidIndex(index)) return;
    const std::size_t i = static_cast<std::size_t>(index);
    min[i] = lo;
    max[i] = hi;
    // Clamped here rather than through setValue, which would refuse an empty new range. The
    // changed flag is left as it was.
    value[i] = std::min(std::max(value[i], lo), hi);
    updateDerived(index);
}

void guiValue::setText(const std::string& t, int index) {
    if (!isText(index)) return;
    const std::size_t i = static_cast<std::size_t>(index);
    // Made valid first, so that the cut counts whole characters.
    std::string next = Utf8Text::firstCharacters(Utf8Text::valid(t), maxCharacters[i]);
    if (next != text[i]) changed[i] = true;
    text[i] = std::move(next);
}

bool guiValue::isText(int index) const {
    return isValidIndex(index) && maxCharacters[static_cast<std::size_t>(index)] > 0;
}

const std::string& guiValue::getText(int index) const {
    // Static, so that the returned reference outlives the call.
    static const std::string none;
    return isText(index) ? text[static_cast<std::size_t>(index)] : none;
}

std::size_t guiValue::getMaxCharacters(int index) const {
    return isValidIndex(index) ? maxCharacters[static_cast<std::size_t>(index)] : 0;
}

void guiValue::setValue(float v, int index) {
    if (!isValidIndex(index)) return;
    const std::size_t i = static_cast<std::size_t>(index);
    if (max[i] == min[i]) return;
    // NaN would survive both comparisons below and poison the derived forms.
    if (std::isnan(v)) return;
    if (v < min[i]) v = min[i];
    if (v > max[i]) v = max[i];
    // Compared after clamping: asking for 12 in a range of 0 to 10 when the value is already 10
    // raises no flag.
    if (v != value[i]) changed[i] = true;
    value[i] = v;
    updateDerived(index);
}

void guiValue::setValueAsPct(float p, int index) {
    if (!isValidIndex(index)) return;
    const std::size_t i = static_cast<std::size_t>(index);
    if (std::isnan(p)) return;
    if (p < 0.0f) p = 0.0f;
    if (p > 1.0f) p = 1.0f;
    // Goes through setValue so that the flag and the derived forms are kept. In a range of -10 to
    // 10, 0.75 gives -10 + 20 * 0.75 = 5.
    setValue(min[i] + (max[i] - min[i]) * p, index);
}

void guiValue::updateDerived(int index) {
    const std::size_t i = static_cast<std::size_t>(index);
    // Toward zero on both sides: 2.7 gives 2 and -2.7 gives -2.
    valueI[i] = std::trunc(value[i]);
    valueB[i] = value[i] != 0.0f ? 1.0f : 0.0f;
    // An empty range has no fraction; 0 keeps the bar empty rather than undefined.
    pct[i] = max[i] != min[i] ? (value[i] - min[i]) / (max[i] - min[i]) : 0.0f;
}

float guiValue::getValueF(int index) const {
    // The caller must pass a valid index, here and in the getters below; operator[] does no check
    // of its own.
    assert(isValidIndex(index) && "guiValue: value index out of range");
    return value[static_cast<std::size_t>(index)];
}
float guiValue::getValueI(int index) const {
    assert(isValidIndex(index) && "guiValue: value index out of range");
    return valueI[static_cast<std::size_t>(index)];
}
float guiValue::getValueB(int index) const {
    assert(isValidIndex(index) && "guiValue: value index out of range");
    return valueB[static_cast<std::size_t>(index)];
}
float guiValue::getPct(int index) const {
    assert(isValidIndex(index) && "guiValue: value index out of range");
    return pct[static_cast<std::size_t>(index)];
}
float guiValue::getMin(int index) const {
    assert(isValidIndex(index) && "guiValue: value index out of range");
    return min[static_cast<std::size_t>(index)];
}
float guiValue::getMax(int index) const {
    assert(isValidIndex(index) && "guiValue: value index out of range");
    return max[static_cast<std::size_t>(index)];
}
bool guiValue::hasChanged(int index) const {
    assert(isValidIndex(index) && "guiValue: value index out of range");
    return changed[static_cast<std::size_t>(index)];
}
void guiValue::clearChangedFlag(int index) {
    if (isValidIndex(index)) changed[static_cast<std::size_t>(index)] = false;
}
