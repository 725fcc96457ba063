#pragma once
// The rotation of heliocentric ecliptic coordinates from the mean ecliptic and equinox of J2000.0
// to those of another epoch, by the IAU 1976 precession (Lieske et al. 1977: the angles pi_A,
// Pi_A and p_A, as in Meeus, Astronomical Algorithms, eq. 21.5 and 21.7). Axes are the usual
// ecliptic ones: x toward the equinox, y toward longitude 90 degrees, z toward the north
// ecliptic pole. Plain arithmetic; it keeps only its matrix.

class EclipticPrecession {
public:
    // To the epoch of this Julian date (TT).
    explicit EclipticPrecession(double julianDateTT);

    // Julian date (TT) of the Besselian epoch B1950.0, the epoch of the model's elements.
    static constexpr double b1950JulianDate = 2433282.4235;

    // out = the rotation applied to in (both x, y, z in any one unit); in and out may be the same.
    void apply(const double in[3], double out[3]) const;

    double matrix[3][3];
};
