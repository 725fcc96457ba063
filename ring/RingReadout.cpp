#include "ring/RingReadout.h"

#include <cassert>
#include <cstdio>

#include "ring/RingSize.h"

RingReadout::RingReadout() {
    for (std::string& line : lines_) line.reserve(lineLength + 16);
}

const char* RingReadout::obstacle(const RingMeasure& measure) {
    if (measure.noTriangle())
        return measure.equalCorners() ? "no triangle: two bodies the same" : "no triangle: bodies in a line";
    if (measure.throughAxis()) return "band touches/crosses the axis";
    if (measure.wallTooThin()) return "wall under 0.8 mm: too thin";
    return "";
}

void RingReadout::update(const RingSolid& solid) {
    measure_.measure(solid);
    const double inner = measure_.innerDiameter();
    // Written into fixed buffers and assigned: the lines keep their storage from one drag to
    // the next.
    char text[64];
    if (RingSize::bangle(inner)) {
        std::snprintf(text, sizeof text, "inner %.1f mm  bangle", inner);
    } else {
        std::snprintf(text, sizeof text, "inner %.1f mm  ISO %d  US %s", inner, RingSize::iso(inner),
                      RingSize::usText(RingSize::us(inner)).c_str());
    }
    lines_[0] = text;
    // Long figures (a ring of the outer planets at a large scale) lose the spaces first, then
    // the decimals.
    const double band = measure_.bandHeight(), thickness = measure_.radialThickness(),
                 wall = measure_.thinnestWall();
    const char* const forms[] = {"band %.1f x %.1f mm  wall %.2f mm", "band %.1fx%.1f wall %.2f mm",
                                 "band %.0fx%.0f wall %.1f mm"};
    for (const char* form : forms) {
        const int length = std::snprintf(text, sizeof text, form, band, thickness, wall);
        if (length >= 0 && static_cast<std::size_t>(length) <= lineLength) break;
    }
    lines_[1] = text;

    const char* what = obstacle(measure_);
    volume_ = 0;
    if (what[0] != '\0') {
        lines_[2] = what;
        return;
    }
    volume_ = solid.signedVolume();
    const RingSize::Metal& silver = RingSize::metals[0];
    const double grams = RingSize::weight(volume_, silver.density);
    // "~": the weight is an estimate (alloys vary); the line has no room for more.
    std::snprintf(text, sizeof text, "ready to print, ~%.1f g silver", grams);
    lines_[2] = text;
}
