#include "app/RingShowing.h"


#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>

#include "app/DecimalNumber.h"
#include "design/ParameterTable.h"
#include "ephemeris/CalendarDate.h"
#include "kit/LoadableModule.h"
#include "ring/Metals.h"

namespace {

std::string capitalised(std::string name) {
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// The body's name for a customer: "Mercury" (the panel's lists keep their own spelling).
std::string bodyName(int body) {
    const std::vector<std::string>& names = ParameterTable::bodyOptionNames();
    return body >= 0 && body < static_cast<int>(names.size()) ? capitalised(names[body]) : "?";
}

// The shortest plain decimal that reads back as this double.
std::string shortestDouble(double value) {
    char text[64];
    for (int decimals = 0; decimals <= 20; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        double back = 0;
        if (DecimalNumber::parse(text, back) && back == value) break;
    }
    return text;
}

// A number as its option takes it: whole numbers as integers, floats by their shortest decimal.
std::string numberText(const ParameterTable::Parameter& row, double value) {
    if (&row == &ParameterTable::tolerance()) return shortestDouble(value);
    if (row.whole && value == static_cast<double>(static_cast<long long>(value)))
        return std::to_string(static_cast<long long>(value));
    return DecimalNumber::shortest(static_cast<float>(value));
}

// A word for a shell: quoted when it holds anything but letters, digits and -_.,:/+=.
std::string shellWord(const std::string& word) {
    bool plain = !word.empty();
    for (unsigned char c : word) plain = plain && (std::isalnum(c) || std::string("-_.,:/+=").find(c) != std::string::npos);
    if (plain) return word;
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// One option of the design with its value, and how the sheet names it.
struct OptionValue {
    std::string option, name, value, unit;
};

// The sheet's name of a row: its label without the unit or colon ("radius(mm):" is "radius").
std::string nameOf(const ParameterTable::Parameter& row) {
    if (row.label == nullptr) return std::string(row.option).substr(2);
    const std::string label = row.label;
    return label.substr(0, label.find_first_of("(:"));
}

// Each option of the design once, in the table's order, with its value: --date and --bodies
// from their three rows, a choice by its option name, a number as numberText; then the
// inscription and its numbers when there is one.
std::vector<OptionValue> optionValues(const RingDesign& design) {
    std::vector<OptionValue> values;
    std::vector<std::string> done;
    std::vector<const ParameterTable::Parameter*> rows;
    for (const ParameterTable::Parameter& p : ParameterTable::parameters()) rows.push_back(&p);
    rows.push_back(&ParameterTable::tolerance());
    const bool inscribed = !design.inscription.empty();
    if (inscribed)
        for (const ParameterTable::Parameter& p : ParameterTable::inscriptionNumbers()) rows.push_back(&p);
    // How it is made, where the design says other than the defaults.
    for (const ParameterTable::Parameter& p : ParameterTable::makingChoices())
        if (static_cast<float>(p.get(design)) != static_cast<float>(p.defaultValue)) rows.push_back(&p);
    for (const ParameterTable::Parameter* p : rows) {
        if (p->option == nullptr) continue;
        const std::string option = p->option;
        if (std::find(done.begin(), done.end(), option) != done.end()) continue;
        done.push_back(option);
        if (option == "--date") {
            values.push_back({option, "date", RingShowing::isoDate(design), ""});
        } else if (option == "--bodies") {
            int chosen[3];
            RingPipeline::bodiesOf(design, chosen);
            std::string bodies;
            for (int k = 0; k < 3; ++k) bodies += (k ? "," : "") + ParameterTable::bodyOptionNames()[chosen[k]];
            values.push_back({option, "bodies", bodies, ""});
        } else if (p->kind == ParameterTable::Kind::Choice) {
            const int index = static_cast<int>(p->get(design));
            const bool known = index >= 0 && index < static_cast<int>(p->optionNames.size());
            values.push_back({option, nameOf(*p), known ? p->optionNames[index] : "?", ""});
        } else if (p->kind == ParameterTable::Kind::Text) {
            const std::string text = p->getText != nullptr ? p->getText(design) : std::string();
            if (!text.empty()) values.push_back({option, nameOf(*p), text, ""});
        } else {
            values.push_back({option, nameOf(*p), numberText(*p, p->get(design)), p->unit != nullptr ? p->unit : ""});
        }
    }
    if (inscribed && std::find(done.begin(), done.end(), "--inscription") == done.end())
        values.push_back({"--inscription", "inscription", design.inscription, ""});
    return values;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

std::string RingShowing::metalOf(const RingDesign& design) {
    const int metal = design.metal >= 0 && design.metal < Metals::count() ? design.metal : Metals::sterlingSilver();
    return Metals::table()[metal].name;
}

std::string RingShowing::isoDate(const RingDesign& design) {
    return CalendarDate(design.year, design.month, design.day).rolledOver().isoText();
}

std::vector<std::string> RingShowing::designValues(const RingDesign& design) {
    std::vector<std::string> values;
    for (const OptionValue& v : optionValues(design)) {
        std::string shown;
        for (char c : v.value) shown += v.option == "--bodies" && c == ',' ? std::string(", ") : std::string(1, c);
        values.push_back(v.name + ": " + shown + (v.unit.empty() ? "" : " " + v.unit));
    }
    return values;
}

std::string RingShowing::remakeCommand(const RingDesign& design) {
    std::string command = "trivolute --export ring.stl";
    for (const OptionValue& v : optionValues(design)) command += " " + v.option + " " + shellWord(v.value);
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
    for (int k = 0; k < 3; ++k) {
        const int body = build.triangle.order[k];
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
        tried = true;
        std::string why;
        loaded.writePicture =
            reinterpret_cast<WriteRingPictureEntry>(LoadableModule::entry(libraryFile, writeRingPictureSymbol, why));
        if (loaded.writePicture)
            loaded.writeSheet =
                reinterpret_cast<WriteRingSheetEntry>(LoadableModule::entry(libraryFile, writeRingSheetSymbol, why));
        if (!loaded.writePicture || !loaded.writeSheet) failure = "the picture and sheet library cannot be loaded: " + why;
    }
    if (!failure.empty()) {
        error = failure;
        return nullptr;
    }
    return &loaded;
}
