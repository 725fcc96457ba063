#include "ring/RingVerdict.h"

#include <cmath>
#include <cstdio>

namespace {

std::string mm(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A bound as the verdict names it: "0.8", "12", "0.45".
std::string bound(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

std::string RingVerdict::degrees(double angle) {
    long whole = std::lround(angle);
    whole %= 360;
    if (whole < 0) whole += 360;
    return std::to_string(whole) + "\xC2\xB0";
}

std::string RingVerdict::refusal(const VerdictFacts& facts) {
    if (!facts.crosses) return std::string();
    return "the band passes through itself at " + degrees(facts.crossingAngle);
}

std::vector<std::string> RingVerdict::problems(const VerdictFacts& f) {
    std::vector<std::string> out;
    if (f.crosses) out.push_back(refusal(f));
    const MakingProcess& p = *f.process;
    if (f.wallFound && f.wall < p.thinnestWall)
        out.push_back("wall " + mm(f.wall, 2) + " mm at " + degrees(f.wallAngle) + ", needs " +
                      bound(p.thinnestWall));
    if (f.inscribed) {
        if (f.stroke < p.finestStroke)
            out.push_back("letters' strokes " + mm(f.stroke, 2) + " mm, need " + bound(p.finestStroke));
        if (f.depth < p.shallowestCut)
            out.push_back("letters " + mm(f.depth, 2) + " mm deep, need " + bound(p.shallowestCut));
    }
    if (f.bandHeight > highestBand)
        out.push_back("band " + mm(f.bandHeight, 1) + " mm high: a ring is rarely over " +
                      bound(highestBand));
    if (f.bandHeight < lowestBand)
        out.push_back("band " + mm(f.bandHeight, 1) + " mm high: a ring is rarely under " +
                      bound(lowestBand));
    if (f.bandThickness > thickestBand)
        out.push_back("band " + mm(f.bandThickness, 1) + " mm thick: a ring is rarely over " +
                      bound(thickestBand));
    if (f.metal != nullptr) {
        const Metal& silver = Metals::table()[Metals::sterlingSilver()];
        const double heaviest = heaviestSilverBand / silver.density * f.metal->density;
        const double weight = Metals::weight(f.volume, *f.metal);
        if (weight > heaviest)
            out.push_back(mm(weight, 1) + " g of " + f.metal->name + ": a ring of it rarely weighs over " +
                          mm(heaviest, heaviest < 10 ? 1 : 0));
    }
    if (p.printed && f.laid && f.firstLayerWidth < narrowestFirstLayer)
        out.push_back("rests on " + mm(f.firstLayerWidth, 2) + " mm in its first layer, needs " +
                      bound(narrowestFirstLayer));
    return out;
}

std::string RingVerdict::line(const VerdictFacts& facts) {
    const std::vector<std::string> found = problems(facts);
    return std::string(facts.process->name) + ": " + (found.empty() ? std::string("ready") : found.front());
}
