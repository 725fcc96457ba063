#pragma once
// What a picture of the ring is drawn from (the mesh), and asked for with (its view and its size
// in pixels), and how the command line names them. Header only, plain data: the program parses
// its options and hands over a mesh without loading the picture's library.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/ofVec3f.h"

enum class PictureView { threeQuarter, top, front, inside };

// An indexed triangle mesh in millimetres, the ring's axis y, triangles counter-clockwise seen
// from outside (a RingSolid's arrays, borrowed).
struct PictureMesh {
    const ofVec3f* vertices = nullptr;
    std::size_t vertexCount = 0;
    const std::array<std::uint32_t, 3>* triangles = nullptr;
    std::size_t triangleCount = 0;
};

struct PictureOptions {
    static constexpr int defaultWidth = 1600, defaultHeight = 1200;
    static constexpr int smallestSide = 16, largestSide = 8192;
    static constexpr int viewCount = 4;

    // "three-quarter", "top", "front", "inside".
    static const char* viewName(PictureView view) {
        static const char* const names[viewCount] = {"three-quarter", "top", "front", "inside"};
        return names[int(view)];
    }
    // False for a name that is none of them.
    static bool parseView(const std::string& name, PictureView& view) {
        for (int i = 0; i < viewCount; ++i)
            if (name == viewName(PictureView(i))) {
                view = PictureView(i);
                return true;
            }
        return false;
    }
    // "WxH", each a whole number from smallestSide to largestSide; false otherwise.
    static bool parsePixels(const std::string& text, int& width, int& height) {
        const std::size_t x = text.find('x');
        if (x == std::string::npos) return false;
        auto side = [](const std::string& s, int& value) {
            if (s.empty() || s.size() > 5 ||
                !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
                return false;
            value = std::stoi(s);
            return value >= smallestSide && value <= largestSide;
        };
        int w = 0, h = 0;
        if (!side(text.substr(0, x), w) || !side(text.substr(x + 1), h)) return false;
        width = w;
        height = h;
        return true;
    }
};
