#pragma once
// A day of the Gregorian calendar and its texts, for showing which date the positions are
// computed for. A day past the end of its month counts on into the next months, as the day
// number of Planet does. Plain arithmetic; no time zone, no clock.

#include <string>

class CalendarDate {
public:
    CalendarDate(int year, int month, int day) : year(year), month(month), day(day) {}

    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);  // month 1 to 12

    // The real day this one names: 31 February 2001 is 3 March 2001. Months outside 1 to 12
    // and days below 1 are taken as they are.
    CalendarDate rolledOver() const;

    // "20 July 1969".
    std::string longText() const;
    // "1969-07-20".
    std::string isoText() const;
    // longText, and for a day past the month's end " = " and the day it rolls over to.
    std::string labelText() const;

    int year, month, day;
};
