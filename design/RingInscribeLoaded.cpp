// The pipeline's inscription stage in the program: a design without a text needs nothing more; one
// with a text opens the inscription library (design/InscribeModule.h) on first use and cuts through
// it. The program links this file in place of design/RingInscribe.cpp.

#include "design/InscribeModule.h"
#include "kit/LoadableModule.h"

double RingPipeline::thinnestStroke(const RingDesign& design, double letterHeight) {
    static std::string failure;
    static const StrokeEntry entry = [] {
        return reinterpret_cast<StrokeEntry>(
            LoadableModule::entry(InscribeModule::libraryFile, InscribeModule::strokeSymbol, failure));
    }();
    return entry != nullptr ? entry(design, letterHeight) : 0;
}

std::string RingPipeline::inscribe(const RingDesign& design, const SweptBore* bore, RingSolid& solid,
                                   RingInscription& out, bool measureStroke) {
    out = RingInscription();
    if (design.inscription.empty()) return std::string();
    // Looked up once per process, whichever thread asks first (a batch builds on many).
    static std::string failure;
    static const InscribeEntry entry = [] {
        return reinterpret_cast<InscribeEntry>(
            LoadableModule::entry(InscribeModule::libraryFile, InscribeModule::inscribeSymbol, failure));
    }();
    if (entry == nullptr) return "the inscription cannot be cut: " + failure;
    std::string why;
    entry(design, bore, solid, out, measureStroke, why);
    return why;
}
