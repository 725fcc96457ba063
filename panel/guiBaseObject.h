#pragma once
// What every part of the panel shares: a label and a key, its values, its rectangles in the
// container's area coordinates (origin at the top-left corner of the area below the top
// bar, y down) and its four colours, copied from the globals when it is constructed.
// Layout, hit tests and values are plain arithmetic; only render() draws.

#include <string>

#include "kit/ofRectangle.h"
#include "panel/ParameterValue.h"
#include "panel/guiColor.h"
#include "panel/guiValue.h"

class guiBaseObject {
public:
    guiBaseObject();
    virtual ~guiBaseObject() = default;
    guiBaseObject(const guiBaseObject&) = delete;
    guiBaseObject& operator=(const guiBaseObject&) = delete;

    // The four globals into this object's own colours.
    void copyGlobalColors();

    // Places the top-left corner and sizes the parts below it.
    virtual void setPosition(float x, float y);
    // Once per frame: the shown text and the sizes that follow the values.
    virtual void update();
    // A press at (x, y); isRelative is true when the button is not the left one. Returns
    // whether this object took the press.
    virtual bool checkHit(float x, float y, bool isRelative);
    // A drag while this object is selected: the pointer position, or with isRelative the
    // movement since the previous event.
    virtual void drag(float x, float y, bool isRelative);
    // The button went up, wherever it was pressed.
    virtual void release();
    // A key while this object has the keyboard focus; `modifiers` holds OF_KEY_MOD_* bits.
    // Returns whether the key was this object's.
    virtual bool keyPressed(int key, int modifiers);
    // Draws in area coordinates; reads the state, changes nothing.
    virtual void render() const;
    // Drawn after every sibling, so it lies over them (an open list).
    virtual void renderOverlay() const {}

    // Sets a value (clamped) by index; out-of-range indices and empty ranges are ignored.
    virtual void setValue(float v, int index = 0);
    float getValueF(int index = 0) const { return value.getValueF(index); }
    float getValueI(int index = 0) const { return value.getValueI(index); }
    int getNumValues() const { return value.getNumValues(); }
    // A value as a number, choice or text: a text index gives its text, any other its number
    // (a list stored by name, guiTypeChoice, gives the chosen item's key).
    virtual ParameterValue getParameterValue(int index = 0) const;
    // Sets a value from getParameterValue's form: a number as setValue does, a text at a text
    // index. Returns false, changing nothing, for a value of a kind this index does not hold.
    virtual bool setParameterValue(const ParameterValue& v, int index = 0);

    const std::string& getName() const { return name; }
    const std::string& getXmlName() const { return xmlName; }
    // The label, then for each value a blank and the value, as the last update made it.
    const std::string& getDisplayText() const { return displayText; }
    const ofRectangle& getBoundingBox() const { return boundingBox; }
    const ofRectangle& getHitArea() const { return hitArea; }
    bool isSelected() const { return selected; }
    bool hasIntDisplay() const { return intDisplay; }

    // Inclusive on all four edges.
    static bool isInsideRect(float x, float y, const ofRectangle& r);
    // Strict on all four edges.
    static bool isInsideRectStrict(float x, float y, const ofRectangle& r);
    // Bitmap font metrics, pixels.
    static float textWidth(const std::string& s);
    static float textLineHeight();
    // Value index as the control shows it: integer display truncated with no decimals,
    // float display in fixed notation with decimals from the span of the range.
    std::string formatValue(int index) const;
    static int decimalsForSpan(float span);
    // The label above and the filled, outlined box a list or a text field shows its text in;
    // returns the top edge of the text line centred in the box.
    float renderLabelAndBox(const ofRectangle& box) const;

    guiValue value;
    guiColor fgColor;
    guiColor outlineColor;
    guiColor bgColor;
    guiColor textColor;

protected:
    // Builds displayText from the label and the values.
    void updateText();

    std::string name;     // the label shown
    std::string xmlName;  // the key; empty for labels, panels and the container
    std::string displayText;
    ofRectangle boundingBox;  // the whole control, text included
    ofRectangle hitArea;      // the part that takes presses
    bool selected = false;    // pressed, from the press until the release
    bool intDisplay = false;
};

// Colour and text helpers shared by the drawing code of the panel's parts.
void guiSetColor(const simpleColor& c);
void guiDrawText(const std::string& s, float x, float top);  // `top` is the line's top edge
