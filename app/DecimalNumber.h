#pragma once
// Numbers as the command line takes them: plain decimal notation only (an optional sign,
// digits with at most one point, an optional exponent), read the same in every locale, and
// ranges compared before any rounding to float. Pure functions on text; no locale, no I/O.

#include <string>

class DecimalNumber {
public:
    // True when the whole text is a number in plain decimal notation, "-1.5", "+20", ".5",
    // "3.", "2e-1", whose value is finite; value is then the double nearest to it. Hex, "inf",
    // "nan", spaces, a comma for the point and anything after the number are refused.
    static bool parse(const std::string& text, double& value);

    // Whether value lies within [min, max], each limit taken as the decimal it is written as
    // (the shortest decimal that reads back as that float: 0.2f is 0.2), so that a value
    // outside the range by less than a float's rounding is outside.
    static bool within(double value, float min, float max);

    // The shortest decimal text that reads back as this float: "0.2", "20", "50".
    static std::string shortest(float value);
};
