#pragma once
// An RGB screenshot in memory (8 bits per channel, rows top to bottom) and the few pixel
// questions the end-to-end tests ask of it. Coordinates are pixels from the top-left corner.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
    int brightness() const { return (int(r) + int(g) + int(b)) / 3; }
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    Rect() = default;
    Rect(int x_, int y_, int w_, int h_) : x(x_), y(y_), w(w_), h(h_) {}
    int right() const { return x + w; }   // one past the last column
    int bottom() const { return y + h; }  // one past the last row
};

inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "[" << r.x << ", " << r.y << " " << r.w << "x" << r.h << "]";
}

class Image {
public:
    Image() = default;
    Image(int width, int height) : w(width), h(height), px(std::size_t(width) * std::size_t(height) * 3) {}

    // Parses a binary PPM (P6, maxval 255). Throws std::runtime_error on anything else.
    static Image fromPpm(const std::string& bytes);

    int width() const { return w; }
    int height() const { return h; }
    bool empty() const { return w == 0 || h == 0; }

    Rgb at(int x, int y) const;
    Image crop(const Rect& r) const;

    // Number of pixels inside r (clipped to both images) that differ between the two.
    int countDiff(const Image& other, const Rect& r) const;
    bool same(const Image& other, const Rect& r) const { return countDiff(other, r) == 0; }
    // Number of pixels inside r whose colour is exactly c / is brighter than a level.
    int count(const Rect& r, const Rgb& c) const;
    int countBrighter(const Rect& r, int level) const;
    // The bounding box of the pixels that differ inside r, or an empty Rect.
    Rect diffBox(const Image& other, const Rect& r) const;

    void writePpm(const std::string& path) const;
    // Writes a PNG through ImageMagick's convert (for looking at, not for reading back).
    void writePng(const std::string& path) const;

private:
    Rect clip(const Rect& r) const;

    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
};
