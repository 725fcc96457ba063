#pragma once
// The part of the pipeline's sky stage that needs neither the tz database nor the planetary theory:
// a design of the model sky whose zone is UTC or a fixed offset (ephemeris/FixedZone.h). The whole
// stage (RingSky.cpp) places the model's rows with it; the program's stand-in for the stage
// (RingSkyLoaded.cpp) answers such a design with it alone and opens the sky library
// (design/SkyModule.h) for every other.

#include <string>

#include "design/RingDesign.h"
#include "ephemeris/UtcInstant.h"

namespace ModelSky {

// Whether the design is one of those: the model sky, in "UTC" or an offset of the shape
// "+HH:MM" (one outside the offsets in use is refused here too).
bool answers(const RingDesign& design);
// RingPipeline::instant of a design it answers.
bool instant(const RingDesign& design, UtcInstant& out, std::string& problem);
// The design's date at 00:00 UTC: the instant of a design whose own cannot be had.
UtcInstant midnight(const RingDesign& design);
// Rows 0 to 9 of the model at the instant, as RingPipeline::positions gives them: the instant's
// UTC date, hour and minute, or the design's date as given when the instant is its midnight.
void rows(const RingDesign& design, const UtcInstant& at, double (*rows)[3]);

}  // namespace ModelSky
