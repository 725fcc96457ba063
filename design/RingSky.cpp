// The pipeline's sky stage: the instant of a design's date, time and zone (cctz, the tz
// database), the model or the precise sky (VSOP87 through libnova) at it, the other sky, the
// model's offset, and TT - UTC (the date library's leap seconds). The web page's build, which has
// none of those libraries, uses RingSkyModelOnly.cpp; the program reaches this file through the
// sky library (SkyModule.h, RingSkyLoaded.cpp).
#include <cmath>
#include <string>

#include "design/ModelSky.h"
#include "design/RingPipeline.h"
#include "ephemeris/ModelOffset.h"
#include "ephemeris/PreciseSky.h"
#include "ephemeris/TimeOfDay.h"
#include "ephemeris/TimeZone.h"

std::string RingPipeline::zoneRefusal(const std::string& text) {
    TimeZone zone;
    std::string problem;
    return TimeZone::parse(text, zone, problem) ? std::string() : problem;
}

double RingPipeline::ttMinusUtc(const UtcInstant& at) { return at.ttMinusUtcSeconds(); }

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
    if (!RingPipeline::instant(design, at, problem)) at = ModelSky::midnight(design);
    return at;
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
        ModelSky::rows(design, at, out.rows);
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
        ModelSky::rows(design, m.instant, m.other.rows);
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
