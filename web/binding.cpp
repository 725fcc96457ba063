// The web page's entry to the ring: a plain C interface over the program's own chain (the
// parameter table, RingDesign, RingPipeline, the readout, sizes and the STL bytes), compiled to
// WebAssembly. One design and its build are held at a time: the page sets the design's values
// row by row of the table, builds, and reads what the build made. Arrays are handed out as
// addresses into the module's memory, valid until the next build; texts as NUL-terminated UTF-8.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/DesignOptions.h"
#include "app/ExportLocation.h"
#include "design/ParameterTable.h"
#include "design/RingDesign.h"
#include "design/RingPipeline.h"
#include "ring/Metals.h"
#include "ring/RingLaying.h"
#include "ring/RingReadout.h"
#include "ring/RingSize.h"
#include "ring/RingStl.h"
#include "ring/RingSweep.h"
#include "ring/RingVerdict.h"

namespace {

// The figures the page shows beside the readout, one array so the page reads them in one go.
enum Figure {
    innerDiameterFigure,
    circumferenceFigure,
    bandHeightFigure,
    radialThicknessFigure,
    thinnestWallFigure,
    volumeFigure,
    usFigure,
    isoFigure,
    japanFigure,
    swissFigure,
    bangleFigure,
    noTriangleFigure,
    equalCornersFigure,
    throughAxisFigure,
    wallTooThinFigure,
    printableFigure,
    samplesFigure,
    trianglesFigure,
    deviationFigure,
    toleranceFigure,
    weightFigure,  // then one per material of Metals
};

int figureCount() { return weightFigure + Metals::count(); }

// Per strip vertex of the preview: position, then normal.
constexpr int previewFloatsPerVertex = 6;
constexpr int previewFloatCount =
    RingSweep::stripsPerRing * RingSweep::stripVertexCount * previewFloatsPerVertex;

struct Held {
    RingDesign design = RingDesign::defaults();
    RingBuild build;
    RingReadout readout;
    RingSweep sweep;  // the screen's ring, for the preview
    RingSolid laid;   // the build's solid as the files lie: made on the first ask after a build
    bool laidMade = false;
    std::string stl;
    std::string text;  // the last text handed out
    std::vector<double> figures = std::vector<double>(static_cast<std::size_t>(figureCount()));
    float preview[previewFloatCount] = {};
    std::vector<std::uint32_t> triangles;
};

Held& held() {
    static Held* h = new Held();
    return *h;
}

// The solid as every file lies it (RingLaying, as the desktop's exporter lays it).
const RingSolid& laidSolid() {
    Held& h = held();
    if (!h.laidMade) {
        h.laid = RingLaying::laid(h.build.solid);
        h.laidMade = true;
    }
    return h.laid;
}

const char* handOut(std::string text) {
    Held& h = held();
    h.text = std::move(text);
    return h.text.c_str();
}

// The table's rows with the tolerance after them: the page addresses a row by its place here.
// The design document's rows (the sky, the time and its zone) are not the page's: it makes the
// model at 00:00 UTC, their defaults.
std::vector<const ParameterTable::Parameter*> rows() {
    std::vector<const ParameterTable::Parameter*> out;
    for (const ParameterTable::Parameter& p : ParameterTable::parameters()) out.push_back(&p);
    out.push_back(&ParameterTable::tolerance());
    return out;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

// A JSON string of any text: newlines and the other control characters escaped.
std::string quotedJson(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string quoted(const char* text) { return text == nullptr ? "null" : quoted(std::string(text)); }

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string list(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t k = 0; k < items.size(); ++k) out += (k ? "," : "") + quoted(items[k]);
    return out + "]";
}

void takeFigures(Held& h) {
    const RingMeasure& m = h.build.measure;
    const double inner = m.innerDiameter();
    const bool solid = !m.noTriangle() && !m.throughAxis();
    double* f = h.figures.data();
    f[innerDiameterFigure] = inner;
    f[circumferenceFigure] = 3.14159265358979323846 * inner;
    f[bandHeightFigure] = m.bandHeight();
    f[radialThicknessFigure] = m.radialThickness();
    f[thinnestWallFigure] = m.thinnestWall();
    f[volumeFigure] = solid ? h.build.solid.signedVolume() : 0.0;
    f[usFigure] = RingSize::us(inner);
    f[isoFigure] = RingSize::iso(inner);
    f[japanFigure] = RingSize::japanese(inner);
    f[swissFigure] = RingSize::swiss(inner);
    f[bangleFigure] = RingSize::bangle(inner) ? 1 : 0;
    f[noTriangleFigure] = m.noTriangle() ? 1 : 0;
    f[equalCornersFigure] = m.equalCorners() ? 1 : 0;
    f[throughAxisFigure] = m.throughAxis() ? 1 : 0;
    f[wallTooThinFigure] = m.wallTooThin() ? 1 : 0;
    f[printableFigure] = m.printable() ? 1 : 0;
    f[samplesFigure] = h.build.solid.samples;
    f[trianglesFigure] = static_cast<double>(h.build.solid.triangles.size());
    f[deviationFigure] = h.build.solid.deviation;
    f[toleranceFigure] = h.build.solid.tolerance;
    for (int k = 0; k < Metals::count(); ++k)
        f[weightFigure + k] = solid ? Metals::weight(f[volumeFigure], Metals::table()[k]) : 0.0;
}

}  // namespace

extern "C" {

// The parameter table as JSON, for the page to make its controls, address keys and command-line
// options from: the rows (the tolerance last), the bodies, the sizes and the metals.
EMSCRIPTEN_KEEPALIVE const char* tv_table() {
    std::string out = "{\"parameters\":[";
    const auto all = rows();
    for (std::size_t k = 0; k < all.size(); ++k) {
        const ParameterTable::Parameter& p = *all[k];
        out += std::string(k ? "," : "") + "{\"row\":" + std::to_string(k) + ",\"key\":" + quoted(p.key) +
               ",\"panel\":" + std::to_string(p.panel) + ",\"label\":" + quoted(p.label) + ",\"kind\":" +
               quoted(p.kind == ParameterTable::Kind::Choice ? "choice" : p.kind == ParameterTable::Kind::Text ? "text" : "number") +
               ",\"whole\":" + (p.whole ? "true" : "false") + ",\"default\":" + number(p.defaultValue) +
               ",\"min\":" + number(p.min) + ",\"max\":" + number(p.max) + ",\"unit\":" + quoted(p.unit) +
               ",\"option\":" + quoted(p.option) + ",\"help\":" + quoted(p.help) + ",\"items\":" + list(p.items) +
               ",\"optionNames\":" + list(p.optionNames) + ",\"defaultText\":" + quoted(p.defaultText) + "}";
    }
    out += "],\"bodies\":{\"items\":" + list(ParameterTable::bodyItems()) +
           ",\"optionNames\":" + list(ParameterTable::bodyOptionNames()) + "}";
    std::vector<std::string> isoItems;
    for (int iso = RingSize::smallestIso; iso <= RingSize::largestIso; ++iso) isoItems.push_back(RingSize::isoItem(iso));
    out += ",\"sizes\":{\"smallestIso\":" + std::to_string(RingSize::smallestIso) +
           ",\"largestIso\":" + std::to_string(RingSize::largestIso) + ",\"isoItems\":" + list(isoItems) +
           ",\"bangleInnerDiameter\":" + number(RingSize::bangleInnerDiameter) + "}";
    std::vector<std::string> metals;
    for (int m = 0; m < Metals::count(); ++m) metals.push_back(Metals::table()[m].name);
    out += ",\"metals\":" + list(metals) + "}";
    return handOut(out);
}

// The held design back to the table's defaults, then one row's value as the table's set takes
// it (a choice's index, a number as the panel holds it). A text row keeps its default: 0.
EMSCRIPTEN_KEEPALIVE void tv_design_defaults() { held().design = RingDesign::defaults(); }
EMSCRIPTEN_KEEPALIVE int tv_design_set(int row, double value) {
    const auto all = rows();
    if (row < 0 || row >= static_cast<int>(all.size()) || all[row]->set == nullptr) return 0;
    all[row]->set(held().design, value);
    return 1;
}

// The radius that gives the held design's file solid this inner diameter (mm), as "ring size:"
// and --size solve it; the caller checks it against the radius range.
EMSCRIPTEN_KEEPALIVE double tv_radius_for_inner_diameter(double innerDiameter) {
    const RingDesign& d = held().design;
    return RingPipeline::radiusForInnerDiameter(d, RingPipeline::triangle(d, RingPipeline::positions(d)),
                                                innerDiameter);
}

// Builds the held design through the pipeline, with its readout and the screen's strips for the
// preview. Returns 1 when the solid may be written as a file, 0 when it is refused (tv_refusal).
EMSCRIPTEN_KEEPALIVE int tv_build() {
    Held& h = held();
    h.build = RingPipeline::build(h.design);
    h.readout.measured(h.build.measure, RingPipeline::revolvesUncut(h.build));
    if (!h.build.verdict.empty()) {
        h.readout.judged(h.build.facts);
    } else if (!h.build.refusal.empty()) {
        h.readout.refused(h.build.refusal);
    }
    const SweepInput in = RingPipeline::sweepInput(h.design, h.build.triangle);
    h.sweep.rebuild(in.shapeMode, in.ringRadius, in.ringOffsetY, in.cornerX, in.cornerY, in.waveCycle, in.waveWidth);
    h.stl.clear();
    h.laid = RingSolid();
    h.laidMade = false;
    takeFigures(h);
    return h.build.refusal.empty() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double tv_inner_diameter_of_iso(int iso) { return RingSize::innerDiameterOfIso(iso); }
EMSCRIPTEN_KEEPALIVE double tv_inner_diameter_of_us(double us) { return RingSize::innerDiameterOfUs(us); }
EMSCRIPTEN_KEEPALIVE const char* tv_us_text(double us) { return handOut(RingSize::usText(us)); }

EMSCRIPTEN_KEEPALIVE const char* tv_readout_line(int line) {
    if (line < 0 || line >= RingReadout::lineCount) return handOut("");
    return handOut(held().readout.line(line));
}
EMSCRIPTEN_KEEPALIVE const char* tv_refusal() { return held().build.refusal.c_str(); }
// The thinnest wall as --info gives it: through the metal where it was found, else the section's.
EMSCRIPTEN_KEEPALIVE const char* tv_wall_text() {
    return handOut(RingVerdict::wallText(held().build.facts, held().build.measure.thinnestWall()));
}
// The verdict in full, as --info gives it ("cast in metal: wall 0.62 mm at 212°, needs 0.8"), or
// "" when the solid was refused before it was judged.
EMSCRIPTEN_KEEPALIVE const char* tv_verdict() { return held().build.verdict.c_str(); }
EMSCRIPTEN_KEEPALIVE int tv_figure_count() { return figureCount(); }
EMSCRIPTEN_KEEPALIVE const double* tv_figures() { return held().figures.data(); }

// Rows 0 to 9 of x, y, z in astronomical units (row 0 the Sun at the origin).
EMSCRIPTEN_KEEPALIVE const double* tv_positions() { return &held().build.positions.rows[0][0]; }
// The bodies in the order the ring winds them, and the section's corners in millimetres.
EMSCRIPTEN_KEEPALIVE const int* tv_order() { return held().build.triangle.order; }
EMSCRIPTEN_KEEPALIVE const float* tv_triangle_x() { return held().build.triangle.x; }
EMSCRIPTEN_KEEPALIVE const float* tv_triangle_y() { return held().build.triangle.y; }

// The screen's three strips as the window draws them: strip s, vertex v at
// (s * stripVertexCount + v) * 6, position then normal; each strip is a triangle strip.
EMSCRIPTEN_KEEPALIVE int tv_strip_count() { return RingSweep::stripsPerRing; }
EMSCRIPTEN_KEEPALIVE int tv_strip_vertex_count() { return RingSweep::stripVertexCount; }
EMSCRIPTEN_KEEPALIVE const float* tv_strips() {
    Held& h = held();
    float* out = h.preview;
    for (int s = 0; s < RingSweep::stripsPerRing; ++s) {
        for (int v = 0; v < RingSweep::stripVertexCount; ++v) {
            const ofVec3f& p = h.sweep.vertices[s][v];
            const ofVec3f& n = h.sweep.normals[s][v];
            *out++ = p.x, *out++ = p.y, *out++ = p.z;
            *out++ = n.x, *out++ = n.y, *out++ = n.z;
        }
    }
    return h.preview;
}

// The file's solid, laid as the files are (the axis along z, the band on z = 0): vertices as x,
// y, z floats, triangles as three indices.
EMSCRIPTEN_KEEPALIVE int tv_solid_vertex_count() { return static_cast<int>(laidSolid().vertices.size()); }
EMSCRIPTEN_KEEPALIVE int tv_solid_triangle_count() { return static_cast<int>(laidSolid().triangles.size()); }
EMSCRIPTEN_KEEPALIVE const float* tv_solid_vertices() { return &laidSolid().vertices[0].x; }
EMSCRIPTEN_KEEPALIVE const std::uint32_t* tv_solid_triangles() {
    Held& h = held();
    h.triangles.clear();
    for (const RingSolid::Triangle& t : laidSolid().triangles) h.triangles.insert(h.triangles.end(), t.begin(), t.end());
    return h.triangles.data();
}

// The STL file's bytes, as the exporter writes them (laid); tv_stl_size after tv_stl.
EMSCRIPTEN_KEEPALIVE const char* tv_stl() {
    Held& h = held();
    h.stl = RingStl::bytes(laidSolid());
    return h.stl.data();
}

// The 3MF package's metadata for the held design, as the desktop's exporter writes it: a JSON
// array of [name, value] pairs, in order.
EMSCRIPTEN_KEEPALIVE const char* tv_metadata() {
    std::string out = "[";
    bool first = true;
    for (const auto& entry : DesignOptions::threeMfMetadata(held().design)) {
        out += std::string(first ? "" : ",") + "[" + quoted(entry.first) + "," + quotedJson(entry.second) + "]";
        first = false;
    }
    return handOut(out + "]");
}
EMSCRIPTEN_KEEPALIVE int tv_stl_size() { return static_cast<int>(held().stl.size()); }

// The file name, without extension, that the window's export gives the held design: the date
// and the three bodies as its lists name them.
EMSCRIPTEN_KEEPALIVE const char* tv_base_name() {
    const RingDesign& d = held().design;
    int bodies[3];
    RingPipeline::bodiesOf(d, bodies);
    const std::string names[3] = {ParameterTable::bodyItems()[bodies[0]], ParameterTable::bodyItems()[bodies[1]],
                                  ParameterTable::bodyItems()[bodies[2]]};
    return handOut(ExportLocation::baseName(d.year, d.month, d.day, names));
}

}  // extern "C"
