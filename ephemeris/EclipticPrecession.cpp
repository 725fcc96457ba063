#include "ephemeris/EclipticPrecession.h"

#include <cmath>

#include "kit/ofConstants.h"

namespace {

const double j2000JulianDate = 2451545.0;
const double daysPerJulianCentury = 36525.0;
const double arcsecondsToRadians = ofDegToRad / 3600.0;

// m = a * b for 3 by 3 matrices.
void multiply(const double a[3][3], const double b[3][3], double m[3][3]) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            m[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
        }
    }
}

// Rotations of the axes (not of the vector) by an angle about x and about z.
void axesAboutX(double angle, double m[3][3]) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double r[3][3] = {{1, 0, 0}, {0, c, s}, {0, -s, c}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = r[i][j];
}

void axesAboutZ(double angle, double m[3][3]) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double r[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = r[i][j];
}

}  // namespace

EclipticPrecession::EclipticPrecession(double julianDateTT) {
    // The starting epoch is J2000.0 itself, so Lieske's T is 0 and only the terms in t remain;
    // t in Julian centuries from J2000.0 to the target epoch.
    const double t = (julianDateTT - j2000JulianDate) / daysPerJulianCentury;
    // Inclination of the target ecliptic on that of J2000.0.
    const double eta = (47.0029 * t - 0.03302 * t * t + 0.000060 * t * t * t) * arcsecondsToRadians;
    // Longitude, on the J2000.0 ecliptic, of the node of the target ecliptic.
    const double bigPi = 174.876384 * ofDegToRad + (-869.8089 * t + 0.03536 * t * t) * arcsecondsToRadians;
    // General precession in longitude.
    const double p = (5029.0966 * t + 1.11113 * t * t - 0.000006 * t * t * t) * arcsecondsToRadians;

    // Axes to the node on the J2000.0 ecliptic, tilt by eta into the target ecliptic, then back
    // from that node, whose longitude on the target ecliptic is Pi + p.
    double toNode[3][3], tilt[3][3], fromNode[3][3], partial[3][3];
    axesAboutZ(bigPi, toNode);
    axesAboutX(eta, tilt);
    axesAboutZ(-(bigPi + p), fromNode);
    multiply(tilt, toNode, partial);
    multiply(fromNode, partial, matrix);
}

void EclipticPrecession::apply(const double in[3], double out[3]) const {
    const double x = in[0], y = in[1], z = in[2];
    for (int i = 0; i < 3; ++i) {
        out[i] = matrix[i][0] * x + matrix[i][1] * y + matrix[i][2] * z;
    }
}
