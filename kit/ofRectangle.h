#pragma once
// An axis-aligned rectangle in window pixels: x, y of its top-left corner (y grows downward),
// width and height, all floats.

class ofRectangle {
public:
    float x, y, width, height;

    ofRectangle() : x(0), y(0), width(0), height(0) {}
    ofRectangle(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}

    void set(float x_, float y_, float w_, float h_) { x = x_; y = y_; width = w_; height = h_; }
    bool operator==(const ofRectangle& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
    bool operator!=(const ofRectangle& o) const { return !(*this == o); }
};
