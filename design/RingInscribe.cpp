// The pipeline's inscription stage, apart from the rest of the chain: it needs FreeType, Clipper
// and CGAL, which the web page's build has none of (RingInscribeNone.cpp stands in there).

#include <algorithm>

#include "design/RingPipeline.h"
#include "ring/BoreProfile.h"
#include "ring/InscriptionFont.h"
#include "ring/InscriptionLayout.h"
#include "ring/InscriptionText.h"

// Cuts a design's text into the inside of a finished ring and reports the figures of the cut. The
// text is decoded, the font opened and the letters laid out, each step needing the one before; a
// step that fails ends the work, giving 0 here and the reason as a string from inscribe. Given the
// letter height that inscribe reports, this method lays the same letters again, so their thinnest
// stroke can be measured later than the cut.
double RingPipeline::thinnestStroke(const RingDesign& design, double letterHeight) {
    std::u32string text;
    std::string why;
    InscriptionFont font;
    InscriptionLayout layout;
    if (!InscriptionText::decode(design.inscription, text, why) || !font.open(InscriptionFont::defaultPath, why) ||
        !InscriptionLayout::lay(text, font, letterHeight, design.tolerance, layout, why))
        return 0;
    return layout.thinnestStroke();
}

std::string RingPipeline::inscribe(const RingDesign& design, const SweptBore* bore, RingSolid& solid,
                                   RingInscription& out, bool measureStroke) {
    // Cleared before any return, so a refusal or an empty text leaves no figures of an earlier
    // ring.
    out = RingInscription();
    if (design.inscription.empty()) return std::string();
    std::u32string text;
    std::string why;
    if (!InscriptionText::decode(design.inscription, text, why)) return why;
    // The caller passes null when no bore of revolution was swept; design.bore then only picks the
    // wording.
    if (bore == nullptr) {
        if (design.bore <= 0) {
            return "an inscription is cut into a bore of revolution, and this ring's inside is none: take "
                   "the bore "
                   "flat, or comfort where the band keeps its height round the ring";
        }
        return std::string("an inscription is cut into a bore of revolution, and this ring's ") +
               BoreProfile::panelName(BoreProfile::kindOf(design.bore)) +
               " bore moves with its shape mode round the ring";
    }
    InscriptionPlacement placement;
    placement.angle = design.inscriptionAngle;
    placement.depth = design.inscriptionDepth;
    placement.tolerance = design.tolerance;
    // A height of 0 is worked out from the bore's height at the inscription's own angle, read
    // before the cut changes the vertices.
    const double height = design.inscriptionHeight > 0
                              ? design.inscriptionHeight
                              : InscriptionLayout::defaultLetterHeight(
                                    InscriptionCut::boreHeightAt(solid.vertices, *bore, placement.angle));
    InscriptionFont font;
    InscriptionLayout layout;
    if (!font.open(InscriptionFont::defaultPath, why) ||
        !InscriptionLayout::lay(text, font, height, placement.tolerance, layout, why))
        return why;
    // Taken now because the cut works on the solid in place; 300 before and 295 after gives a
    // removed volume of 5.
    const double before = solid.signedVolume();
    InscriptionCut::Figures figures;
    if (!InscriptionCut::cut(solid.vertices, solid.triangles, *bore, layout, placement, why, &figures)) return why;
    // A layout without regions is no error, but the ring then counts as uncut.
    out.cut = !layout.regions.empty();
    out.letterHeight = height;
    out.depth = placement.depth;
    out.area = layout.area();
    out.removedVolume = before - solid.signedVolume();
    out.thinnestStroke = measureStroke ? layout.thinnestStroke() : 0;
    out.outlines = std::move(figures.outlines);
    return std::string();
}
