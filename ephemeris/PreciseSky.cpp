#include "ephemeris/PreciseSky.h"

#include <libnova/earth.h>
#include <libnova/jupiter.h>
#include <libnova/mars.h>
#include <libnova/mercury.h>
#include <libnova/neptune.h>
#include <libnova/saturn.h>
#include <libnova/uranus.h>
#include <libnova/venus.h>

#include <cassert>
#include <cmath>
#include <mutex>

#include "kit/ofConstants.h"

namespace {

// libnova's spherical VSOP87 series (heliocentric L, B in degrees and R in AU on the J2000.0
// ecliptic), one per planet. They take the Julian date in the theory's own time, TT: fed UTC they
// would put the Earth off by its motion over TT - UTC, 1.7" in 1969 and 2.9" in 2024.
using HelioSeries = void (*)(double, ln_helio_posn*);
const HelioSeries seriesOfBody[9] = {nullptr,
                                     ln_get_mercury_helio_coords,
                                     ln_get_venus_helio_coords,
                                     ln_get_earth_helio_coords,
                                     ln_get_mars_helio_coords,
                                     ln_get_jupiter_helio_coords,
                                     ln_get_saturn_helio_coords,
                                     ln_get_uranus_helio_coords,
                                     ln_get_neptune_helio_coords};

// Each of libnova's series keeps its last result in static variables, looked up by the Julian
// date before anything is worked out (its code compares the date with a stored one on entry):
// two threads in one series at once, as a batch's rings are built, would race on them and could
// take one date's stored position for another's. The calls go one at a time.
std::mutex seriesLock;

// The covered instants, as POSIX seconds: 999-12-31 00:00 UTC and 3001-01-02 00:00 UTC.
const std::int64_t firstCoveredSecond = -30610310400LL;
const std::int64_t endCoveredSecond = 32535216000LL + 86400;

}  // namespace

std::string PreciseSky::yearRangeText() {
    return std::to_string(firstYear) + " to " + std::to_string(lastYear);
}

bool PreciseSky::covers(const UtcInstant& instant) {
    return instant.posixSeconds() >= firstCoveredSecond && instant.posixSeconds() < endCoveredSecond;
}

PreciseSky::PreciseSky() : toB1950(EclipticPrecession::b1950JulianDate) {}

void PreciseSky::j2000Position(int body, double julianDateTT, double xyz[3]) {
    assert(body >= 1 && body <= 8 && "the theory has the eight planets, bodies 1 to 8");
    ln_helio_posn p;
    {
        const std::lock_guard<std::mutex> one(seriesLock);
        seriesOfBody[body](julianDateTT, &p);
    }
    const double L = p.L * ofDegToRad;
    const double B = p.B * ofDegToRad;
    xyz[0] = p.R * std::cos(B) * std::cos(L);
    xyz[1] = p.R * std::cos(B) * std::sin(L);
    xyz[2] = p.R * std::sin(B);
}

void PreciseSky::getCoordinates(const UtcInstant& instant, double (*out)[3]) const {
    assert(covers(instant) && "the instant lies outside the years the theory is published for");
    getCoordinatesTT(instant.julianDateTT(), out);
}

void PreciseSky::getCoordinatesTT(double julianDateTT, double (*out)[3]) const {
    for (int c = 0; c < 3; ++c) {
        out[0][c] = 0.0;
        out[9][c] = 0.0;
    }
    for (int body = 1; body <= 8; ++body) {
        double j2000[3], b1950[3];
        j2000Position(body, julianDateTT, j2000);
        toB1950.apply(j2000, b1950);
        // Usual ecliptic axes (X to longitude 0, Y to 90 degrees) to the model's: x = -Y, y = X.
        out[body][0] = -b1950[1];
        out[body][1] = b1950[0];
        out[body][2] = b1950[2];
    }
}
