/*
 * Builds, combines, applies and inverts 4 by 4 matrices. Elements are reached by row and column
 * through at(), which hides the column-major layout, and sums are carried in double and rounded to
 * float once at the end. The factories start from the identity the constructor sets and fill in
 * only the elements that differ.
 */
#include "kit/ofMatrix4x4.h"

#include <cmath>
#include <utility>

#include "kit/ofConstants.h"

namespace {

inline float& at(ofMatrix4x4& a, int row, int col) { return a.m[col * 4 + row]; }
inline float at(const ofMatrix4x4& a, int row, int col) { return a.m[col * 4 + row]; }

}  // namespace

ofMatrix4x4::ofMatrix4x4() {
    // The diagonal lies at indices 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

ofMatrix4x4 ofMatrix4x4::identity() { return ofMatrix4x4(); }

ofMatrix4x4 ofMatrix4x4::translation(float x, float y, float z) {
    ofMatrix4x4 t;
    at(t, 0, 3) = x;
    at(t, 1, 3) = y;
    at(t, 2, 3) = z;
    return t;
}

// The axis may have any length, since it is normalised here; a zero axis gives the identity. For
// 90 degrees about (0, 0, 1), s = 1 and t = 1, so element (1, 0) is 1 and (0, 1) is -1: x turns
// toward y.
ofMatrix4x4 ofMatrix4x4::rotation(float degrees, const ofVec3f& axis) {
    ofMatrix4x4 r;
    const double len = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    if (len == 0.0) return r;
    const double x = axis.x / len, y = axis.y / len, z = axis.z / len;
    // Sine and cosine in double so that quarter turns come out as exact zeros and ones
    // once rounded to float.
    const double a = degrees * ofDegToRad;
    const double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
    at(r, 0, 0) = float(t * x * x + c);
    at(r, 0, 1) = float(t * x * y - s * z);
    at(r, 0, 2) = float(t * x * z + s * y);
    at(r, 1, 0) = float(t * x * y + s * z);
    at(r, 1, 1) = float(t * y * y + c);
    at(r, 1, 2) = float(t * y * z - s * x);
    at(r, 2, 0) = float(t * x * z - s * y);
    at(r, 2, 1) = float(t * y * z + s * x);
    at(r, 2, 2) = float(t * z * z + c);
    return r;
}

ofMatrix4x4 ofMatrix4x4::scaling(float x, float y, float z) {
    ofMatrix4x4 s;
    at(s, 0, 0) = x;
    at(s, 1, 1) = y;
    at(s, 2, 2) = z;
    return s;
}

// The right operand acts first: translation(1, 0, 0) * scaling(2, 2, 2) takes the point (1, 0, 0)
// to (2, 0, 0) and then to (3, 0, 0).
ofMatrix4x4 ofMatrix4x4::operator*(const ofMatrix4x4& o) const {
    ofMatrix4x4 p;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += double(at(*this, row, k)) * double(at(o, k, col));
            at(p, row, col) = float(sum);
        }
    }
    return p;
}

ofVec3f ofMatrix4x4::transformPoint(const ofVec3f& p) const {
    double v[4];
    for (int row = 0; row < 4; ++row) {
        v[row] = double(at(*this, row, 0)) * p.x + double(at(*this, row, 1)) * p.y +
                 double(at(*this, row, 2)) * p.z + double(at(*this, row, 3));
    }
    // Projective matrices divide through; affine ones have w = 1 and are unaffected.
    if (v[3] != 0.0 && v[3] != 1.0)
        return ofVec3f(float(v[0] / v[3]), float(v[1] / v[3]), float(v[2] / v[3]));
    // A point with w = 0 also ends here undivided, which avoids a division by zero.
    return ofVec3f(float(v[0]), float(v[1]), float(v[2]));
}

// The last column is left out, so translation has no effect; scale does, and the result is not
// normalised.
ofVec3f ofMatrix4x4::transformDirection(const ofVec3f& d) const {
    double v[3];
    for (int row = 0; row < 3; ++row) {
        v[row] = double(at(*this, row, 0)) * d.x + double(at(*this, row, 1)) * d.y +
                 double(at(*this, row, 2)) * d.z;
    }
    return ofVec3f(float(v[0]), float(v[1]), float(v[2]));
}

ofMatrix4x4 ofMatrix4x4::getInverse() const {
    // Gauss-Jordan elimination with partial pivoting, in double, on [A | I].
    double a[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            a[row][col] = at(*this, row, col);
            a[row][col + 4] = (row == col) ? 1.0 : 0.0;
        }
    }
    // Each pass turns one column of the left half into the identity's. The same row operations run
    // over all eight columns, so the right half ends as the inverse.
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row) {
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
        }
        // The largest candidate is practically zero, so the matrix counts as singular. The caller
        // gets the identity with no other sign of it.
        if (std::fabs(a[pivot][col]) < 1e-30) return ofMatrix4x4();
        if (pivot != col) {
            for (int k = 0; k < 8; ++k) std::swap(a[pivot][k], a[col][k]);
        }
        // Taken before the loop, which changes a[col][col] to 1 on its way.
        const double inv = 1.0 / a[col][col];
        for (int k = 0; k < 8; ++k) a[col][k] *= inv;
        for (int row = 0; row < 4; ++row) {
            if (row == col) continue;
            // Copied for the same reason: the loop clears a[row][col] at k = col, and the later
            // columns still need the old factor.
            const double f = a[row][col];
            if (f == 0.0) continue;
            for (int k = 0; k < 8; ++k) a[row][k] -= f * a[col][k];
        }
    }
    ofMatrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) at(r, row, col) = float(a[row][col + 4]);
    }
    return r;
}
