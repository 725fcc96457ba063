// The instant's Terrestrial Time: TAI - UTC from the tz database's leap-second table through
// Howard Hinnant's date library, which reads the database's files. Apart from the calendar
// (UtcInstant.cpp), so that what needs no leap second links no date library.
#include <date/tz.h>

#include <chrono>

#include "ephemeris/UtcInstant.h"

namespace {

const double ttMinusTaiSeconds = 32.184;        // fixed by the definition of TT
const std::int64_t utcLeapEraStart = 63072000;  // 1972-01-01 00:00 UTC, when TAI - UTC became 10 s

}  // namespace

int UtcInstant::taiMinusUtcSeconds(std::int64_t posixSeconds) {
    // utc_clock counts the inserted leap seconds that sys_time (the POSIX count) leaves out; the
    // first was inserted at the end of 1972-06-30, when TAI - UTC was already 10 s.
    // The leap seconds are the tz database's, which the date library reads on first use: read
    // once under this static's guard, so that the threads of a batch never race on its loading.
    static const bool loaded = (date::get_tzdb(), true);
    (void)loaded;
    const date::sys_seconds sys{std::chrono::seconds(posixSeconds)};
    const auto utc = date::utc_clock::from_sys(sys);
    const auto inserted = utc.time_since_epoch() - sys.time_since_epoch();
    return 10 + static_cast<int>(inserted.count());
}

double UtcInstant::ttMinusUtcSeconds() const {
    if (seconds >= utcLeapEraStart) {
        return ttMinusTaiSeconds + taiMinusUtcSeconds(seconds);
    }
    // Decimal year on the Gregorian mean year; the fits vary by well under a second in a month.
    const double decimalYear = 2000.0 + (julianDateUtc() - 2451544.5) / 365.2425;
    return deltaTSeconds(decimalYear);
}

double UtcInstant::julianDateTT() const {
    return unixEpochJulianDate + (seconds + ttMinusUtcSeconds()) / secondsPerDay;
}

