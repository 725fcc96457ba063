#pragma once
// A design's values as the command line takes them, each option once and in the parameter
// table's order ("--date 1969-07-20", "--bodies earth,mars,venus", "--scale 2", ...), and what a
// file says of the design it was made from: the sheet's values and its command, and the 3MF
// package's metadata, all from these. Pure functions of the design; no GL, no I/O.

#include <string>
#include <utility>
#include <vector>

#include "design/RingDesign.h"

class DesignOptions {
public:
    struct Value {
        std::string option;  // "--scale"
        std::string name;    // the row's name as the sheet shows it: "triangle scale"
        std::string value;   // as the option takes it: "2", "wave-all", "1969-07-20"
        std::string unit;    // "mm/AU", or empty
    };

    // The values that make the ring: --date and --bodies from their three rows, a choice by its
    // option name, a number by the shortest decimal that reads back as the value the design
    // holds, a text when it is not empty; the inscription's numbers only with a text. How it is
    // made (bore, dome, process, metal, shrinkage) where it differs from the defaults, or always
    // when every is true.
    static std::vector<Value> values(const RingDesign& design, bool everyMakingChoice);

    // The design's day as --date takes it: a day past the month's end is the day it rolls over
    // to, which the positions are computed for.
    static std::string isoDate(const RingDesign& design);
    // A body's name for a person: "Mercury" (the panel's lists keep their own spelling).
    static std::string bodyName(int body);

    // What the program calls itself in --version and in its files.
    static constexpr const char* application = "trivolute 1.0";

    // The 3MF package's metadata, in the names every 3MF reader knows (lib3mf 1.x reads no
    // other): "Title", the day and the bodies ("Ring of 20 July 1969, Earth, Mars, Venus");
    // "Application"; "Description", every value of values(design, true), one a line, as
    // "date: 1969-07-20" with the option's name.
    static std::vector<std::pair<std::string, std::string>> threeMfMetadata(const RingDesign& design);
};
