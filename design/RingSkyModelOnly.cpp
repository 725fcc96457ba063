// The pipeline's sky stage in the web page's build, which has no time-zone database and no
// planetary theory: the model at 00:00 UTC of the design's date, as it has always been asked for;
// another time, zone or sky is refused with that reason.
#include <string>

#include "design/RingPipeline.h"
#include "ephemeris/Planet.h"

namespace {

const char* const modelOnly = "the page makes rings of the model sky at 00:00 UTC only";

bool modelAtMidnightUtc(const RingDesign& design) {
    return design.sky == RingPipeline::model && design.time == "00:00" && design.zone == "UTC";
}

// Days from 1970-01-01 to a day of the proleptic Gregorian calendar (H. Hinnant's days_from_civil);
// days past a month's end count on.
long long daysFromCivil(long long y, int m, int d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

std::string RingPipeline::timeRefusal(const std::string& text) {
    return text == "00:00" ? std::string() : modelOnly;
}

std::string RingPipeline::zoneRefusal(const std::string& text) {
    return text == "UTC" ? std::string() : modelOnly;
}

bool RingPipeline::instant(const RingDesign& design, UtcInstant& out, std::string& problem) {
    if (!modelAtMidnightUtc(design)) {
        problem = modelOnly;
        return false;
    }
    out = UtcInstant(daysFromCivil(design.year, design.month, design.day) * 86400);
    return true;
}

BodyPositions RingPipeline::positions(const RingDesign& design) {
    BodyPositions out;
    // Its own ephemeris each time: Planet keeps instrumentation state, and the chain shares none.
    Planet().getCoordinates(design.year, design.month, design.day, 0, 0, out.rows);
    return out;
}

SkyMoment RingPipeline::instantMoment(const RingDesign& design) {
    SkyMoment m;
    if (!instant(design, m.instant, m.problem))
        m.instant = UtcInstant(daysFromCivil(design.year, design.month, design.day) * 86400);
    return m;
}

SkyMoment RingPipeline::moment(const RingDesign& design, const BodyPositions& positions) {
    (void)positions;
    // No other sky to hold the model against: its rows stay at the origin and no offset is told.
    return instantMoment(design);
}
