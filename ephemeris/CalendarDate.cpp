/*
 * Carries days past a month's end into later months and writes dates as text. The label compares a
 * date with its rolled-over form, which rests on the month lengths and leap rule here. The methods
 * leave the date itself unchanged.
 */
#include "ephemeris/CalendarDate.h"

#include <cstdio>

namespace {

const char* const monthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};

bool validMonth(int month) { return month >= 1 && month <= 12; }

}  // namespace

bool CalendarDate::isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int CalendarDate::daysInMonth(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 would index past the table, so it counts as 31 days.
    if (!validMonth(m)) return 31;
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

CalendarDate CalendarDate::rolledOver() const {
    if (!validMonth(month) || day < 1) return *this;
    CalendarDate d = *this;
    // Month lengths come off one at a time, so 32 December 2001 becomes 1 January 2002.
    while (d.day > daysInMonth(d.year, d.month)) {
        d.day -= daysInMonth(d.year, d.month);
        if (++d.month > 12) {
            d.month = 1;
            ++d.year;
        }
    }
    return d;
}

std::string CalendarDate::longText() const {
    char buf[64];
    if (validMonth(month)) {
        std::snprintf(buf, sizeof buf, "%d %s %d", day, monthNames[month - 1], year);
    } else {
        // Such a month has no name to look up, so month 13 prints as 5.13.2001.
        std::snprintf(buf, sizeof buf, "%d.%d.%d", day, month, year);
    }
    return buf;
}

std::string CalendarDate::isoText() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

std::string CalendarDate::labelText() const {
    const CalendarDate real = rolledOver();
    if (real.year == year && real.month == month && real.day == day) return longText();
    return longText() + " = " + real.longText();
}
