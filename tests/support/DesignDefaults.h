#pragma once
// The design document "designxml" as the program writes it with every value at its default, in
// the order of the panel's controls: what a test writes beside a settings file when its case is
// the settings file alone, so that the design document gives every value and nothing is said of it.

#include <string>

namespace testing_support {

inline const std::string designDefaults =
    "<SKY value=\"model\" />\n<TIME value=\"00:00\" />\n<ZONE value=\"UTC\" />\n<OTHER_SKY value=\"hidden\" />\n"
    "<BORE value=\"as-drawn\" />\n<DOME value=\"0.3\" />\n<PROCESS value=\"cast\" />\n"
    "<METAL value=\"sterling-silver\" />\n<SHRINKAGE value=\"0\" />\n<BAND_WIDTH value=\"free\" />\n"
    "<SIZE_SYSTEM value=\"iso\" />\n"
    "<INSCRIPTION value=\"\" />\n<INSCRIPTION_HEIGHT value=\"0\" />\n<INSCRIPTION_DEPTH value=\"0.3\" />\n"
    "<INSCRIPTION_ANGLE value=\"0\" />\n";

}  // namespace testing_support
