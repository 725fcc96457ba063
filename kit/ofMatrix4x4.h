#pragma once
// A 4 by 4 float matrix in OpenGL's column-major order (m[column * 4 + row]), acting on
// column vectors: p' = M p. Pure arithmetic, no graphics context needed.

#include "kit/ofVec3f.h"

class ofMatrix4x4 {
public:
    float m[16];

    ofMatrix4x4();  // identity
    static ofMatrix4x4 identity();
    static ofMatrix4x4 translation(float x, float y, float z);
    // Rotation by `degrees` about the unit axis, right-handed.
    static ofMatrix4x4 rotation(float degrees, const ofVec3f& axis);
    static ofMatrix4x4 scaling(float x, float y, float z);

    ofMatrix4x4 operator*(const ofMatrix4x4& o) const;  // this then o applied first: (this * o) p
    ofVec3f transformPoint(const ofVec3f& p) const;
    ofVec3f transformDirection(const ofVec3f& d) const;
    ofMatrix4x4 getInverse() const;  // general inverse; identity if singular
    const float* getPtr() const { return m; }
};
