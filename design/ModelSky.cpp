#include "design/ModelSky.h"

#include "design/RingPipeline.h"
#include "ephemeris/FixedZone.h"
#include "ephemeris/Planet.h"
#include "ephemeris/TimeOfDay.h"

namespace ModelSky {

bool answers(const RingDesign& design) {
    int minutes = 0;
    return design.sky == RingPipeline::model && FixedZone::read(design.zone, minutes) != FixedZone::Reading::other;
}

bool instant(const RingDesign& design, UtcInstant& out, std::string& problem) {
    // In the order the whole stage reads them: the time, then the zone.
    TimeOfDay time;
    if (!TimeOfDay::parse(design.time, time, problem)) return false;
    int minutes = 0;
    if (FixedZone::read(design.zone, minutes) != FixedZone::Reading::fixed) {
        problem = FixedZone::outOfRangeRefusal(design.zone);
        return false;
    }
    out = FixedZone::toUtc(design.year, design.month, design.day, time, minutes);
    return true;
}

UtcInstant midnight(const RingDesign& design) { return UtcInstant::fromUtc(design.year, design.month, design.day, 0, 0); }

void rows(const RingDesign& design, const UtcInstant& at, double (*rows)[3]) {
    // Its own ephemeris each time: Planet keeps instrumentation state, and the chain shares none.
    Planet planet;
    if (at.posixSeconds() == midnight(design).posixSeconds()) {
        // The date as given, as the model has always been called: a day past the month's end
        // counts on in its own calendar.
        planet.getCoordinates(design.year, design.month, design.day, 0, 0, rows);
        return;
    }
    const UtcInstant::Fields f = at.utc();
    planet.getCoordinates(f.year, f.month, f.day, f.hour, f.minute, rows);
}

}  // namespace ModelSky

// Needs nothing but the text: the same in the whole stage and in the program's stand-in.
std::string RingPipeline::timeRefusal(const std::string& text) {
    TimeOfDay time;
    std::string problem;
    return TimeOfDay::parse(text, time, problem) ? std::string() : problem;
}
