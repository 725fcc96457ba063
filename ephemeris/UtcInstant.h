#pragma once
// One instant, kept as whole seconds of UTC on the POSIX count (every day 86400 s, leap seconds
// not counted), and the time scales the sky needs from it: the Julian date in UTC and in
// Terrestrial Time. Plain arithmetic on the system's leap-second table; no zone, no clock.

#include <cstdint>
#include <string>

class UtcInstant {
public:
    // Seconds since 1970-01-01 00:00 UTC; negative before.
    explicit UtcInstant(std::int64_t posixSeconds = 0) : seconds(posixSeconds) {}

    // The instant of a UTC calendar date and time of day; days past a month's end (and minutes past
    // an hour's) count on, as the calendar of Planet does. Proleptic Gregorian calendar.
    static UtcInstant fromUtc(int year, int month, int day, int hour, int minute);

    std::int64_t posixSeconds() const { return seconds; }

    struct Fields {
        int year, month, day, hour, minute;
    };
    // The UTC calendar date and time of day (seconds dropped).
    Fields utc() const;

    double julianDateUtc() const;
    // TT - UTC in seconds at this instant. From 1972 on, UTC is atomic time less whole leap seconds:
    // TT - UTC = 32.184 s + TAI - UTC, with TAI - UTC from the tz database's leap-second table
    // (10 s in 1972, 37 s since 2017); after its last entry UTC is taken to keep that offset, since
    // no later leap second is known. Before 1972, where UTC followed the Earth's rotation, it is
    // Delta T = TT - UT of Espenak and Meeus (2006), their polynomial fits to the historical record.
    // Written for instants from the year 500 on.
    double ttMinusUtcSeconds() const;
    // The Julian date in Terrestrial Time, the uniform time the planetary theory runs on.
    double julianDateTT() const;

    // "1969-07-20 20:17 UTC".
    std::string text() const;

    // Delta T = TT - UT in seconds for a decimal year from 500 to 1986, by the polynomials of
    // Espenak and Meeus (NASA, Five Millennium Canon of Solar Eclipses, 2006).
    static double deltaTSeconds(double decimalYear);
    // TAI - UTC in whole seconds from the tz database's leap-second table; 10 before the first
    // leap second (1972-07-01). Meaningful from 1972-01-01 on.
    static int taiMinusUtcSeconds(std::int64_t posixSeconds);

private:
    static constexpr double unixEpochJulianDate = 2440587.5;  // 1970-01-01 00:00
    static constexpr double secondsPerDay = 86400.0;
    std::int64_t seconds;
};
