// The pipeline's inscription stage in the web page's build, which has no outline font, Clipper or
// CGAL to cut letters with: a design with a text is refused, one without is left as it is.

#include "design/RingPipeline.h"

double RingPipeline::thinnestStroke(const RingDesign&, double) { return 0; }

std::string RingPipeline::inscribe(const RingDesign& design, const SweptBore*, RingSolid&, RingInscription& out,
                                   bool) {
    out = RingInscription();
    if (design.inscription.empty()) return std::string();
    return "the web page cuts no inscription";
}
