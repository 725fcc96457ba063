#pragma once
// A time of day to the minute, read from the text "HH:MM" (00:00 to 23:59). Plain data and a
// parser; what zone it is in is TimeZone's business.

#include <string>

class TimeOfDay {
public:
    TimeOfDay() = default;
    TimeOfDay(int hour, int minute) : hour(hour), minute(minute) {}

    // Reads exactly two digits, ":" and two digits; false and a message naming what is accepted
    // for anything else, out is then left as it was.
    static bool parse(const std::string& text, TimeOfDay& out, std::string& error);

    // "20:17".
    std::string text() const;

    int hour = 0;    // 0 to 23
    int minute = 0;  // 0 to 59
};
