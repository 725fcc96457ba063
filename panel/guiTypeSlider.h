#pragma once
// A slider: its text line (label and value) above a track of 180 by 10 pixels. The left
// button puts the value under the pointer; any other button leaves it on press and moves it
// by 2 percent of the range per track width of pointer movement, for fine adjustment. Keys
// and typed numbers set what the slider shows: whole numbers on an int slider, the shown
// decimals on a float slider.

#include <string>

#include "panel/guiBaseObject.h"

class guiTypeSlider : public guiBaseObject {
public:
    static constexpr float trackWidth = 180.0f;  // pixels
    static constexpr float trackHeight = 10.0f;
    // Fraction of the range moved per pixel of relative drag, per track width.
    static constexpr float fineDragFactor = 0.02f;

    void setup(const std::string& label, const std::string& key, float v, float min, float max, bool isInt);

    void setPosition(float x, float y) override;
    bool checkHit(float x, float y, bool isRelative) override;
    void drag(float x, float y, bool isRelative) override;
    // Left/Down and Right/Up one shown unit (ten with Shift), PageDown/PageUp a tenth of the
    // range in whole units, Home/End the ends.
    bool keyPressed(int key, int modifiers) override;
    void render() const override;

    // One unit of what the slider shows: 1 on an int slider, else 10^-decimals.
    float displayUnit() const;
    // The value as shown, as a number: truncated on an int slider, rounded to the shown
    // decimals on a float slider.
    double shownValue() const;
    // A number from the keyboard: clamped into the range, then made whole on an int slider.
    void setTypedValue(double v);

    bool isIntSlider() const { return intDisplay; }
    const ofRectangle& getTrack() const { return hitArea; }

private:
    void setFromPointer(float x);
};
