#include "ring/Metals.h"

namespace {

// Densities in g/cm^3. Sources: jewellers' specific-gravity tables as casting houses and
// refiners publish them (the figures most of them agree on; where they give a range, its
// middle), and the makers' data sheets for the printed materials.
const Metal metals[] = {
    {"sterling silver", "sterling-silver", 10.40, true},  // 92.5 % Ag: 10.36-10.41 in SG tables
    {"9k yellow gold", "9k-yellow-gold", 11.20, true},    // 37.5 % Au: 11.1-11.3 by its alloy
    {"14k yellow gold", "14k-yellow-gold", 13.07, true},  // 58.5 % Au: SG tables 13.07
    {"18k yellow gold", "18k-yellow-gold", 15.58, true},  // 75 % Au: SG tables 15.58
    {"22k yellow gold", "22k-yellow-gold", 17.75, true},  // 91.6 % Au: 17.7-17.8
    {"18k white gold", "18k-white-gold", 14.64, true},    // 75 % Au with Pd or Ni: SG tables 14.64
    {"platinum 950", "platinum-950", 20.75, true},        // 95 % Pt: 20.1 (Co) to 21.4 (Ir); Ru 20.7
    {"palladium 950", "palladium-950", 12.00, true},      // 95 % Pd: about 12.0
    {"titanium", "titanium", 4.51, true},                 // grade 2 (commercially pure): 4.51
    {"stainless steel", "stainless-steel", 8.00, true},   // 316L, as printed in metal: 7.9-8.0
    {"bronze", "bronze", 8.80, true},                     // casting bronze (Cu-Sn): 8.7-8.9
    {"resin", "resin", 1.15, false},                      // standard SLA resins' data sheets: 1.1-1.2
    {"plastic (PLA)", "plastic", 1.24, false},            // PLA filament data sheets: 1.24
};

}  // namespace

const Metal* Metals::table() { return metals; }

int Metals::count() { return static_cast<int>(sizeof metals / sizeof metals[0]); }

int Metals::byOption(const std::string& option) {
    for (int m = 0; m < count(); ++m)
        if (option == metals[m].option) return m;
    return -1;
}
