// The pipeline's sky stage in the program: a design of the model sky in UTC or a fixed offset
// needs nothing more (ModelSky); the precise sky, a zone of the tz database and the other sky
// open the sky library (design/SkyModule.h) on first use and are worked out there. The program
// links this file in place of design/RingSky.cpp.

#include <cmath>

#include "design/ModelSky.h"
#include "design/SkyModule.h"
#include "ephemeris/FixedZone.h"
#include "kit/LoadableModule.h"

namespace {

// The library's stage, looked up once per process, whichever thread asks first (a batch builds on
// many); nullptr when it cannot be opened, and then why says so.
const SkyStage* loadedStage(std::string& why) {
    static std::string failure;
    static const SkyStage* const stage = [] {
        const auto entry = reinterpret_cast<SkyStageEntry>(
            LoadableModule::entry(SkyModule::libraryFile, SkyModule::stageSymbol, failure));
        return entry == nullptr ? nullptr : entry();
    }();
    if (stage == nullptr) why = "the precise sky and the time zones cannot be had: " + failure;
    return stage;
}

}  // namespace

std::string RingPipeline::zoneRefusal(const std::string& text) {
    int minutes = 0;
    switch (FixedZone::read(text, minutes)) {
    case FixedZone::Reading::fixed:
        return std::string();
    case FixedZone::Reading::outOfRange:
        return FixedZone::outOfRangeRefusal(text);
    case FixedZone::Reading::other:
        break;
    }
    std::string why;
    const SkyStage* stage = loadedStage(why);
    return stage == nullptr ? why : stage->zoneRefusal(text);
}

bool RingPipeline::instant(const RingDesign& design, UtcInstant& out, std::string& problem) {
    if (ModelSky::answers(design)) return ModelSky::instant(design, out, problem);
    const SkyStage* stage = loadedStage(problem);
    return stage != nullptr && stage->instant(design, out, problem);
}

BodyPositions RingPipeline::positions(const RingDesign& design) {
    if (ModelSky::answers(design)) {
        BodyPositions out;
        UtcInstant at;
        std::string problem;
        if (!ModelSky::instant(design, at, problem)) at = ModelSky::midnight(design);
        ModelSky::rows(design, at, out.rows);
        return out;
    }
    // Without the library every row stays at the origin; the design's instant then says why
    // (instant above), which refuses its ring.
    std::string why;
    const SkyStage* stage = loadedStage(why);
    return stage == nullptr ? BodyPositions() : stage->positions(design);
}

SkyMoment RingPipeline::instantMoment(const RingDesign& design) {
    SkyMoment m;
    if (!instant(design, m.instant, m.problem)) m.instant = ModelSky::midnight(design);
    return m;
}

SkyMoment RingPipeline::moment(const RingDesign& design, const BodyPositions& positions) {
    std::string why;
    const SkyStage* stage = loadedStage(why);
    if (stage != nullptr) return stage->moment(design, positions);
    SkyMoment m = instantMoment(design);
    if (m.problem.empty()) m.problem = why;
    return m;
}

double RingPipeline::ttMinusUtc(const UtcInstant& at) {
    // The leap-second table is the library's: without it there is no TT (NaN), and the design's
    // moment says why (moment above).
    std::string why;
    const SkyStage* stage = loadedStage(why);
    return stage == nullptr ? std::nan("") : stage->ttMinusUtc(at);
}
