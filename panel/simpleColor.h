#pragma once
// One colour of the panel: red, green, blue and alpha as floats in [0, 1], given as 0..255
// integers and kept divided by 255 (clamped), the form the drawing hands to ofSetFloatColor.

class simpleColor {
public:
    simpleColor();  // opaque black
    simpleColor(int r, int g, int b, int a);

    void setColor(int r, int g, int b, int a);

    bool operator==(const simpleColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const simpleColor& o) const { return !(*this == o); }

    float r, g, b, a;  // 0..1
};
