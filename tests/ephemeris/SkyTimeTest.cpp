// The time the precise sky is asked for: a time of day, a zone, the UTC instant of a local date
// and time, and TT. Expected instants are worked by hand from the zones' published rules, leap
// seconds from the IERS's list (Bulletin C), Delta T from the historical table that Espenak and
// Meeus fitted (Morrison and Stephenson 2004, and observed values since 1900).
#include <gtest/gtest.h>

#include <string>

#include "ephemeris/TimeOfDay.h"
#include "ephemeris/TimeZone.h"
#include "ephemeris/UtcInstant.h"

namespace {

TEST(TimeOfDay, ReadsHoursAndMinutesAndRefusesEverythingElse) {
    const struct {
        const char* text;
        bool ok;
        int hour, minute;
    } cases[] = {
        {"00:00", true, 0, 0},  {"23:59", true, 23, 59},   {"20:17", true, 20, 17}, {"09:05", true, 9, 5},
        {"24:00", false, 0, 0}, {"12:60", false, 0, 0},    {"7:30", false, 0, 0},   {"07:3", false, 0, 0},
        {"0730", false, 0, 0},  {"", false, 0, 0},         {"ab:cd", false, 0, 0},  {"12:30 ", false, 0, 0},
        {"-1:00", false, 0, 0}, {"12:30:00", false, 0, 0}, {"1２:30", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        TimeOfDay t(5, 6);
        std::string error;
        EXPECT_EQ(TimeOfDay::parse(c.text, t, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(t.hour, c.hour);
            EXPECT_EQ(t.minute, c.minute);
            EXPECT_EQ(t.text(), c.text);
        } else {
            EXPECT_EQ(t.hour, 5);  // left as it was
            EXPECT_EQ(t.minute, 6);
            EXPECT_EQ(error, std::string("time \"") + c.text +
                                 "\" is not a time of day: give HH:MM from 00:00 to 23:59");
        }
    }
}

TEST(TimeZone, ReadsZoneNamesAndOffsetsAndRefusesEverythingElse) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"UTC", true},
        {"Europe/Paris", true},
        {"America/Argentina/Buenos_Aires", true},
        {"Etc/GMT+5", true},
        {"+05:30", true},
        {"-12:00", true},
        {"+14:00", true},
        {"+00:00", true},
        {"Mars/Olympus", false},
        {"+14:01", false},
        {"-12:30", false},
        {"+5:30", false},
        {"05:30", false},
        {"+05:60", false},
        {"../etc/passwd", false},
        {"/etc/passwd", false},
        {"Europe/../Europe/Paris", false},
        {"localtime", false},
        {"", false},
        {"Europe/Paris ", false},
        {"europe/paris", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        TimeZone zone;
        std::string error;
        EXPECT_EQ(TimeZone::parse(c.text, zone, error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(zone.text(), c.text);
        } else {
            EXPECT_EQ(zone.text(), "UTC");  // left as it was
            EXPECT_NE(error.find(std::string("zone \"") + c.text + "\""), std::string::npos) << error;
            EXPECT_NE(error.find("IANA time-zone name such as Europe/Paris"), std::string::npos) << error;
            EXPECT_NE(error.find("from -12:00 to +14:00"), std::string::npos) << error;
        }
    }
}

TEST(TimeZone, LocalDateAndTimeToUtc) {
    const struct {
        const char* zone;
        int year, month, day, hour, minute;
        const char* utc;
        int seconds;  // seconds past the minute shown
    } cases[] = {
        {"UTC", 1969, 7, 20, 20, 17, "1969-07-20 20:17 UTC", 0},
        {"Europe/Paris", 1969, 7, 20, 21, 17, "1969-07-20 20:17 UTC",
         0},  // CET; France had no summer time then
        {"Europe/Paris", 2024, 7, 1, 12, 0, "2024-07-01 10:00 UTC", 0},   // CEST
        {"Europe/Paris", 2024, 1, 15, 12, 0, "2024-01-15 11:00 UTC", 0},  // CET
        // Summer time after the database's last listed change (2037), by the zone's standing rule.
        {"America/New_York", 2040, 7, 4, 12, 0, "2040-07-04 16:00 UTC", 0},
        {"Europe/Paris", 2999, 7, 1, 12, 0, "2999-07-01 10:00 UTC", 0},
        {"Asia/Kolkata", 2000, 1, 1, 5, 30, "2000-01-01 00:00 UTC", 0},
        {"+05:30", 2000, 1, 1, 0, 0, "1999-12-31 18:30 UTC", 0},
        {"-03:00", 2001, 2, 31, 22, 0, "2001-03-04 01:00 UTC", 0},  // 31 February 2001 is 3 March
        // Paris mean time before standard time (+0:09:21), 999-12-31 23:50:39 UTC.
        {"Europe/Paris", 1000, 1, 1, 0, 0, "0999-12-31 23:50 UTC", 39},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.year) + "-" + std::to_string(c.month) +
                     "-" + std::to_string(c.day));
        TimeZone zone;
        std::string error;
        ASSERT_TRUE(TimeZone::parse(c.zone, zone, error)) << error;
        UtcInstant instant;
        ASSERT_TRUE(zone.toUtc(c.year, c.month, c.day, TimeOfDay(c.hour, c.minute), instant, error)) << error;
        EXPECT_EQ(instant.text(), c.utc);
        const UtcInstant::Fields f = instant.utc();
        EXPECT_EQ(instant.posixSeconds(),
                  UtcInstant::fromUtc(f.year, f.month, f.day, f.hour, f.minute).posixSeconds() + c.seconds);
    }
}

