#pragma once
// A list: its label above a box 180 pixels wide that shows the chosen item. A press on the
// box opens a column of the items, starting at the box's own place and drawn over whatever
// lies below; while open, the whole column takes presses, and a press on an item chooses it
// and closes the list. The value is the 0-based item index, stored as a float; keys step
// through the items.

#include <string>
#include <vector>

#include "panel/guiBaseObject.h"

class guiTypeTextDropDown : public guiBaseObject {
public:
    static constexpr float boxWidth = 180.0f;  // pixels

    void setup(const std::string& label, const std::string& key, int defaultIndex,
               const std::vector<std::string>& items);

    void setPosition(float x, float y) override;
    void update() override;
    bool checkHit(float x, float y, bool isRelative) override;
    void release() override;
    // Left/Up the previous item, Right/Down the next, Home/End the first and the last.
    bool keyPressed(int key, int modifiers) override;
    void render() const override;
    void renderOverlay() const override;

    // Each item, and the closed box, is this high: the larger of 15 and the text height.
    static float itemHeight();
    bool isOpen() const { return open; }
    // Closes the column, as a press elsewhere would.
    void closeList() {
        open = false;
        layoutHitArea();
    }
    const std::vector<std::string>& getItems() const { return items; }
    // The text of the item at the truncated value; empty when that is no item.
    std::string getSelectedText() const;
    // The closed box.
    ofRectangle getBox() const;
    // New items, the chosen one kept when there is still such a place, else the first.
    void setItems(const std::vector<std::string>& itemList);
    // A list too long to open downwards from its box: its open column rises until its bottom
    // lies at `bottom` (area coordinates), never above the area's top; a list taller than that
    // opens in side-by-side columns sharing the box's width, filled top to bottom. Without a
    // limit the column starts at the box, its first item where the box is.
    void setColumnBottomLimit(float bottom);
    // The top of the open column, area coordinates.
    float getColumnTop() const;
    // How many columns the open list takes, and how many items each holds (the last may hold
    // fewer).
    int columnCount() const;
    int itemsPerColumn() const;

private:
    void layoutHitArea();
    int chosenIndex() const;

    std::vector<std::string> items;
    bool open = false;
    float columnBottomLimit = -1.0f;  // none while negative
    // Set by a press on this list, so that the release that follows leaves it open.
    bool pressedSinceRelease = false;
};
