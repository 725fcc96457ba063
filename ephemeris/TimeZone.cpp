#include "ephemeris/TimeZone.h"

#include <cctz/civil_time.h>

#include <chrono>
#include <cstdio>

namespace {

const int westmostOffsetMinutes = -12 * 60;  // the offsets in use run from -12:00
const int eastmostOffsetMinutes = 14 * 60;   // to +14:00 (Kiribati)

const char* const acceptedZones =
    "give an IANA time-zone name such as Europe/Paris or UTC, or an offset from UTC from -12:00 to +14:00 "
    "such as +05:30";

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
    minutes = (t[0] == '-' ? -1 : 1) * (h * 60 + m);
    return true;
}

// The shape of a tz database name: parts of letters, digits, "_", "-", "+" and "." joined by "/",
// none of them "." or "..", so that a name can only lead to a file inside the database. The
// machine's own setting ("localtime") is refused: a ring must not depend on the machine.
bool zoneNameShape(const std::string& t) {
    if (t.empty() || t.size() > 64 || t == "localtime") return false;
    std::string part;
    for (std::size_t i = 0; i <= t.size(); ++i) {
        const char c = i < t.size() ? t[i] : '/';
        if (c == '/') {
            if (part.empty() || part == "." || part == "..") return false;
            part.clear();
            continue;
        }
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || digit(c) || c == '_' ||
                             c == '-' || c == '+' || c == '.';
        if (!allowed) return false;
        part += c;
    }
    return true;
}

std::string offsetText(int seconds) {
    const int minutes = seconds / 60;
    const int a = minutes < 0 ? -minutes : minutes;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", minutes < 0 ? '-' : '+', a / 60, a % 60);
    return buf;
}

std::string localText(const cctz::civil_second& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d %02d:%02d", static_cast<long long>(c.year()), c.month(),
                  c.day(), c.hour(), c.minute());
    return buf;
}

}  // namespace

TimeZone::TimeZone() : name("UTC"), zone(cctz::utc_time_zone()) {}

bool TimeZone::parse(const std::string& text, TimeZone& out, std::string& error) {
    int minutes = 0;
    if (readOffset(text, minutes)) {
        if (minutes < westmostOffsetMinutes || minutes > eastmostOffsetMinutes) {
            error = "zone \"" + text + "\" is outside the offsets in use: " + acceptedZones;
            return false;
        }
        out.name = text;
        out.zone = cctz::fixed_time_zone(std::chrono::seconds(minutes * 60));
        return true;
    }
    cctz::time_zone loaded;
    if (!zoneNameShape(text) || !cctz::load_time_zone(text, &loaded)) {
        error = "zone \"" + text + "\" is not a known time zone: " + acceptedZones;
        return false;
    }
    out.name = text;
    out.zone = loaded;
    return true;
}

bool TimeZone::toUtc(int year, int month, int day, const TimeOfDay& time, UtcInstant& out,
                     std::string& error) const {
    const cctz::civil_second local(year, month, day, time.hour, time.minute, 0);
    const cctz::time_zone::civil_lookup found = zone.lookup(local);
    if (found.kind != cctz::time_zone::civil_lookup::UNIQUE) {
        // The offsets on either side of the change the local time falls into.
        const std::string before = offsetText(zone.lookup(found.trans - std::chrono::seconds(1)).offset);
        const std::string after = offsetText(zone.lookup(found.trans).offset);
        if (found.kind == cctz::time_zone::civil_lookup::SKIPPED) {
            error = localText(local) + " did not happen in " + name + ": the clocks went from " + before +
                    " to " + after + " then; give a time outside the change";
        } else {
            error = localText(local) + " happened twice in " + name + " (at " + before + " and at " + after +
                    "); give the zone as one of those offsets";
        }
        return false;
    }
    out = UtcInstant(found.pre.time_since_epoch().count());
    return true;
}
