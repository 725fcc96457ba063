#pragma once
// The pipeline's inscription stage as a loadable library (trivolute_inscribe,
// design/InscribeModule.cpp): RingPipeline::inscribe with FreeType, Clipper and CGAL. The program
// reaches the stage through it (design/RingInscribeLoaded.cpp), so that a process that cuts no
// inscription loads none of those libraries; the libraries and the suite link the stage itself
// (design/RingInscribe.cpp).

#include <string>

#include "design/RingPipeline.h"

namespace InscribeModule {

// The library's file name, beside the program or under lib/trivolute/.
constexpr const char* libraryFile = "libtrivolute_inscribe.so";
constexpr const char* inscribeSymbol = "trivoluteInscribe";
constexpr const char* strokeSymbol = "trivoluteThinnestStroke";

}  // namespace InscribeModule

// RingPipeline::inscribe, by this name (dlsym), with this type: the reason in why (empty when done).
extern "C" void trivoluteInscribe(const RingDesign& design, const SweptBore* bore, RingSolid& solid,
                                  RingInscription& out, bool measureStroke, std::string& why);
using InscribeEntry = decltype(&trivoluteInscribe);
// RingPipeline::thinnestStroke, by this name.
extern "C" double trivoluteThinnestStroke(const RingDesign& design, double letterHeight);
using StrokeEntry = decltype(&trivoluteThinnestStroke);