TEST(TimeZone, RefusesALocalTimeSkippedOrRepeatedByAClockChange) {
    TimeZone paris;
    std::string error;
    ASSERT_TRUE(TimeZone::parse("Europe/Paris", paris, error));
    UtcInstant instant(12345);
    // 2024-03-31: 02:00 CET became 03:00 CEST; 2024-10-27: 03:00 CEST became 02:00 CET.
    EXPECT_FALSE(paris.toUtc(2024, 3, 31, TimeOfDay(2, 30), instant, error));
    EXPECT_EQ(
        error,
        "2024-03-31 02:30 did not happen in Europe/Paris: the clocks went from +01:00 to +02:00 then; give a "
        "time outside the change");
    EXPECT_FALSE(paris.toUtc(2024, 10, 27, TimeOfDay(2, 30), instant, error));
    EXPECT_EQ(
        error,
        "2024-10-27 02:30 happened twice in Europe/Paris (at +02:00 and at +01:00); give the zone as one of "
        "those offsets");
    EXPECT_EQ(instant.posixSeconds(), 12345);  // left as it was
    // Either side of the changes is one instant.
    EXPECT_TRUE(paris.toUtc(2024, 3, 31, TimeOfDay(3, 0), instant, error));
    EXPECT_EQ(instant.text(), "2024-03-31 01:00 UTC");
    EXPECT_TRUE(paris.toUtc(2024, 10, 27, TimeOfDay(3, 0), instant, error));
    EXPECT_EQ(instant.text(), "2024-10-27 02:00 UTC");
}

TEST(UtcInstant, CalendarJulianDateAndText) {
    EXPECT_EQ(UtcInstant::fromUtc(1970, 1, 1, 0, 0).posixSeconds(), 0);
    EXPECT_EQ(UtcInstant::fromUtc(2000, 1, 1, 12, 0).julianDateUtc(), 2451545.0);  // J2000.0's date, noon
    // 1000-01-01 of the Gregorian calendar (proleptic) is JD 2086302.5 (swetest -b1.1.1000greg -fJ);
    // of the Julian calendar it would be 2086307.5.
    EXPECT_EQ(UtcInstant::fromUtc(1000, 1, 1, 0, 0).julianDateUtc(), 2086302.5);
    EXPECT_EQ(UtcInstant::fromUtc(3000, 12, 31, 23, 59).text(), "3000-12-31 23:59 UTC");
    EXPECT_EQ(UtcInstant::fromUtc(2001, 2, 31, 0, 0).text(), "2001-03-03 00:00 UTC");
    const UtcInstant::Fields f = UtcInstant::fromUtc(1969, 7, 20, 20, 17).utc();
    EXPECT_EQ(f.year, 1969);
    EXPECT_EQ(f.month, 7);
    EXPECT_EQ(f.day, 20);
    EXPECT_EQ(f.hour, 20);
    EXPECT_EQ(f.minute, 17);
}

TEST(UtcInstant, TaiMinusUtcFollowsTheLeapSeconds) {
    const struct {
        int year, month, day;
        int taiMinusUtc;
    } cases[] = {
        {1972, 1, 1, 10}, {1972, 6, 30, 10},  {1972, 7, 1, 11}, {1973, 1, 1, 12},   {1980, 1, 1, 19},
        {1990, 1, 1, 25}, {1999, 1, 1, 32},   {2006, 1, 1, 33}, {2009, 1, 1, 34},   {2012, 7, 1, 35},
        {2015, 7, 1, 36}, {2016, 12, 31, 36}, {2017, 1, 1, 37}, {2026, 12, 31, 37},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        const UtcInstant instant = UtcInstant::fromUtc(c.year, c.month, c.day, 12, 0);
        EXPECT_EQ(UtcInstant::taiMinusUtcSeconds(instant.posixSeconds()), c.taiMinusUtc);
        EXPECT_DOUBLE_EQ(instant.ttMinusUtcSeconds(), 32.184 + c.taiMinusUtc);
    }
    // After the last leap second UTC keeps its offset: the far future stays at 37 s.
    EXPECT_DOUBLE_EQ(UtcInstant::fromUtc(2900, 1, 1, 0, 0).ttMinusUtcSeconds(), 69.184);
}

TEST(UtcInstant, DeltaTBefore1972FollowsTheHistoricalRecord) {
    const struct {
        int year;
        double deltaT, tolerance;  // seconds
    } cases[] = {
        // Morrison and Stephenson's values, with an uncertainty of 20 s or more before 1700.
        {1000, 1574, 5},
        {1200, 740, 5},
        {1400, 320, 5},
        {1500, 200, 5},
        {1600, 120, 5},
        // Observed.
        {1700, 9, 0.5},
        {1800, 14, 0.5},
        {1900, -2.8, 0.2},
        {1910, 10.4, 0.2},
        {1930, 24.2, 0.2},
        {1950, 29.1, 0.2},
        {1960, 33.2, 0.2},
        {1970, 40.2, 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_NEAR(UtcInstant::fromUtc(c.year, 1, 1, 0, 0).ttMinusUtcSeconds(), c.deltaT, c.tolerance);
    }
    // The fit meets the leap-second era at 1972 within a tenth of a second.
    EXPECT_NEAR(UtcInstant::fromUtc(1971, 12, 31, 23, 59).ttMinusUtcSeconds(),
                UtcInstant::fromUtc(1972, 1, 1, 0, 0).ttMinusUtcSeconds(), 0.1);
    // TT is UTC plus that difference.
    const UtcInstant landing = UtcInstant::fromUtc(1969, 7, 20, 20, 17);
    EXPECT_NEAR((landing.julianDateTT() - landing.julianDateUtc()) * 86400.0, landing.ttMinusUtcSeconds(),
                1e-4);
}

}  // namespace
