// The inscription library's entry point (see design/InscribeModule.h).

#include "design/InscribeModule.h"

// Exports the pipeline's inscription stage and its stroke measure under unmangled names with
// default visibility, so that dlsym finds them even where the build hides symbols; the first hands
// the stage's returned reason back through why, overwriting what it held.
extern "C" __attribute__((visibility("default"))) void trivoluteInscribe(const RingDesign& design,
                                                                          const SweptBore* bore, RingSolid& solid,
                                                                          RingInscription& out, bool measureStroke,
                                                                          std::string& why) {
    why = RingPipeline::inscribe(design, bore, solid, out, measureStroke);
}

extern "C" __attribute__((visibility("default"))) double trivoluteThinnestStroke(const RingDesign& design,
                                                                                double letterHeight) {
    return RingPipeline::thinnestStroke(design, letterHeight);
}
