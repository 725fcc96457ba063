#pragma once
// The pipeline's sky stage as a loadable library (trivolute_sky_stage, design/SkyModule.cpp):
// RingSky.cpp with libnova, cctz and the date library, and the C++ runtime they bring. The program
// reaches it through design/RingSkyLoaded.cpp for the precise sky, a zone of the tz database and
// the other sky (RingPipeline::moment), so that an export of the model sky in UTC or a fixed
// offset loads none of those libraries; the libraries and the suite link the stage itself.

#include <string>

#include "design/RingPipeline.h"

namespace SkyModule {

// The library's file name, beside the program or under lib/trivolute/.
constexpr const char* libraryFile = "libtrivolute_sky_stage.so";
constexpr const char* stageSymbol = "trivoluteSkyStage";

}  // namespace SkyModule

// The stage's functions, RingPipeline's of the same names. What crosses is the program's own
// plain values and std::string, made from the same headers; nothing throws across.
struct SkyStage {
    bool (*instant)(const RingDesign& design, UtcInstant& out, std::string& problem);
    BodyPositions (*positions)(const RingDesign& design);
    SkyMoment (*moment)(const RingDesign& design, const BodyPositions& positions);
    std::string (*zoneRefusal)(const std::string& text);
    double (*ttMinusUtc)(const UtcInstant& at);
};

// The stage, by this name (dlsym), with this type.
extern "C" const SkyStage* trivoluteSkyStage();
using SkyStageEntry = decltype(&trivoluteSkyStage);
