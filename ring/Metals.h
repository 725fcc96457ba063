#pragma once
// What a ring can be made of, with its density for a weight estimate: the alloys jewellers quote,
// and the resin and plastic of the printed processes. Each figure is a typical one, beside its
// source in Metals.cpp; alloys vary by maker, so a weight from them is an estimate. Data only.

#include <string>

struct Metal {
    const char* name;    // as the "metal:" list shows it and the sheet writes it
    const char* option;  // as --metal takes it
    double density;      // g/cm^3
    bool metal;          // false for the resin and the plastic
};

class Metals {
public:
    static const Metal* table();
    static int count();
    static int sterlingSilver() { return 0; }
    // The index of the material named as --metal takes it, or -1.
    static int byOption(const std::string& option);
    // Grams from a volume in mm^3.
    static double weight(double volume, const Metal& metal) { return volume * metal.density / 1000.0; }
};
