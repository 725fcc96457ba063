#pragma once
// A line of text 200 pixels wide with no key and no value; an empty text is a blank line
// that spaces the controls around it. It takes no presses.

#include <string>

#include "panel/guiBaseObject.h"

class guiTypeLabel : public guiBaseObject {
public:
    static constexpr float labelWidth = 200.0f;  // pixels

    void setup(const std::string& text);
    // Replaces the text (a label that reports state rather than spacing the controls).
    void setText(const std::string& text);

    void setPosition(float x, float y) override;
    void render() const override;
};
