/*
 * Keeps a list of strings with a chosen index and lays out, hit-tests and draws the column that
 * drops from its box. The column's shape comes from columnCount, itemsPerColumn and getColumnTop,
 * which checkHit, layoutHitArea and renderOverlay share, so what is drawn and what is pressed
 * agree. hitArea is the closed box or the whole open column, so whatever changes the open state,
 * the items, the position or the limit must call layoutHitArea afterwards. A press opens the
 * column or chooses from it, and release decides whether it stays open.
 */
#include "panel/guiTypeTextDropDown.h"

#include <algorithm>

#include "kit/ofGraphics.h"
#include "kit/ofKeys.h"

void guiTypeTextDropDown::setup(const std::string& label, const std::string& key, int defaultIndex,
                                const std::vector<std::string>& itemList) {
    name = label;
    xmlName = key;
    intDisplay = true;
    items = itemList;
    // The range runs over the indices, so three items give 0 to 2. A defaultIndex outside it is
    // not clamped here.
    value.addValue(static_cast<float>(defaultIndex), 0.0f, static_cast<float>(items.size()) - 1.0f);
    update();
}

float guiTypeTextDropDown::itemHeight() { return std::max(15.0f, textLineHeight()); }

ofRectangle guiTypeTextDropDown::getBox() const {
    return ofRectangle(boundingBox.x, boundingBox.y + textLineHeight(), boxWidth, itemHeight());
}

void guiTypeTextDropDown::setColumnBottomLimit(float bottom) {
    columnBottomLimit = bottom;
    layoutHitArea();
}

void guiTypeTextDropDown::setItems(const std::vector<std::string>& itemList) {
    // Read before setRange, which would clamp it: with item 4 chosen and three new items the
    // choice must fall back to 0, not to the clamped 2.
    const int chosen = chosenIndex();
    items = itemList;
    value.setRange(0.0f, std::max(0.0f, static_cast<float>(items.size()) - 1.0f), 0);
    // With one item left the range is empty and setValue does nothing, but setRange has already
    // clamped the value to 0.
    value.setValue(chosen >= 0 && chosen < static_cast<int>(items.size()) ? static_cast<float>(chosen) : 0.0f, 0);
    layoutHitArea();
}

int guiTypeTextDropDown::columnCount() const {
    const float h = itemHeight();
    const int n = static_cast<int>(items.size());
    // The area's top is at 0, so the limit is also the greatest height a column can have.
    if (columnBottomLimit < 0.0f || h * static_cast<float>(n) <= columnBottomLimit) return 1;
    const int rows = std::max(1, static_cast<int>(columnBottomLimit / h));
    // Rounds up. With items 15 high, 25 of them and a limit of 150, there are 10 rows and (25 + 9)
    // / 10 = 3 columns.
    return (n + rows - 1) / rows;
}

int guiTypeTextDropDown::itemsPerColumn() const {
    const int columns = columnCount();
    // Spreads the items evenly rather than filling the rows that fit: 25 items in 3 columns give
    // 27 / 3 = 9 each, the last holding 7.
    return (static_cast<int>(items.size()) + columns - 1) / columns;
}

float guiTypeTextDropDown::getColumnTop() const {
    const float top = getBox().y;
    const float height = itemHeight() * static_cast<float>(itemsPerColumn());
    if (columnBottomLimit < 0.0f || top + height <= columnBottomLimit) return top;
    // A column 135 high under a limit of 150 starts at 15 when it would not fit below its box. The
    // max keeps the first item visible if even that rises above the area.
    return std::max(0.0f, columnBottomLimit - height);
}

void guiTypeTextDropDown::setPosition(float x, float y) {
    boundingBox.set(x, y, boxWidth, textLineHeight() + itemHeight());
    layoutHitArea();
}

void guiTypeTextDropDown::layoutHitArea() {
    hitArea = getBox();
    if (open) {
        hitArea.y = getColumnTop();
        hitArea.height = itemHeight() * static_cast<float>(itemsPerColumn());
    }
}

void guiTypeTextDropDown::update() {
    // A list's own text is its label alone; the box shows the chosen item.
    displayText = name;
    layoutHitArea();
}

int guiTypeTextDropDown::chosenIndex() const {
    // Without a value, before setup, there is no choice; keyPressed and getSelectedText both test
    // for this.
    if (value.getNumValues() == 0) return -1;
    return static_cast<int>(value.getValueI(0));
}

