#pragma once
// Where a corner of the ring's section lies in each shape mode, in closed form, written out from
// the modes' definitions (not taken from the sweep): the reference the file's ridges are held to.
// Millimetres; theta is the angle round the ring as the sweep turns (towards negative angles).

#include <cmath>

struct DesignedPoint {
    double x, y, z;
};

// Corner (x, y) of the section (x radial, y height) at angle theta, for shape mode `mode` with
// its cycle and width, ring radius R, at height 0.
inline DesignedPoint designedCorner(int mode, double cycle, double width, double R, double x, double y,
                                    double theta) {
    double rho = R + x, h = y;
    const double r = std::hypot(x, y), a = std::atan2(y, x);
    switch (mode) {
        case 1:  // wave all: the section lifted by width cos(cycle theta)
            h = y + width * std::cos(cycle * theta);
            break;
        case 2:  // twist: the section turned about its origin by cycle theta
            rho = R + r * std::cos(a + cycle * theta);
            h = r * std::sin(a + cycle * theta);
            break;
        case 3:  // sun: pushed out by width cos(cycle theta)
            rho = R + x + width * std::cos(cycle * theta);
            break;
        case 4: {  // scale: grown and shrunk by half, 1 + sin(cycle theta) / 2
            const double k = 1 + 0.5 * std::sin(cycle * theta);
            rho = R + r * k * std::cos(a);
            h = r * k * std::sin(a);
            break;
        }
        default:
            break;
    }
    return {rho * std::cos(theta), h, rho * std::sin(theta)};
}
