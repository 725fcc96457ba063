/*
 * Turns a ring's measure and its verdict into three lines of text held in lines_. A call to
 * measured rewrites all three and leaves a placeholder in the last; judged, weighed or refused
 * then replaces that one, so they belong after measured, which would wipe their result. Widths are
 * counted in UTF-8 characters, not bytes, and text that is too long is mostly handled by trying
 * shorter wordings in turn, with cutting as the last resort.
 */
#include "ring/RingReadout.h"

#include <cstdio>
#include <vector>

#include "ring/RingSize.h"

namespace {

// "~6.2 g": an estimate, alloys vary.
std::string grams(double volume, const Metal& material) {
    // The form is chosen on the unrounded weight, so 99.96 still prints as "~100.0 g".
    const double weight = Metals::weight(volume, material);
    char text[32];
    std::snprintf(text, sizeof text, weight < 100 ? "~%.1f g" : "~%.0f g", weight);
    return text;
}

// The text cut to the line's length, whole characters, "..." at the end when cut.
std::string fitted(const std::string& text) {
    if (RingReadout::characters(text) <= RingReadout::lineLength) return text;
    std::string out;
    std::size_t count = 0;
    // Stops at 29 characters, which leaves room for the three dots within 32. Here count runs in
    // characters while at and end run in bytes, so a multi-byte character is copied whole.
    for (std::size_t at = 0; at < text.size() && count + 3 < RingReadout::lineLength; ++count) {
        std::size_t end = at + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        out.append(text, at, end - at);
        at = end;
    }
    return out + "...";
}

}  // namespace

RingReadout::RingReadout() {
    // Reserved in bytes while lineLength counts characters: the 16 spare bytes leave room for
    // multi-byte ones.
    for (std::string& line : lines_) line.reserve(lineLength + 16);
}

std::size_t RingReadout::characters(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

const char* RingReadout::obstacle(const RingMeasure& measure) {
    // Must come before the wall test: a section under 1e-4 mm is also under 0.8 mm and would be
    // reported as merely thin.
    if (measure.noTriangle())
        return measure.equalCorners() ? "no triangle: two bodies the same" : "no triangle: bodies in a line";
    if (measure.throughAxis()) return "band touches/crosses the axis";
    if (measure.wallTooThin()) return "wall under 0.8 mm: too thin";
    return "";
}

void RingReadout::measured(const RingMeasure& measure, bool wallInSection) {
    const double inner = measure.innerDiameter();
    // Written into fixed buffers and assigned: the lines keep their storage from one drag to
    // the next.
    char text[96];
    const std::string none = SizeSystems::noSize(inner, measure.throughAxis());
    if (RingSize::bangle(inner)) {
        std::snprintf(text, sizeof text, "inner %.1f mm  bangle", inner);
    } else if (sizeSystem_ == SizeSystems::System::iso && none.empty()) {
        // For example 17.2 mm gives ISO 54 and US 6.75, a line of 30 characters.
        std::snprintf(text, sizeof text, "inner %.1f mm  ISO %d  US %s", inner, RingSize::iso(inner),
                      RingSize::usText(RingSize::us(inner)).c_str());
    } else {
        // The chosen system's size beside ISO's, or the words for a ring no system sizes; the
        // first form that fits the line.
        const std::string size = none.empty() ? SizeSystems::sizeText(sizeSystem_, inner, false) : none;
        const bool withIso = none.empty() && sizeSystem_ != SizeSystems::System::iso;
        std::snprintf(text, sizeof text, "inner %.1f mm  ISO %d  %s", inner, RingSize::iso(inner), size.c_str());
        if (!withIso || characters(text) > lineLength)
            std::snprintf(text, sizeof text, "inner %.1f mm  %s", inner, size.c_str());
        if (characters(text) > lineLength) std::snprintf(text, sizeof text, "%.1f mm: %s", inner, size.c_str());
    }
    lines_[0] = text;
    // A negative wall makes bandLine leave the wall out.
    const double wall = wallInSection ? measure.thinnestWall() : -1;
    bandLine(measure.bandHeight(), measure.radialThickness(), wall, text, sizeof text);
    lines_[1] = text;
    lines_[2] = measuringText;
}

void RingReadout::bandLine(double band, double thickness, double wall, char* text, std::size_t size) {
    // Long figures (a ring of the outer planets at a large scale) lose the spaces first, then
    // the decimals.
    const char* const withWall[] = {"band %.1f x %.1f mm  wall %.2f mm", "band %.1fx%.1f wall %.2f mm",
                                    "band %.0fx%.0f wall %.1f mm"};
    const char* const withoutWall[] = {"band %.1f x %.1f mm", "band %.1fx%.1f mm", "band %.0fx%.0f mm"};
    // The two arrays must keep the same number of forms, or this choice between them does not
    // compile.
    for (const char* form : wall >= 0 ? withWall : withoutWall) {
        // The forms without a wall ignore the surplus argument. With wall 1.85, a band of 12.3 x
        // 2.1 fills exactly 32 characters; 12.3 x 10.4 needs 33 and takes the second form.
        const int length = std::snprintf(text, size, form, band, thickness, wall);
        if (length >= 0 && static_cast<std::size_t>(length) <= lineLength) break;
    }
}

std::string RingReadout::verdictLine(const VerdictFacts& facts) {
    const std::string process = facts.process->name;
    const std::vector<std::string> full = RingVerdict::problems(facts);
    const std::vector<std::string> brief = RingVerdict::problems(facts, RingVerdict::Wording::brief);
    // Without a metal the weight is empty, and the forms below simply repeat each other; process,
    // however, must not be null.
    const std::string weight = facts.metal != nullptr ? ", " + grams(facts.volume, *facts.metal) : std::string();
    const std::string what = full.empty() ? std::string("ready") : full.front();
    const std::string shorter = brief.empty() ? std::string("ready") : brief.front();
    const std::string forms[] = {process + ": " + what + weight, process + ": " + shorter + weight,
                                 process + ": " + what, process + ": " + shorter, shorter + weight};
    for (const std::string& form : forms)
        if (characters(form) <= lineLength) return form;
    return fitted(shorter);
}

void RingReadout::judged(const VerdictFacts& facts) {
    if (facts.wallFound) {
        char text[96];
        bandLine(facts.bandHeight, facts.bandThickness, facts.wall, text, sizeof text);
        lines_[1] = text;
    }
    lines_[2] = verdictLine(facts);
}

void RingReadout::weighed(const Metal& material, double volume) {
    const std::string named = grams(volume, material) + " " + material.name;
    // The material's name is dropped whole rather than cut, so the weight stays readable.
    lines_[2] = characters(named) <= lineLength ? named : grams(volume, material);
}

void RingReadout::refused(const std::string& why) { lines_[2] = fitted(why); }
