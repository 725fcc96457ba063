// Writes a plain band (ISO 54: 17.2 mm bore, 1.8 mm thick, 4 mm high) with an inscription cut
// into its bore as a binary STL, for pictures of the letters read back from the file
// (scripts/inscription-picture.sh). No display.
//
//   trivolute_inscribed_band BAND.stl [TEXT] [flat|comfort] [ANGLE]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ring/InscriptionCut.h"
#include "ring/InscriptionText.h"
#include "tests/support/TestBand.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 5) {
        std::fprintf(stderr, "usage: %s BAND.stl [TEXT] [flat|comfort] [ANGLE]\n", argv[0]);
        return 2;
    }
    const std::string text = argc > 2 ? argv[2] : "20\u00B7VII\u00B71969 \u2641\u2642\u2640";
    const bool comfort = argc > 3 && std::string(argv[3]) == "comfort";
    InscriptionPlacement placement;
    if (argc > 4) placement.angle = std::atof(argv[4]);
    TestBand band =
        comfort ? TestBand::make(8.6, 10.4, 4, 0.3, 720, 17) : TestBand::make(8.6, 10.4, 4, 0, 720, 2);

    std::u32string decoded;
    std::string why;
    InscriptionFont font;
    InscriptionLayout layout;
    if (!InscriptionText::decode(text, decoded, why) || !font.open(InscriptionFont::defaultPath, why) ||
        !InscriptionLayout::lay(decoded, font, InscriptionLayout::defaultLetterHeight(4), placement.tolerance,
                                layout, why) ||
        !InscriptionCut::cut(band.vertices, band.triangles, band.bore, layout, placement, why)) {
        std::fprintf(stderr, "inscription: %s\n", why.c_str());
        return 2;
    }
    if (!band.writeStl(argv[1])) {
        std::fprintf(stderr, "%s: cannot write\n", argv[1]);
        return 1;
    }
    return 0;
}
