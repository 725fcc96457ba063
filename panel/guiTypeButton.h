#pragma once
// A button: its text in a box as wide as a text field's, with no key and no value, so no
// document holds it and undo sees only what its owner does with it. A left press on the box
// marks it pressed until the release; the owner asks isPressed() after the panel's press. It
// takes no keyboard focus.

#include <string>

#include "panel/guiBaseObject.h"

class guiTypeButton : public guiBaseObject {
public:
    void setup(const std::string& text);

    void setPosition(float x, float y) override;
    bool checkHit(float x, float y, bool isRelative) override;
    void render() const override;

    bool isPressed() const { return selected; }
};
