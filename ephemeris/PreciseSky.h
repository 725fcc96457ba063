#pragma once
// Heliocentric positions of the eight planets from the VSOP87 planetary theory (Bretagnon and
// Francou 1988) as libnova evaluates it, geometric (no light time), for an instant. They are given
// in the model's own frame, so that they can stand in for Planet's: ecliptic, astronomical units,
// +y toward longitude 0, +x toward longitude 270 degrees, +z toward the north ecliptic pole,
// referred to the mean ecliptic and equinox of B1950.0. Keeps only the precession matrix; touches
// no display, file or setting.

#include <cassert>
#include <string>

#include "ephemeris/EclipticPrecession.h"
#include "ephemeris/UtcInstant.h"

class PreciseSky {
public:
    // The calendar years the theory is published for: VSOP87 holds its stated 1" over 2000 years
    // about J2000.0 for Jupiter and Saturn, its shortest span (4000 years for Mercury to Mars, 6000
    // for Uranus and Neptune).
    static constexpr int firstYear = 1000;
    static constexpr int lastYear = 3000;
    static bool coversYear(int year) { return year >= firstYear && year <= lastYear; }
    // "1000 to 3000".
    static std::string yearRangeText();
    // The instants whose positions it gives: from 999-12-31 00:00 to 3001-01-01 23:59 UTC, the
    // covered years' dates in every zone.
    static bool covers(const UtcInstant& instant);

    PreciseSky();

    // Rows 0 to 9 of out, as Planet::getCoordinates fills rows 1 to 9: row r is body r (0 the Sun,
    // at the origin, 1 to 8 Mercury to Neptune), row 9 zero. The instant must be covered.
    void getCoordinates(const UtcInstant& instant, double (*out)[3]) const;
    // The same for a Julian date in Terrestrial Time.
    void getCoordinatesTT(double julianDateTT, double (*out)[3]) const;

    // Body 1 to 8 straight from the theory: x, y, z in AU on the mean ecliptic and equinox of
    // J2000.0, x toward the equinox, y toward longitude 90 degrees, z north.
    static void j2000Position(int body, double julianDateTT, double xyz[3]);

    // "Sun", "Mercury", ... "Neptune" for body 0 to 8. Here, so that a name costs no planetary
    // theory: the program names bodies without loading the library the theory is in.
    static const char* bodyName(int body) {
        static const char* const names[9] = {"Sun",     "Mercury", "Venus",  "Earth",  "Mars",
                                             "Jupiter", "Saturn",  "Uranus", "Neptune"};
        assert(body >= 0 && body <= 8 && "a body is 0 (the Sun) to 8 (Neptune)");
        return names[body];
    }

    static constexpr int rowCount = 10;

private:
    EclipticPrecession toB1950;
};
