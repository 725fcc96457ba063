#pragma once
// Finger sizes in the systems jewellers use, from a ring's inner diameter in millimetres (that of
// the largest cylinder inside): ISO 8653 (the inner circumference), US and Canada, UK and
// Australia (letters), Japan, Switzerland. A ring that no system sizes (too small for a finger,
// a bangle, a band through its axis) is said in words. Pure arithmetic.

#include <string>
#include <vector>

class SizeSystems {
public:
    enum class System { iso, us, ukAu, japan, swiss };
    static constexpr int systemCount = 5;
    static const char* name(System system);    // "ISO", "US", "UK/AU", "Japan", "Switzerland"
    static const char* option(System system);  // "iso", "us", "uk", "japan", "swiss"

    // Below this inner diameter no finger fits (US 0 is 11.63 mm, UK A 11.94 mm).
    static constexpr double smallestFinger = 11.5;  // mm
    // Above this inner diameter it goes over the hand: a bangle.
    static constexpr double largestFinger = 25.0;  // mm

    // What no system has, in words ("too small for a finger", "a bangle", "a band through its
    // axis"), or "" for a finger size.
    static std::string noSize(double innerDiameter, bool throughAxis);
    // The nearest size of the system ("ISO 54", "US 6 3/4", "UK N 1/2", "Japan 14",
    // "Switzerland 14"), "smaller than Japan 1" or "larger than UK Z" past the system's own
    // range, or noSize's words.
    static std::string sizeText(System system, double innerDiameter, bool throughAxis);

    // The sizes the system offers, smallest first: its name as sizeText writes it and its
    // inner diameter in mm.
    struct Size {
        std::string name;
        double innerDiameter;
    };
    static std::vector<Size> sizes(System system);
};
