/*
 * Converts between HH:MM text and a time of day; text pads both numbers to two digits, so parse
 * can read its result back.
 */
#include "ephemeris/TimeOfDay.h"

#include <cstdio>

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool TimeOfDay::parse(const std::string& text, TimeOfDay& out, std::string& error) {
    const bool shaped = text.size() == 5 && digit(text[0]) && digit(text[1]) && text[2] == ':' &&
                        digit(text[3]) && digit(text[4]);
    // Digits are taken only from shaped text, since shorter text lacks these positions.
    const int h = shaped ? (text[0] - '0') * 10 + (text[1] - '0') : 0;
    const int m = shaped ? (text[3] - '0') * 10 + (text[4] - '0') : 0;
    if (!shaped || h > 23 || m > 59) {
        error = "time \"" + text + "\" is not a time of day: give HH:MM from 00:00 to 23:59";
        return false;
    }
    out = TimeOfDay(h, m);
    return true;
}

std::string TimeOfDay::text() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", hour, minute);
    return buf;
}
