#include "ephemeris/UtcInstant.h"

// The calendar's arithmetic only: cctz's civil time is header-only, so these need no library and no
// tz database (the leap seconds, which do, are in UtcInstantLeapSeconds.cpp).
#include <cctz/civil_time.h>

#include <cassert>
#include <cmath>
#include <cstdio>

namespace {

// The origin of the POSIX count.
constexpr cctz::civil_second posixEpoch(1970, 1, 1, 0, 0, 0);

}  // namespace

UtcInstant UtcInstant::fromUtc(int year, int month, int day, int hour, int minute) {
    // civil_second carries every field past its end into the next, as the panel's day 31 of a
    // 30-day month expects; in UTC, every day of 86400 s, the count is the civil difference.
    const cctz::civil_second civil(year, month, day, hour, minute, 0);
    return UtcInstant(civil - posixEpoch);
}

UtcInstant::Fields UtcInstant::utc() const {
    const cctz::civil_second civil = posixEpoch + seconds;
    return Fields{static_cast<int>(civil.year()), civil.month(), civil.day(), civil.hour(), civil.minute()};
}

double UtcInstant::julianDateUtc() const { return unixEpochJulianDate + seconds / secondsPerDay; }

std::string UtcInstant::text() const {
    const Fields f = utc();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d UTC", f.year, f.month, f.day, f.hour, f.minute);
    return buf;
}

double UtcInstant::deltaTSeconds(double y) {
    // Espenak and Meeus, "Polynomial expressions for Delta T", one piece per span of years; only the
    // pieces from 500 to 1986 are written, since UTC's own table takes over in 1972.
    assert(y >= 500 && y < 1986 && "Delta T is written for the years 500 to 1986");
    if (y < 1600) {
        const double u = (y - 1000) / 100;
        return 1574.2 - 556.01 * u + 71.23472 * std::pow(u, 2) + 0.319781 * std::pow(u, 3) -
               0.8503463 * std::pow(u, 4) - 0.005050998 * std::pow(u, 5) + 0.0083572073 * std::pow(u, 6);
    }
    if (y < 1700) {
        const double t = y - 1600;
        return 120 - 0.9808 * t - 0.01532 * t * t + std::pow(t, 3) / 7129;
    }
    if (y < 1800) {
        const double t = y - 1700;
        return 8.83 + 0.1603 * t - 0.0059285 * t * t + 0.00013336 * std::pow(t, 3) - std::pow(t, 4) / 1174000;
    }
    if (y < 1860) {
        const double t = y - 1800;
        return 13.72 - 0.332447 * t + 0.0068612 * t * t + 0.0041116 * std::pow(t, 3) -
               0.00037436 * std::pow(t, 4) + 0.0000121272 * std::pow(t, 5) - 0.0000001699 * std::pow(t, 6) +
               0.000000000875 * std::pow(t, 7);
    }
    if (y < 1900) {
        const double t = y - 1860;
        return 7.62 + 0.5737 * t - 0.251754 * t * t + 0.01680668 * std::pow(t, 3) -
               0.0004473624 * std::pow(t, 4) + std::pow(t, 5) / 233174;
    }
    if (y < 1920) {
        const double t = y - 1900;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * std::pow(t, 3) -
               0.000197 * std::pow(t, 4);
    }
    if (y < 1941) {
        const double t = y - 1920;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * std::pow(t, 3);
    }
    if (y < 1961) {
        const double t = y - 1950;
        return 29.07 + 0.407 * t - t * t / 233 + std::pow(t, 3) / 2547;
    }
    const double t = y - 1975;
    return 45.45 + 1.067 * t - t * t / 260 - std::pow(t, 3) / 718;
}
