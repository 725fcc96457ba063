// Calendar dates as the window shows them: names of months, leap years and days past the end
// of a month, checked against a printed calendar.

#include <gtest/gtest.h>

#include "ephemeris/CalendarDate.h"

TEST(CalendarDate, TextsAndRollOver) {
    const struct {
        int y, m, d;
        const char* label;
        const char* iso;  // of the real day
    } cases[] = {
        {1969, 7, 20, "20 July 1969", "1969-07-20"},
        {2000, 1, 1, "1 January 2000", "2000-01-01"},
        {2001, 2, 31, "31 February 2001 = 3 March 2001", "2001-03-03"},
        {2000, 2, 31, "31 February 2000 = 2 March 2000", "2000-03-02"},  // 2000 is a leap year
        {1900, 2, 29, "29 February 1900 = 1 March 1900", "1900-03-01"},  // 1900 is not
        {2004, 2, 29, "29 February 2004", "2004-02-29"},
        {2030, 11, 31, "31 November 2030 = 1 December 2030", "2030-12-01"},
        {1999, 12, 31, "31 December 1999", "1999-12-31"},
        {1987, 4, 31, "31 April 1987 = 1 May 1987", "1987-05-01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const CalendarDate date(c.y, c.m, c.d);
        EXPECT_EQ(date.labelText(), c.label);
        EXPECT_EQ(date.rolledOver().isoText(), c.iso);
    }
}
