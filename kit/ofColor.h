#pragma once
// A colour of four channels r, g, b, a of type T. Full scale is 1.0 for floating-point
// channels and 255 for unsigned char. ofColor_<float> is exactly 16 bytes, so an array of
// them is uploaded to a vertex buffer as it stands.

#include <type_traits>

template <typename T>
class ofColor_ {
public:
    T r, g, b, a;

    static constexpr T limit() { return std::is_floating_point<T>::value ? T(1) : T(255); }

    // Default-constructed colours are opaque white.
    ofColor_() : r(limit()), g(limit()), b(limit()), a(limit()) {}
    ofColor_(T r_, T g_, T b_, T a_ = limit()) : r(r_), g(g_), b(b_), a(a_) {}

    void set(T r_, T g_, T b_, T a_ = limit()) { r = r_; g = g_; b = b_; a = a_; }
    bool operator==(const ofColor_& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ofColor_& c) const { return !(*this == c); }
};

typedef ofColor_<unsigned char> ofColor;
typedef ofColor_<float> ofFloatColor;

static_assert(sizeof(ofColor_<float>) == 16, "ofColor_<float> must be four packed floats");