std::string guiTypeTextDropDown::getSelectedText() const {
    const int i = chosenIndex();
    if (i < 0 || i >= static_cast<int>(items.size())) return std::string();
    return items[static_cast<std::size_t>(i)];
}

bool guiTypeTextDropDown::checkHit(float x, float y, bool) {
    if (!isInsideRect(x, y, hitArea)) return false;
    selected = true;
    // Tells release that this press was on the list itself, so the column it has just opened
    // survives the button going up.
    pressedSinceRelease = true;
    if (open) {
        // The bottom edge of a column counts as inside; it belongs to its last item. Below the
        // last item of a shorter last column is that item.
        const int perColumn = itemsPerColumn();
        const float columnWidth = hitArea.width / static_cast<float>(columnCount());
        const int column = std::min(std::max(static_cast<int>((x - hitArea.x) / columnWidth), 0), columnCount() - 1);
        const int row = std::min(std::max(static_cast<int>((y - hitArea.y) / itemHeight()), 0), perColumn - 1);
        int i = column * perColumn + row;
        // The last column may be short. With 25 items, 9 to a column, a press on column 2, row 8
        // gives 26, which becomes 24, the last item.
        i = std::min(std::max(i, 0), static_cast<int>(items.size()) - 1);
        value.setValue(static_cast<float>(i), 0);
        open = false;
    } else {
        open = true;
    }
    // The open state has just flipped, so the next press must meet the new area: the column after
    // opening, the box after closing.
    layoutHitArea();
    return true;
}

void guiTypeTextDropDown::release() {
    selected = false;
    // No press on this list since the last release means the button went down elsewhere, which
    // closes the column.
    if (!pressedSinceRelease) open = false;
    pressedSinceRelease = false;
    layoutHitArea();
}

bool guiTypeTextDropDown::keyPressed(int key, int) {
    const int current = chosenIndex();
    // Only a missing value refuses the key here; at either end of the list a key still counts as
    // used.
    if (current < 0) return false;
    int target;
    switch (key) {
        case OF_KEY_LEFT:
        case OF_KEY_UP:
            target = current - 1;
            break;
        case OF_KEY_RIGHT:
        case OF_KEY_DOWN:
            target = current + 1;
            break;
        case OF_KEY_HOME:
            target = 0;
            break;
        case OF_KEY_END:
            target = static_cast<int>(items.size()) - 1;
            break;
        default:
            return false;
    }
    // setValue clamps, so the ends stay where they are.
    value.setValue(static_cast<float>(target), 0);
    return true;
}

void guiTypeTextDropDown::render() const {
    const ofRectangle box = getBox();
    const float textTop = renderLabelAndBox(box);
    guiDrawText(getSelectedText(), box.x + 4.0f, textTop);

    // A small downward triangle at the right marks the box as a list.
    ofFill();
    guiSetColor(fgColor.getColor());
    const float cx = box.x + box.width - 10.0f;
    const float cy = box.y + box.height * 0.5f;
    ofTriangle(cx - 4.0f, cy - 2.0f, cx + 4.0f, cy - 2.0f, cx, cy + 3.0f);
}

void guiTypeTextDropDown::renderOverlay() const {
    // Kept apart from render so that the open column can be drawn after the other controls and
    // cover them.
    if (!open) return;
    ofRectangle box = getBox();
    box.y = getColumnTop();
    const float h = itemHeight();
    const int chosen = chosenIndex();
    const int perColumn = itemsPerColumn();
    const float width = box.width / static_cast<float>(columnCount());
    for (std::size_t i = 0; i < items.size(); i++) {
        // The quotient is the column and the remainder the row, the inverse of the sum in
        // checkHit; change both together.
        const float x = box.x + width * static_cast<float>(static_cast<int>(i) / perColumn);
        const float y = box.y + h * static_cast<float>(static_cast<int>(i) % perColumn);
        const bool isChosen = static_cast<int>(i) == chosen;
        ofFill();
        // The column must hide the controls under it, so it is drawn opaque.
        simpleColor fill = isChosen ? fgColor.getSelectedColor() : bgColor.getColor();
        fill.a = 1.0f;
        guiSetColor(fill);
        ofRect(x, y, width, h);
        guiSetColor(textColor.getColor());
        guiDrawText(items[i], x + 4.0f, y + (h - textLineHeight()) * 0.5f);
    }
    ofNoFill();
    guiSetColor(outlineColor.getSelectedColor());
    // The frame spans full columns, so it also encloses the empty places under a short last
    // column, which take presses too.
    ofRect(box.x, box.y, box.width, h * static_cast<float>(perColumn));
}
