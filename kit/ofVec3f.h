/*
 * Gives three floats value arithmetic: the binary operators return new vectors, while the compound
 * ones change the object and return it for chaining.
 */
#pragma once
// A point or direction of three floats. Exactly 12 bytes with no padding, so an array of them
// is uploaded to a vertex buffer as it stands.

#include <cmath>

class ofVec3f {
public:
    float x, y, z;

    ofVec3f() : x(0), y(0), z(0) {}
    ofVec3f(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

    void set(float x_, float y_, float z_) { x = x_; y = y_; z = z_; }

    ofVec3f operator+(const ofVec3f& v) const { return ofVec3f(x + v.x, y + v.y, z + v.z); }
    ofVec3f operator-(const ofVec3f& v) const { return ofVec3f(x - v.x, y - v.y, z - v.z); }
    ofVec3f operator-() const { return ofVec3f(-x, -y, -z); }
    ofVec3f operator*(float f) const { return ofVec3f(x * f, y * f, z * f); }
    // A zero divisor is not caught and gives infinities or NaN.
    ofVec3f operator/(float f) const { return ofVec3f(x / f, y / f, z / f); }
    ofVec3f& operator+=(const ofVec3f& v) { x += v.x; y += v.y; z += v.z; return *this; }
    ofVec3f& operator-=(const ofVec3f& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    ofVec3f& operator*=(float f) { x *= f; y *= f; z *= f; return *this; }
    // Exact comparison without tolerance, so a vector holding NaN differs from itself.
    bool operator==(const ofVec3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const ofVec3f& v) const { return !(*this == v); }

    float dot(const ofVec3f& v) const { return x * v.x + y * v.y + z * v.z; }
    // Order matters: (1,0,0) crossed with (0,1,0) gives (0,0,1), and swapping them gives (0,0,-1).
    ofVec3f getCrossed(const ofVec3f& v) const {
        return ofVec3f(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // (3,0,4) has length 5 and gives (0.6,0,0.8); a zero vector comes back unchanged instead of
    // being divided by zero.
    ofVec3f getNormalized() const {
        float l = length();
        return l > 0 ? ofVec3f(x / l, y / l, z / l) : *this;
    }
};

// Stops the build if a new member or virtual function would change the stride of uploaded arrays.
static_assert(sizeof(ofVec3f) == 12, "ofVec3f must be three packed floats");
