#pragma once
// One tabbed page of the container: a title, a lock button at its top right, and columns of
// controls stacked in the order they were added. It does not own its controls (the
// container does); it lays them out, routes presses, drags and releases to them, and draws
// them, open lists last so that they lie over the rest. It keeps the keyboard focus among
// its sliders and lists (the one last pressed, or reached by Tab) and hands it the keys.

#include <string>
#include <vector>

#include "panel/guiBaseObject.h"

class guiTypePanel : public guiBaseObject {
public:
    static constexpr float columnSpacing = 10.0f;  // pixels
    static constexpr float controlSpacing = 8.0f;  // vertical gap between controls
    static constexpr float contentInset = 10.0f;   // from the panel's left edge
    static constexpr float lockSize = 10.0f;

    // Position and size in the container's area coordinates.
    void setup(const std::string& title, float x, float y, float width, float height);
    void setPosition(float x, float y) override;

    // A column of at least `minWidth` pixels; it grows to its widest control.
    void addColumn(float minWidth);
    // Makes column `index` the one that receives the next controls; false if there is none.
    bool selectColumn(int index);
    void addElement(guiBaseObject* element);

    void update() override;
    // The lock button first (strict edges, toggles the lock), then, unless locked, the
    // controls in the order added; the first one hit stays selected until the release.
    bool checkHit(float x, float y, bool isRelative) override;
    void drag(float x, float y, bool isRelative) override;
    void release() override;
    // Nothing while locked; Tab and Shift+Tab move the focus through the sliders and lists in
    // their order, any other key goes to the focused control.
    bool keyPressed(int key, int modifiers) override;
    void render() const override;

    bool isLocked() const { return locked; }
    void setLocked(bool l) { locked = l; }
    const std::vector<guiBaseObject*>& getElements() const { return elements; }
    guiBaseObject* getSelectedElement() const { return selectedElement; }
    // The control that takes keys: a slider or a list of this panel, or nullptr.
    guiBaseObject* getFocusedElement() const { return focusedElement; }
    // Sliders and lists take the focus; labels do not.
    static bool takesFocus(const guiBaseObject* element);
    const ofRectangle& getLockButton() const { return lockButton; }
    int getNumColumns() const { return static_cast<int>(columnMinWidth.size()); }
    // Top of the first control, in area coordinates.
    float getContentTop() const;

private:
    void layout();
    void moveFocus(int direction);

    std::vector<guiBaseObject*> elements;
    std::vector<int> elementColumn;
    std::vector<float> columnMinWidth;
    int currentColumn = 0;
    guiBaseObject* selectedElement = nullptr;
    guiBaseObject* focusedElement = nullptr;
    ofRectangle lockButton;
    bool locked = false;
};
