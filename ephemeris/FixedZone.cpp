/*
 * Turns zone text into minutes from UTC, and a local time into a UTC instant. read settles "UTC"
 * first, then has readOffset judge the shape and checks the range itself, so "+15:00" is
 * outOfRange while a name is other. toUtc takes its minutes unchecked.
 */
#include "ephemeris/FixedZone.h"

namespace {

const int westmostOffsetMinutes = -12 * 60;  // the offsets in use run from -12:00
const int eastmostOffsetMinutes = 14 * 60;   // to +14:00 (Kiribati)

bool digit(char c) { return c >= '0' && c <= '9'; }

// "+05:30" -> 330; false unless the text has exactly that shape.
bool readOffset(const std::string& t, int& minutes) {
    if (t.size() != 6 || (t[0] != '+' && t[0] != '-') || !digit(t[1]) || !digit(t[2]) || t[3] != ':' ||
        !digit(t[4]) || !digit(t[5])) {
        return false;
    }
    const int h = (t[1] - '0') * 10 + (t[2] - '0');
    const int m = (t[4] - '0') * 10 + (t[5] - '0');
    if (m > 59) return false;
    // The sign covers hours and minutes together: "-03:30" gives -(3 * 60 + 30) = -210.
    minutes = (t[0] == '-' ? -1 : 1) * (h * 60 + m);
    return true;
}

}  // namespace

namespace FixedZone {

const char* const accepted =
    "give an IANA time-zone name such as Europe/Paris or UTC, or an offset from UTC from -12:00 to +14:00 "
    "such as +05:30";

Reading read(const std::string& text, int& minutes) {
    if (text == "UTC") {
        minutes = 0;
        return Reading::fixed;
    }
    int offset = 0;
    if (!readOffset(text, offset)) return Reading::other;
    if (offset < westmostOffsetMinutes || offset > eastmostOffsetMinutes) return Reading::outOfRange;
    minutes = offset;
    return Reading::fixed;
}

std::string outOfRangeRefusal(const std::string& text) {
    return "zone \"" + text + "\" is outside the offsets in use: " + accepted;
}

UtcInstant toUtc(int year, int month, int day, const TimeOfDay& time, int minutes) {
    const UtcInstant local = UtcInstant::fromUtc(year, month, day, time.hour, time.minute);
    // Zones east of UTC are ahead of it, so the offset is subtracted: 05:30 at 330 minutes is
    // 00:00 UTC.
    return UtcInstant(local.posixSeconds() - static_cast<std::int64_t>(minutes) * 60);
}

}  // namespace FixedZone
