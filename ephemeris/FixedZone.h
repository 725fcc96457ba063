#pragma once
// A zone that needs no tz database: "UTC", or a fixed offset from it ("+05:30", "-03:00") within
// the offsets in use, -12:00 to +14:00. TimeZone reads these through it; the program's sky stage
// turns a local time in such a zone into UTC with it alone, without the zone library.

#include <string>

#include "ephemeris/TimeOfDay.h"
#include "ephemeris/UtcInstant.h"

namespace FixedZone {

// What a zone's text is as a fixed zone.
enum class Reading {
    fixed,       // "UTC" or an offset in use: minutes holds it (0 for "UTC")
    outOfRange,  // an offset "+HH:MM" / "-HH:MM" outside the offsets in use
    other,       // neither: a name for the tz database, or no zone at all
};
Reading read(const std::string& text, int& minutes);

// What a zone is accepted as, said by every refusal of one.
extern const char* const accepted;

// Why an offset outside the offsets in use is refused.
std::string outOfRangeRefusal(const std::string& text);

// The UTC instant of a local date and time at this offset from UTC, in minutes (days past a
// month's end count on).
UtcInstant toUtc(int year, int month, int day, const TimeOfDay& time, int minutes);

}  // namespace FixedZone
