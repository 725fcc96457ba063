/*
 * Turns a built ring into the content of its sheet and opens the library that draws it. One list
 * of option values feeds both the readable lines and the shell command, so the two agree on what
 * the design holds. The sheet joins these with the build's triangle, positions and mesh and with
 * two finished texts split into lines. Loading is separate from all this: its state is shared by
 * the whole process behind a mutex, and the first call's outcome serves every later one.
 */
#include "app/RingShowing.h"


#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>

#include "app/DesignOptions.h"
#include "design/ParameterTable.h"
#include "ephemeris/CalendarDate.h"
#include "kit/LoadableModule.h"
#include "ring/Metals.h"

namespace {

// A word for a shell: quoted when it holds anything but letters, digits and -_.,:/+=.
std::string shellWord(const std::string& word) {
    // An empty word counts as not plain and comes out as '', since a shell would drop it and the
    // option before it would lose its value.
    bool plain = !word.empty();
    for (unsigned char c : word) plain = plain && (std::isalnum(c) || std::string("-_.,:/+=").find(c) != std::string::npos);
    if (plain) return word;
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The design's values as the sheet and its command show them: how it is made only where it
// differs from the defaults.
std::vector<DesignOptions::Value> optionValues(const RingDesign& design) { return DesignOptions::values(design, false); }

std::string bodyName(int body) { return DesignOptions::bodyName(body); }

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Blank lines are kept and a final newline adds none: "a\n\nb\n" gives "a", "" and "b".
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

std::string RingShowing::metalOf(const RingDesign& design) {
    // The index is checked before it reaches the table; one out of range shows as sterling silver.
    const int metal = design.metal >= 0 && design.metal < Metals::count() ? design.metal : Metals::sterlingSilver();
    return Metals::table()[metal].name;
}

std::string RingShowing::isoDate(const RingDesign& design) { return DesignOptions::isoDate(design); }

std::vector<std::string> RingShowing::designValues(const RingDesign& design) {
    std::vector<std::string> values;
    for (const DesignOptions::Value& v : optionValues(design)) {
        std::string shown;
        // Only the list of bodies gets a space after each comma, for reading; the command keeps
        // the bare commas, so the list stays one shell word.
        for (char c : v.value) shown += v.option == "--bodies" && c == ',' ? std::string(", ") : std::string(1, c);
        values.push_back(v.name + ": " + shown + (v.unit.empty() ? "" : " " + v.unit));
    }
    return values;
}

std::string RingShowing::remakeCommand(const RingDesign& design) {
    std::string command = "trivolute --export ring.stl";
    for (const DesignOptions::Value& v : optionValues(design)) command += " " + v.option + " " + shellWord(v.value);
    return command;
}

SheetContent RingShowing::sheetContent(const RingBuild& build, const std::string& numbers, const std::string& sky,
                                       const std::string& version) {
    const RingDesign& design = build.design;
    SheetContent content;
    const CalendarDate date(design.year, design.month, design.day);
    content.title = "Ring of " + date.rolledOver().longText();
    int chosen[3];
    RingPipeline::bodiesOf(design, chosen);
    std::string names;
    for (int k = 0; k < 3; ++k) names += (k ? ", " : "") + bodyName(chosen[k]);
    content.sky = date.labelText() + ", " + design.time + " " + design.zone + ", " +
                  (design.sky == RingPipeline::precise ? "precise sky" : "model sky") + " · " + names;
    // These rows follow the triangle's corner order, which can differ from the chosen order of the
    // names above.
    for (int k = 0; k < 3; ++k) {
        const int body = build.triangle.order[k];
        // An entry outside the table reads row 0, which keeps the access in bounds.
        const double* row = build.positions.rows[body >= 0 && body < PlanetTriangle::bodyRowCount ? body : 0];
        content.bodies.push_back({bodyName(body), row[0], row[1]});
    }
    content.numbers = linesOf(numbers);
    content.skyNotes = linesOf(sky);
    content.values = designValues(design);
    content.commandLine = remakeCommand(design);
    content.version = version;
    while (!content.version.empty() && content.version.back() == '\n') content.version.pop_back();
    content.mesh = {build.solid.vertices.data(), build.solid.vertices.size(), build.solid.triangles.data(),
                    build.solid.triangles.size()};
    content.metal = metalOf(design);
    return content;
}

const RingShowing::Library* RingShowing::library(std::string& error) {
    static std::mutex guard;
    static Library loaded;
    static std::string failure;
    static bool tried = false;
    std::lock_guard<std::mutex> lock(guard);
    if (!tried) {
        // Set before the attempt, so a failure is final for the process: later calls return the
        // stored reason without trying again.
        tried = true;
        std::string why;
        loaded.writePicture =
            reinterpret_cast<WriteRingPictureEntry>(LoadableModule::entry(libraryFile, writeRingPictureSymbol, why));
        // Looked up only once the first entry is found, so that why still holds the first
        // failure's reason.
        if (loaded.writePicture)
            loaded.writeSheet =
                reinterpret_cast<WriteRingSheetEntry>(LoadableModule::entry(libraryFile, writeRingSheetSymbol, why));
        if (!loaded.writePicture || !loaded.writeSheet) failure = "the picture and sheet library cannot be loaded: " + why;
    }
    if (!failure.empty()) {
        error = failure;
        return nullptr;
    }
    // The pointer outlives the lock: the object is static and is not written again after the first
    // attempt.
    return &loaded;
}
