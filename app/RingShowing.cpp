#include "app/RingShowing.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>

#include "app/CommandLine.h"
#include "app/DecimalNumber.h"
#include "design/ParameterTable.h"
#include "ephemeris/CalendarDate.h"
#include "ring/RingSize.h"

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

// Each option of the design once, in the table's order, with its value: --date and --bodies
// from their three rows, a choice by its option name, a number as numberText.
std::vector<std::pair<const ParameterTable::Parameter*, std::string>> optionValues(const RingDesign& design) {
    std::vector<std::pair<const ParameterTable::Parameter*, std::string>> values;
    std::vector<std::string> done;
    std::vector<const ParameterTable::Parameter*> rows;
    for (const ParameterTable::Parameter& p : ParameterTable::parameters()) rows.push_back(&p);
    rows.push_back(&ParameterTable::tolerance());
    for (const ParameterTable::Parameter* p : rows) {
        if (p->option == nullptr) continue;
        const std::string option = p->option;
        bool seen = false;
        for (const std::string& d : done) seen = seen || d == option;
        if (seen) continue;
        done.push_back(option);
        if (option == "--date") {
            values.push_back({p, RingShowing::isoDate(design)});
        } else if (option == "--bodies") {
            int chosen[3];
            RingPipeline::bodiesOf(design, chosen);
            std::string bodies;
            for (int k = 0; k < 3; ++k) bodies += (k ? "," : "") + ParameterTable::bodyOptionNames()[chosen[k]];
            values.push_back({p, bodies});
        } else if (p->kind == ParameterTable::Kind::Choice) {
            const int index = static_cast<int>(p->get(design));
            values.push_back({p, index >= 0 && index < static_cast<int>(p->optionNames.size()) ? p->optionNames[index] : "?"});
        } else {
            values.push_back({p, numberText(*p, p->get(design))});
        }
    }
    return values;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

std::string RingShowing::metalOf(const RingDesign&) { return RingSize::metals[0].name; }

std::string RingShowing::isoDate(const RingDesign& design) {
    return CalendarDate(design.year, design.month, design.day).rolledOver().isoText();
}

std::vector<std::string> RingShowing::designValues(const RingDesign& design) {
    std::vector<std::string> values;
    for (const auto& [row, value] : optionValues(design)) {
        const std::string option = row->option;
        std::string name = option.substr(2);
        if (option == "--date") name = "date";
        else if (option == "--bodies") name = "bodies";
        else if (row->label != nullptr) name = row->label, name = name.substr(0, name.find_first_of("(:"));
        std::string shown;
        for (char c : value) shown += option == "--bodies" && c == ',' ? std::string(", ") : std::string(1, c);
        const bool unit = row->kind == ParameterTable::Kind::Number && row->unit != nullptr && row->unit[0] != '\0' &&
                          option != "--date";
        values.push_back(name + ": " + shown + (unit ? std::string(" ") + row->unit : ""));
    }
    return values;
}

std::string RingShowing::remakeCommand(const RingDesign& design) {
    std::string command = "trivolute --export ring.stl";
    for (const auto& [row, value] : optionValues(design)) command += std::string(" ") + row->option + " " + shellWord(value);
    return command;
}

SheetContent RingShowing::sheetContent(const RingBuild& build) {
    const RingDesign& design = build.design;
    SheetContent content;
    const CalendarDate date(design.year, design.month, design.day);
    content.title = "Ring of " + date.rolledOver().longText();
    int chosen[3];
    RingPipeline::bodiesOf(design, chosen);
    std::string names;
    for (int k = 0; k < 3; ++k) names += (k ? ", " : "") + bodyName(chosen[k]);
    content.sky = date.labelText() + " · " + names;
    for (int k = 0; k < 3; ++k) {
        const int body = build.triangle.order[k];
        const double* row = build.positions.rows[body >= 0 && body < PlanetTriangle::bodyRowCount ? body : 0];
        content.bodies.push_back({bodyName(body), row[0], row[1]});
    }
    content.numbers = linesOf(CommandLine::sheet(build));
    content.values = designValues(design);
    content.commandLine = remakeCommand(design);
    std::string version = CommandLine::version();
    while (!version.empty() && version.back() == '\n') version.pop_back();
    content.version = version;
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
        char self[4096];
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        std::string folder = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string();
        folder = folder.substr(0, folder.rfind('/') + 1);
        void* handle = nullptr;
        std::string tried;
        for (const std::string& path : {folder + libraryFile, folder + "../lib/trivolute/" + libraryFile}) {
            handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle) break;
            const char* why = ::dlerror();
            if (tried.empty()) tried = why ? why : path;
        }
        if (!handle) {
            failure = "the picture and sheet library cannot be loaded: " + tried;
        } else {
            loaded.writePicture = reinterpret_cast<WriteRingPictureEntry>(::dlsym(handle, writeRingPictureSymbol));
            loaded.writeSheet = reinterpret_cast<WriteRingSheetEntry>(::dlsym(handle, writeRingSheetSymbol));
            if (!loaded.writePicture || !loaded.writeSheet)
                failure = std::string("the picture and sheet library lacks its entry points: ") + libraryFile;
        }
    }
    if (!failure.empty()) {
        error = failure;
        return nullptr;
    }
    return &loaded;
}
