#pragma once
// The zone a local date and time are given in: an IANA time-zone name ("Europe/Paris"), read from
// the system's tz database through cctz, or a fixed offset from UTC ("+05:30"). Turns a local date
// and time into a UTC instant, with the zone's rules of that date (local mean time before a zone
// had standard time, its summer rule after the database's last listed change). Reads the tz
// database's files; changes no setting of the process (TZ is never touched).

#include <cctz/time_zone.h>

#include <string>

#include "ephemeris/TimeOfDay.h"
#include "ephemeris/UtcInstant.h"

class TimeZone {
public:
    // UTC.
    TimeZone();

    // "UTC", "Europe/Paris", "America/Argentina/Buenos_Aires" (a zone of the tz database), or an
    // offset "+HH:MM" / "-HH:MM" from -12:00 to +14:00; false and a message naming what is accepted
    // for anything else, out is then left as it was.
    static bool parse(const std::string& text, TimeZone& out, std::string& error);

    // The text it was read from ("UTC" for the default).
    const std::string& text() const { return name; }

    // The UTC instant of a local date and time in this zone (days past a month's end count on).
    // False, with a message, for a local time the zone skipped (clocks put forward) or had twice
    // (clocks put back): the first cannot be meant, and for the second only an offset tells which.
    bool toUtc(int year, int month, int day, const TimeOfDay& time, UtcInstant& out,
               std::string& error) const;

private:
    std::string name;
    cctz::time_zone zone;
};
