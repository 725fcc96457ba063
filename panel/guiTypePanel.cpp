/*
 * Stacks controls in columns and passes input on to them. Each control is paired with a column
 * number, and layout() derives all positions from those pairs, so it runs again after every change
 * and on each update(). A press picks the selected control, which receives drags until release();
 * the focused control is separate, outlives the release and receives keys. The lock stops presses,
 * drags and keys, but not updating or drawing.
 */
#include "panel/guiTypePanel.h"

#include <algorithm>

#include "kit/ofGraphics.h"
#include "kit/ofKeys.h"

void guiTypePanel::setup(const std::string& title, float x, float y, float width, float height) {
    name = title;
    boundingBox.set(x, y, width, height);
    hitArea = boundingBox;
    layout();
    updateText();
}

void guiTypePanel::setPosition(float x, float y) {
    boundingBox.x = x;
    boundingBox.y = y;
    hitArea = boundingBox;
    layout();
}

// The new column does not become the current one; selectColumn() has to be called before controls
// go into it.
void guiTypePanel::addColumn(float minWidth) {
    columnMinWidth.push_back(minWidth);
    layout();
}

bool guiTypePanel::selectColumn(int index) {
    if (index < 0 || index >= getNumColumns()) return false;
    currentColumn = index;
    return true;
}

void guiTypePanel::addElement(guiBaseObject* element) {
    if (element == nullptr) return;
    // A panel without columns gets one here, since a control without a column would never be
    // placed.
    if (columnMinWidth.empty()) addColumn(30.0f);
    elements.push_back(element);
    // Kept in step with elements: the same index in both vectors describes one control.
    elementColumn.push_back(currentColumn);
    layout();
}

float guiTypePanel::getContentTop() const { return boundingBox.y + textLineHeight() + 12.0f; }

void guiTypePanel::layout() {
    lockButton.set(boundingBox.x + boundingBox.width - lockSize - 6.0f, boundingBox.y + 4.0f, lockSize,
                   lockSize);
    float columnX = boundingBox.x + contentInset;
    for (int c = 0; c < getNumColumns(); c++) {
        float y = getContentTop();
        float width = columnMinWidth[static_cast<std::size_t>(c)];
        for (std::size_t i = 0; i < elements.size(); i++) {
            if (elementColumn[i] != c) continue;
            // Position first, then read the rectangle, because setPosition() may also set the
            // size. Controls 20 high follow each other at steps of 28 pixels; a column 200 wide
            // puts the next one 210 further right.
            elements[i]->setPosition(columnX, y);
            const ofRectangle& r = elements[i]->getBoundingBox();
            y += r.height + controlSpacing;
            width = std::max(width, r.width);
        }
        columnX += width + columnSpacing;
    }
}

// The controls update before the layout, as their sizes may follow their values and the layout
// stacks by those sizes.
void guiTypePanel::update() {
    updateText();
    for (guiBaseObject* e : elements) e->update();
    layout();
}

bool guiTypePanel::checkHit(float x, float y, bool isRelative) {
    // Tested ahead of the lock itself, otherwise a locked panel could not be unlocked.
    if (isInsideRectStrict(x, y, lockButton)) locked = !locked;
    if (locked) return false;
    for (guiBaseObject* e : elements) {
        if (e->checkHit(x, y, isRelative)) {
            selectedElement = e;
            // Pressing a control without values, such as a button, leaves the focus where it was.
            if (takesFocus(e)) focusedElement = e;
            return true;
        }
    }
    return false;
}

void guiTypePanel::drag(float x, float y, bool isRelative) {
    if (locked || selectedElement == nullptr) return;
    selectedElement->drag(x, y, isRelative);
}

void guiTypePanel::release() {
    // Every control is released, not just the selected one, and also while locked, so none stays
    // marked as pressed.
    for (guiBaseObject* e : elements) e->release();
    selectedElement = nullptr;
    selected = false;
}

bool guiTypePanel::takesFocus(const guiBaseObject* element) {
    return element != nullptr && element->getNumValues() > 0;
}

void guiTypePanel::moveFocus(int direction) {
    std::vector<guiBaseObject*> ring;
    for (guiBaseObject* e : elements) {
        if (takesFocus(e)) ring.push_back(e);
    }
    if (ring.empty()) return;
    const int n = static_cast<int>(ring.size());
    // Without a focused control the search ends at ring.end(), and the focus enters at the first
    // control going forward or at the last going back.
    const auto at = std::find(ring.begin(), ring.end(), focusedElement);
    int i;
    if (at == ring.end()) {
        i = direction > 0 ? 0 : n - 1;
    } else {
        // Adding n keeps the remainder from going negative: with 3 controls, stepping back from 0
        // gives (0 - 1 + 3) % 3 = 2.
        i = (static_cast<int>(at - ring.begin()) + direction + n) % n;
    }
    focusedElement = ring[static_cast<std::size_t>(i)];
}

bool guiTypePanel::keyPressed(int key, int modifiers) {
    if (locked) return false;
    // Tab is reported as handled even when no control can take the focus.
    if (key == OF_KEY_TAB) {
        moveFocus((modifiers & OF_KEY_MOD_SHIFT) ? -1 : 1);
        return true;
    }
    return focusedElement != nullptr && focusedElement->keyPressed(key, modifiers);
}

void guiTypePanel::render() const {
    ofNoFill();
    guiSetColor(outlineColor.getColor());
    ofRect(boundingBox.x, boundingBox.y, boundingBox.width, boundingBox.height);

    guiSetColor(textColor.getColor());
    guiDrawText(displayText, boundingBox.x + contentInset, boundingBox.y + 3.0f);

    // The padlock: a body in the lower part of the button and a shackle above it.
    const ofRectangle& l = lockButton;
    const simpleColor red(220, 40, 40, 255);
    const simpleColor& c = locked ? red : outlineColor.getColor();
    guiSetColor(c);
    ofFill();
    ofRect(l.x, l.y + l.height * 0.45f, l.width, l.height * 0.55f);
    ofNoFill();
    const float sx0 = l.x + 2.0f, sx1 = l.x + l.width - 2.0f;
    const float top = l.y, mid = l.y + l.height * 0.45f;
    ofLine(sx0, mid, sx0, top);
    ofLine(sx0, top, sx1, top);
    // Unlocked, the shackle's right leg is lifted free of the body.
    ofLine(sx1, top, sx1, locked ? mid : top + l.height * 0.2f);

    for (const guiBaseObject* e : elements) e->render();

    // The focus: a small arrow in the margin left of the control's label.
    if (focusedElement != nullptr) {
        // The arrow spans 8 to 3 pixels left of the control, which fits within the 10-pixel inset
        // and the 10-pixel gap between columns.
        const ofRectangle& f = focusedElement->getBoundingBox();
        ofFill();
        guiSetColor(fgColor.getSelectedColor());
        ofTriangle(f.x - 8.0f, f.y + 1.0f, f.x - 3.0f, f.y + 5.5f, f.x - 8.0f, f.y + 10.0f);
    }

    for (const guiBaseObject* e : elements) e->renderOverlay();
}
