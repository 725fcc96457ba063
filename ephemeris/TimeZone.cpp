#include "ephemeris/TimeZone.h"

#include <cctz/civil_time.h>

#include <chrono>
#include <cstdio>

#include "ephemeris/FixedZone.h"

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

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
    switch (FixedZone::read(text, minutes)) {
    case FixedZone::Reading::outOfRange:
        error = FixedZone::outOfRangeRefusal(text);
        return false;
    case FixedZone::Reading::fixed:
        out.name = text;
        // UTC is the fixed zone of no offset.
        out.zone = cctz::fixed_time_zone(std::chrono::seconds(minutes * 60));
        return true;
    case FixedZone::Reading::other:
        break;
    }
    cctz::time_zone loaded;
    if (!zoneNameShape(text) || !cctz::load_time_zone(text, &loaded)) {
        error = "zone \"" + text + "\" is not a known time zone: " + FixedZone::accepted;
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
