/*
 * Turns three bodies' positions into the corners that the ring sweeps. The sign of the unscaled
 * triangle's area settles the order of the corners, and the scaled corners are then written in
 * that order. The positions are read through the caller's pointer at each call, so that array must
 * outlive the object.
 */
#include "design/PlanetTriangle.h"

#include <cassert>
#include <cmath>

PlanetTriangle::PlanetTriangle(const double (*bodyPositions)[3]) : positions(bodyPositions) {
    assert(bodyPositions != nullptr && "the triangle needs the body positions");
}

float PlanetTriangle::doubleSignedArea(const int bodies[3]) const {
    float x[3], y[3];
    for (int k = 0; k < 3; k++) {
        assert(bodies[k] >= 0 && bodies[k] < bodyRowCount && "a BodyIndex names a row of bodyPositions");
        x[k] = static_cast<float>(positions[bodies[k]][0]);
        y[k] = static_cast<float>(positions[bodies[k]][1]);
    }
    // The z of (p2 - p1) x (p0 - p1).
    const float ux = x[2] - x[1];
    const float uy = y[2] - y[1];
    const float vx = x[0] - x[1];
    const float vy = y[0] - y[1];
    return ux * vy - uy * vx;
}

void PlanetTriangle::windingOrder(const int bodies[3], int order[3]) const {
    // For corners (0,0), (1,0), (0,1) this is +1, counter-clockwise, so the last two bodies change
    // places below.
    const float crossZ = doubleSignedArea(bodies);
    // The x and y components of the cross product vanish, so its length is |crossZ|, formed in
    // single precision as the length of the whole vector.
    const float length = std::sqrt(crossZ * crossZ);
    order[0] = bodies[0];
    // The zero test keeps 0/0 out, also where a tiny crossZ squares to zero; such triangles take
    // the else branch.
    if (length != 0 && crossZ / length < 0) {
        order[1] = bodies[1];
        order[2] = bodies[2];
    } else {
        order[1] = bodies[2];
        order[2] = bodies[1];
    }
}

void PlanetTriangle::scaledCorners(const int order[3], float scale, float triangleX[3],
                                   float triangleY[3]) const {
    const double s = scale;
    for (int k = 0; k < 3; k++) {
        const int body = order[k];
        assert(body >= 0 && body < bodyRowCount && "a BodyIndex names a row of bodyPositions");
        triangleX[k] = static_cast<float>(positions[body][0] * s);
        triangleY[k] = static_cast<float>(positions[body][1] * s);
    }
}

void PlanetTriangle::build(const int bodies[3], float scale, int order[3], float triangleX[3],
                           float triangleY[3]) const {
    // The order must be filled first, since the corners are read through it.
    windingOrder(bodies, order);
    scaledCorners(order, scale, triangleX, triangleY);
}
