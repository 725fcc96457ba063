#include "ring/SizeSystems.h"

#include <cmath>

#include "kit/ofConstants.h"

namespace {

// Sources. ISO 8653: the size is the inner circumference in mm (whole sizes). US and Canada: the
// inner diameter is 0.458 + 0.032 x size inches (quarter sizes). UK and Australia: BS 6820's
// letters, A at 37.5 mm of inner circumference and 1.25 mm a letter (half letters between).
// Japan: the inner diameter is (n + 38) / 3 mm. Switzerland (and Italy, Spain): ISO less 40.
constexpr double usBase = 0.458, usStep = 0.032, inch = 25.4;  // inches, inches a size, mm
constexpr double ukA = 37.5, ukStep = 1.25;                    // mm of circumference
constexpr int isoFirst = 41, isoLast = 76, usLast = 16, japanFirst = 1, japanLast = 30;
constexpr int swissFirst = 1, swissLast = 36;
constexpr int ukLetters = 26;

std::string quarters(int q) {
    // q quarters of a size: "6", "6 1/4", "6 1/2", "6 3/4".
    static const char* const part[] = {"", " 1/4", " 1/2", " 3/4"};
    return std::to_string(q / 4) + part[q % 4];
}

std::string ukName(int halves) {
    std::string s(1, static_cast<char>('A' + halves / 2));
    if (halves % 2) s += " 1/2";
    return s;
}

}  // namespace

const char* SizeSystems::name(System system) {
    switch (system) {
        case System::us:
            return "US";
        case System::ukAu:
            return "UK/AU";
        case System::japan:
            return "Japan";
        case System::swiss:
            return "Switzerland";
        default:
            return "ISO";
    }
}

const char* SizeSystems::option(System system) {
    switch (system) {
        case System::us:
            return "us";
        case System::ukAu:
            return "uk";
        case System::japan:
            return "japan";
        case System::swiss:
            return "swiss";
        default:
            return "iso";
    }
}

std::string SizeSystems::noSize(double innerDiameter, bool throughAxis) {
    if (throughAxis || !(innerDiameter > 0)) return "a band through its axis";
    if (innerDiameter < smallestFinger) return "too small for a finger";
    if (innerDiameter > largestFinger) return "a bangle";
    return std::string();
}

std::vector<SizeSystems::Size> SizeSystems::sizes(System system) {
    std::vector<Size> out;
    switch (system) {
        case System::iso:
            for (int n = isoFirst; n <= isoLast; ++n) out.push_back({"ISO " + std::to_string(n), n / ofPi});
            break;
        case System::us:
            for (int q = 0; q <= 4 * usLast; ++q)
                out.push_back({"US " + quarters(q), (usBase + usStep * q / 4.0) * inch});
            break;
        case System::ukAu:
            for (int h = 0; h <= 2 * (ukLetters - 1); ++h)
                out.push_back({"UK " + ukName(h), (ukA + ukStep * h / 2.0) / ofPi});
            break;
        case System::japan:
            for (int n = japanFirst; n <= japanLast; ++n)
                out.push_back({"Japan " + std::to_string(n), (n + 38) / 3.0});
            break;
        case System::swiss:
            for (int n = swissFirst; n <= swissLast; ++n)
                out.push_back({"Switzerland " + std::to_string(n), (n + 40) / ofPi});
            break;
    }
    return out;
}

std::string SizeSystems::sizeText(System system, double innerDiameter, bool throughAxis) {
    const std::string none = noSize(innerDiameter, throughAxis);
    if (!none.empty()) return none;
    const std::vector<Size> all = sizes(system);
    // Past the first or last size by more than half a step: that system has none for it.
    const double firstStep = all[1].innerDiameter - all[0].innerDiameter;
    const double lastStep = all.back().innerDiameter - all[all.size() - 2].innerDiameter;
    if (innerDiameter < all.front().innerDiameter - firstStep / 2) return "smaller than " + all.front().name;
    if (innerDiameter > all.back().innerDiameter + lastStep / 2) return "larger than " + all.back().name;
    std::size_t best = 0;
    for (std::size_t k = 1; k < all.size(); ++k)
        if (std::fabs(all[k].innerDiameter - innerDiameter) <
            std::fabs(all[best].innerDiameter - innerDiameter))
            best = k;
    return all[best].name;
}
