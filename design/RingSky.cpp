// The pipeline's sky stage: the instant of a design's date, time and zone (cctz, the tz
// database), the model or the precise sky (VSOP87 through libnova) at it, the other sky and the
// model's offset. The web page's build, which has neither library, uses RingSkyModelOnly.cpp.
#include <cmath>
#include <string>

#include "design/RingPipeline.h"
#include "ephemeris/ModelOffset.h"
#include "ephemeris/Planet.h"
#include "ephemeris/PreciseSky.h"
#include "ephemeris/TimeOfDay.h"
#include "ephemeris/TimeZone.h"

std::string RingPipeline::timeRefusal(const std::string& text) {
    TimeOfDay time;
    std::string problem;
    return TimeOfDay::parse(text, time, problem) ? std::string() : problem;
}

std::string RingPipeline::zoneRefusal(const std::string& text) {
    TimeZone zone;
    std::string problem;
    return TimeZone::parse(text, zone, problem) ? std::string() : problem;
}

bool RingPipeline::instant(const RingDesign& design, UtcInstant& out, std::string& problem) {
    TimeOfDay time;
    TimeZone zone;
    UtcInstant at;
    if (!TimeOfDay::parse(design.time, time, problem) || !TimeZone::parse(design.zone, zone, problem) ||
        !zone.toUtc(design.year, design.month, design.day, time, at, problem)) {
        return false;
    }
    if (design.sky == precise && !PreciseSky::covers(at)) {
        problem = "the precise sky covers the years " + PreciseSky::yearRangeText();
        return false;
    }
    out = at;
    return true;
}

namespace {

// The design's instant, or its date at 00:00 UTC when it names none.
UtcInstant instantOrMidnight(const RingDesign& design, std::string& problem) {
    UtcInstant at;
    if (!RingPipeline::instant(design, at, problem))
        at = UtcInstant::fromUtc(design.year, design.month, design.day, 0, 0);
    return at;
}

void modelRows(const RingDesign& design, const UtcInstant& at, double (*rows)[3]) {
    // Its own ephemeris each time: Planet keeps instrumentation state, and the chain shares none.
    Planet planet;
    if (at.posixSeconds() ==
        UtcInstant::fromUtc(design.year, design.month, design.day, 0, 0).posixSeconds()) {
        // The date as given, as the model has always been called: a day past the month's end
        // counts on in its own calendar.
        planet.getCoordinates(design.year, design.month, design.day, 0, 0, rows);
        return;
    }
    const UtcInstant::Fields f = at.utc();
    planet.getCoordinates(f.year, f.month, f.day, f.hour, f.minute, rows);
}

void preciseRows(const UtcInstant& at, double (*rows)[3]) {
    // Outside the covered years (which a design only reaches past the checks of its inputs) every
    // row stays at the origin.
    if (PreciseSky::covers(at)) PreciseSky().getCoordinates(at, rows);
}

}  // namespace

BodyPositions RingPipeline::positions(const RingDesign& design) {
    BodyPositions out;
    std::string problem;
    const UtcInstant at = instantOrMidnight(design, problem);
    if (design.sky == precise) {
        preciseRows(at, out.rows);
    } else {
        modelRows(design, at, out.rows);
    }
    return out;
}

SkyMoment RingPipeline::instantMoment(const RingDesign& design) {
    SkyMoment m;
    m.instant = instantOrMidnight(design, m.problem);
    return m;
}

SkyMoment RingPipeline::moment(const RingDesign& design, const BodyPositions& positions) {
    SkyMoment m = instantMoment(design);
    BodyPositions modelAtInstant;
    if (design.sky == precise) {
        // Rows Planet leaves unwritten keep NaN, so the offset can name them; the Sun, which it
        // never writes, is at the origin.
        for (auto& row : m.other.rows) row[0] = row[1] = row[2] = std::nan("");
        m.other.rows[0][0] = m.other.rows[0][1] = m.other.rows[0][2] = 0.0;
        modelRows(design, m.instant, m.other.rows);
        modelAtInstant = m.other;
    } else {
        preciseRows(m.instant, m.other.rows);
        modelAtInstant = positions;
    }
    const BodyPositions& preciseAtInstant = design.sky == precise ? positions : m.other;
    int bodies[3];
    bodiesOf(design, bodies);
    m.offset = ModelOffset::largest(modelAtInstant.rows, preciseAtInstant.rows, bodies, design.scale);
    return m;
}
