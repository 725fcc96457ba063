/*
 * Turns a solid's measured facts into short texts for the user. problems() tests the facts in a
 * fixed order and line() reports just the front entry, so moving a test changes which problem is
 * read first. Both dereference the facts' process, which must be set beforehand; the metal may be
 * null.
 */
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
    // Rounding comes before the wrap, so 359.6 becomes 360 and then 0. The remainder keeps its
    // sign, so -30 needs the added turn to become 330.
    long whole = std::lround(angle);
    whole %= 360;
    if (whole < 0) whole += 360;
    return std::to_string(whole) + "\xC2\xB0";
}

std::string RingVerdict::wallText(const VerdictFacts& facts, double sectionWall) {
    char text[64];
    // With no wall found, wall and wallAngle carry no measurement, so the section's figure is
    // given without an angle.
    if (!facts.wallFound) {
        std::snprintf(text, sizeof text, "%.2f mm in the section through the axis", sectionWall);
        return text;
    }
    std::snprintf(text, sizeof text, "%.2f mm through the metal, at ", facts.wall);
    return text + degrees(facts.wallAngle);
}

std::string RingVerdict::refusal(const VerdictFacts& facts) {
    if (!facts.crosses) return std::string();
    return "the band passes through itself at " + degrees(facts.crossingAngle);
}

std::vector<std::string> RingVerdict::problems(const VerdictFacts& f, Wording wording) {
    std::vector<std::string> out;
    const bool brief = wording == Wording::brief;
    // Callers build both wordings and one is moved into the list, so each rule keeps its two texts
    // side by side.
    auto add = [&](std::string full, std::string shorter) { out.push_back(brief ? std::move(shorter) : std::move(full)); };
    if (f.crosses) add(refusal(f), "crosses itself at " + degrees(f.crossingAngle));
    const MakingProcess& p = *f.process;
    // Strict comparison, here and in the rules below: a measure exactly at its bound passes.
    if (f.wallFound && f.wall < p.thinnestWall)
        add("wall " + mm(f.wall, 2) + " mm at " + degrees(f.wallAngle) + ", needs " + bound(p.thinnestWall),
            "wall " + mm(f.wall, 2) + " at " + degrees(f.wallAngle) + " < " + bound(p.thinnestWall));
    if (f.inscribed) {
        if (f.stroke < p.finestStroke)
            add("letters' strokes " + mm(f.stroke, 2) + " mm, need " + bound(p.finestStroke),
                "strokes " + mm(f.stroke, 2) + " mm < " + bound(p.finestStroke));
        if (f.depth < p.shallowestCut)
            add("letters " + mm(f.depth, 2) + " mm deep, need " + bound(p.shallowestCut),
                "letters " + mm(f.depth, 2) + " deep < " + bound(p.shallowestCut));
    }
    if (f.bandHeight > highestBand)
        add("band " + mm(f.bandHeight, 1) + " mm high: a ring is rarely over " + bound(highestBand),
            "band " + mm(f.bandHeight, 1) + " mm high > " + bound(highestBand));
    if (f.bandHeight < lowestBand)
        add("band " + mm(f.bandHeight, 1) + " mm high: a ring is rarely under " + bound(lowestBand),
            "band " + mm(f.bandHeight, 1) + " mm high < " + bound(lowestBand));
    if (f.bandThickness > thickestBand)
        add("band " + mm(f.bandThickness, 1) + " mm thick: a ring is rarely over " + bound(thickestBand),
            "band " + mm(f.bandThickness, 1) + " mm thick > " + bound(thickestBand));
    // The usual weight limit is given for silver, so it is turned into a volume and back into
    // grams of this metal: one half as dense as silver gets 10 g instead of 20. Without a metal
    // the rule is skipped.
    if (f.metal != nullptr) {
        const Metal& silver = Metals::table()[Metals::sterlingSilver()];
        const double heaviest = heaviestSilverBand / silver.density * f.metal->density;
        const double weight = Metals::weight(f.volume, *f.metal);
        const std::string most = mm(heaviest, heaviest < 10 ? 1 : 0);
        if (weight > heaviest)
            add(mm(weight, 1) + " g of " + f.metal->name + ": a ring of it rarely weighs over " + most,
                "heavy: " + mm(weight, weight < 1000 ? 1 : 0) + " g > " + most);
    }
    // A bound of 0 switches this rule off. The laid flag keeps an unmeasured width, 0 by default,
    // from being reported as too narrow.
    if (p.narrowestFirstLayer > 0 && f.laid && f.firstLayerWidth < p.narrowestFirstLayer)
        add("rests on " + mm(f.firstLayerWidth, 2) + " mm in its first layer, needs " + bound(p.narrowestFirstLayer),
            "first layer " + mm(f.firstLayerWidth, 2) + " < " + bound(p.narrowestFirstLayer));
    return out;
}

std::string RingVerdict::line(const VerdictFacts& facts) {
    const std::vector<std::string> found = problems(facts);
    return std::string(facts.process->name) + ": " + (found.empty() ? std::string("ready") : found.front());
}
