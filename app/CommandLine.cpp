#include "app/CommandLine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "app/DecimalNumber.h"
#include "app/PlanetTriangle.h"
#include "app/RingExporter.h"
#include "ephemeris/CalendarDate.h"
#include "ephemeris/Planet.h"
#include "kit/ofConstants.h"
#include "panel/ParameterTable.h"
#include "panel/guiBaseObject.h"
#include "panel/ofxControlPanel.h"
#include "ring/RingMeasure.h"
#include "ring/RingMesh.h"
#include "ring/RingReadout.h"
#include "ring/RingSize.h"
#include "ring/RingSweep.h"

namespace {

// The window's settings file, in the data directory.
const char* const storedSettingsFile = "controlPanelxml";

const char* const bodyNames[] = {"sun",     "mercury", "venus",  "earth",  "mars",
                                 "jupiter", "saturn",  "uranus", "neptune"};
const char* const modeNames[] = {"normal", "wave-all", "twist", "sun", "scale"};

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A number in plain decimal notation, the whole text of it, finite, in every locale.
bool parseNumber(const std::string& text, double& number) { return DecimalNumber::parse(text, number); }

// The lists offer bodies 0 to 8, and loading clamps a stored value into them; the window
// clamps once more before using one, and so does this.
int bodyOf(ofxControlPanel& panel, const char* key) {
    return std::min(std::max(panel.getValueI(key, 0), 0), 8);
}

std::string formatRange(float min, float max) {
    std::ostringstream out;
    out << min << " to " << max;
    return out.str();
}

}  // namespace

bool CommandLine::fail(std::string reason) {
    why = "trivolute: " + std::move(reason);
    return false;
}

bool CommandLine::parse(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return parse(arguments);
}

bool CommandLine::takeNumber(const std::string& option, const std::string& text, double& number) {
    if (!parseNumber(text, number)) return fail(option + ": not a number: \"" + text + "\"");
    return true;
}

bool CommandLine::takeDate(const std::string& text) {
    const char* accepts = "--date: accepts a calendar day YYYY-MM-DD from 1900-01-01 to 2030-12-31";
    bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-';
    for (size_t i = 0; shaped && i < text.size(); ++i) {
        if (i != 4 && i != 7 && !std::isdigit(static_cast<unsigned char>(text[i]))) shaped = false;
    }
    if (!shaped) return fail(std::string(accepts) + ", not \"" + text + "\"");
    const int year = std::stoi(text.substr(0, 4)), month = std::stoi(text.substr(5, 2)),
              day = std::stoi(text.substr(8, 2));
    if (year < 1900 || year > 2030 || month < 1 || month > 12 || day < 1 ||
        day > CalendarDate::daysInMonth(year, month)) {
        return fail(std::string(accepts) + ", not \"" + text + "\"");
    }
    overrides.push_back({"--date", "YEAR", static_cast<float>(year), text});
    overrides.push_back({"--date", "MONTH", static_cast<float>(month), text});
    overrides.push_back({"--date", "DATE", static_cast<float>(day), text});
    return true;
}

bool CommandLine::takeBodies(const std::string& text) {
    const char* accepts =
        "--bodies: accepts three bodies A,B,C, each sun, mercury (or marcury), venus, earth, mars, jupiter, "
        "saturn, uranus, neptune or an index 0 to 8";
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text + ",");
    while (std::getline(in, part, ',')) parts.push_back(part);
    if (parts.size() != 3) return fail(std::string(accepts) + ", not \"" + text + "\"");
    const char* keys[] = {"planet_0", "planet_1", "planet_2"};
    for (int k = 0; k < 3; ++k) {
        const std::string name = lower(parts[k]);
        int body = -1;
        for (int b = 0; b < 9; ++b) {
            if (name == bodyNames[b]) body = b;
        }
        if (name == "marcury") body = 1;
        if (name.size() == 1 && name[0] >= '0' && name[0] <= '8') body = name[0] - '0';
        if (body < 0) return fail(std::string(accepts) + ", not \"" + parts[k] + "\"");
        overrides.push_back({"--bodies", keys[k], static_cast<float>(body), parts[k]});
    }
    return true;
}

bool CommandLine::takeMode(const std::string& text) {
    const std::string name = lower(text);
    for (int m = 0; m < 5; ++m) {
        if (name == modeNames[m]) {
            overrides.push_back({"--mode", "shape_mode", static_cast<float>(m), text});
            return true;
        }
    }
    return fail("--mode: accepts normal, wave-all, twist, sun or scale, not \"" + text + "\"");
}

bool CommandLine::takeSize(const std::string& text) {
    const char* accepts = "--size: accepts an ISO size 41 to 76, or us:N for a US size 0 to 16";
    double number = 0;
    const bool us = lower(text).compare(0, 3, "us:") == 0;
    if (!parseNumber(us ? text.substr(3) : text, number))
        return fail(std::string(accepts) + ", not \"" + text + "\"");
    if (us) {
        if (number < 0 || number > 16) return fail(std::string(accepts) + ", not \"" + text + "\"");
        sizeInnerDiameter = RingSize::innerDiameterOfUs(number);
    } else {
        if (number != std::floor(number) || number < RingSize::smallestIso || number > RingSize::largestIso) {
            return fail(std::string(accepts) + ", not \"" + text + "\"");
        }
        sizeInnerDiameter = RingSize::innerDiameterOfIso(static_cast<int>(number));
    }
    sizeGiven = true;
    sizeText = text;
    return true;
}

bool CommandLine::fitSize(ofxControlPanel& panel) {
    RingSweep sweep;
    buildRing(panel, sweep);
    const float radius = panel.getValueF("C_X", 0);
    const double wanted = RingSize::radiusForInnerDiameter(sweep.vertices, radius, sizeInnerDiameter);
    guiBaseObject* control = panel.getControl("C_X");
    const float min = control->value.getMin(0), max = control->value.getMax(0);
    const float fitted = static_cast<float>(wanted);
    if (!(fitted >= min && fitted <= max)) {
        std::ostringstream reason;
        reason.setf(std::ios::fixed);
        reason.precision(1);
        reason << "--size: " << sizeText << " needs a radius of " << wanted
               << " mm, outside the radius range " << formatRange(min, max);
        return fail(reason.str());
    }
    control->setValue(fitted, 0);
    return true;
}

bool CommandLine::parse(const std::vector<std::string>& arguments) {
    *this = CommandLine();
    bool exporting = false, informing = false, helping = false, versioning = false;
    std::vector<std::string> given;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Every option but the four flags takes the next argument as its value.
        const bool flag =
            option == "--info" || option == "--force" || option == "--help" || option == "--version";
        const bool known = flag || option == "--export" || option == "--settings" || option == "--date" ||
                           option == "--bodies" || option == "--scale" || option == "--radius" ||
                           option == "--mode" || option == "--cycle" || option == "--parameter" ||
                           option == "--size";
        if (!known) {
            return fail("unknown option \"" + option + "\" (trivolute --help lists the options)");
        }
        if (std::find(given.begin(), given.end(), option) != given.end())
            return fail(option + ": given twice (give each option once)");
        given.push_back(option);
        std::string value;
        if (!flag) {
            if (i + 1 >= arguments.size()) return fail(option + ": missing value");
            value = arguments[++i];
        }
        double number = 0;
        if (option == "--info") {
            informing = true;
        } else if (option == "--force") {
            force = true;
        } else if (option == "--help") {
            helping = true;
        } else if (option == "--version") {
            versioning = true;
        } else if (option == "--export") {
            if (value.empty()) return fail("--export: missing file name");
            if (RingExporter::formatOf(value) == RingExporter::Format::Unknown) {
                return fail("--export: accepts a file name ending in .stl or .3mf, not \"" + value + "\"");
            }
            exportPath = value;
            exporting = true;
        } else if (option == "--settings") {
            if (value.empty()) return fail("--settings: missing file name");
            settingsPath = value;
        } else if (option == "--date") {
            if (!takeDate(value)) return false;
        } else if (option == "--bodies") {
            if (!takeBodies(value)) return false;
        } else if (option == "--mode") {
            if (!takeMode(value)) return false;
        } else if (option == "--scale") {
            if (!takeNumber(option, value, number)) return false;
            overrides.push_back({option, "PLANET_SCALE", number, value});
        } else if (option == "--size") {
            if (!takeSize(value)) return false;
        } else if (option == "--radius") {
            radiusGiven = true;
            if (!takeNumber(option, value, number)) return false;
            overrides.push_back({option, "C_X", number, value});
        } else if (option == "--cycle") {
            // The "cycle:" control holds whole numbers of waves.
            if (!takeNumber(option, value, number)) return false;
            if (number != std::floor(number))
                return fail("--cycle: accepts a whole number, not \"" + value + "\"");
            overrides.push_back({option, "WAVE_CYCLE", number, value});
        } else if (option == "--parameter") {
            if (!takeNumber(option, value, number)) return false;
            overrides.push_back({option, "WAVE_WIDTH", number, value});
        }
    }
    if (sizeGiven && radiusGiven)
        return fail("--size and --radius: give one of them, the size sets the radius");
    if (helping) {
        chosen = Action::Help;
    } else if (versioning) {
        chosen = Action::Version;
    } else if (exporting && informing) {
        return fail("--export and --info: give one of them");
    } else if (exporting) {
        chosen = Action::Export;
    } else if (informing) {
        chosen = Action::Info;
    } else if (!arguments.empty()) {
        return fail(arguments[0] + ": needs --export FILE or --info (trivolute alone opens the window)");
    }
    return true;
}

bool CommandLine::applyOverrides(ofxControlPanel& panel) {
    for (const Override& o : overrides) {
        guiBaseObject* control = panel.getControl(o.key);
        if (control == nullptr) return fail(o.option + ": no control " + o.key);
        const float min = control->value.getMin(0), max = control->value.getMax(0);
        if (!DecimalNumber::within(o.value, min, max)) {
            return fail(o.option + ": " + o.text + " is out of range (accepts " + formatRange(min, max) +
                        ")");
        }
        control->setValue(static_cast<float>(o.value), 0);
    }
    return true;
}

// The window's chain for the values in the panel: positions for the date, the three bodies
// wound and scaled, the ring swept with the stored shape at height 0.
void CommandLine::buildRing(ofxControlPanel& panel, RingSweep& sweep) const {
    const int day = panel.getValueI("DATE", 0);
    const int month = panel.getValueI("MONTH", 0);
    const int year = panel.getValueI("YEAR", 0);
    double positions[PlanetTriangle::bodyRowCount][3] = {};
    Planet().getCoordinates(year, month, day, 0, 0, positions);
    const int bodies[3] = {bodyOf(panel, "planet_0"), bodyOf(panel, "planet_1"), bodyOf(panel, "planet_2")};
    int order[3];
    float triangleX[3], triangleY[3];
    PlanetTriangle(positions).build(bodies, panel.getValueF("PLANET_SCALE", 0), order, triangleX, triangleY);
    const float radius = panel.getValueF("C_X", 0);
    const int shapeMode = panel.getValueI("shape_mode", 0);
    const int waveCycle = panel.getValueI("WAVE_CYCLE", 0);
    const float waveWidth = panel.getValueF("WAVE_WIDTH", 0);
    sweep.rebuild(shapeMode, radius, 0.0f, triangleX, triangleY, static_cast<float>(waveCycle), waveWidth);
}

std::string CommandLine::sheet(const ofVec3f* const* strips) {
    RingMeasure measure;
    measure.measure(strips);
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(2);
    const double d = measure.innerDiameter();
    out << "inner diameter: " << d << " mm, circumference " << ofPi * d << " mm\n";
    if (RingSize::bangle(d)) {
        out << "sizes: bangle (over " << RingSize::bangleInnerDiameter << " mm)\n";
    } else {
        out << "sizes: ISO " << RingSize::iso(d) << ", US " << RingSize::usText(RingSize::us(d)) << ", Japan "
            << RingSize::japanese(d) << ", Switzerland " << RingSize::swiss(d) << "\n";
    }
    out << "band: " << measure.bandHeight() << " mm high x " << measure.radialThickness() << " mm thick\n";
    out << "thinnest wall: " << measure.thinnestWall() << " mm\n";
    if (measure.noTriangle() || measure.throughAxis()) {
        out << "volume: none, the ring is no solid\n";
    } else {
        RingMesh mesh;
        mesh.build(strips);
        const double volume = mesh.signedVolume();
        out << "volume: " << volume << " mm^3\n";
        out << "weight (an estimate):";
        for (int m = 0; m < RingSize::metalCount; ++m) {
            out << (m == 0 ? " " : ", ") << RingSize::metals[m].name << " "
                << RingSize::weight(volume, RingSize::metals[m].density) << " g";
        }
        out << "\n";
    }
    std::string warnings;
    auto warn = [&](const std::string& text) { warnings += (warnings.empty() ? "" : "; ") + text; };
    if (measure.noTriangle())
        warn(measure.equalCorners() ? "no triangle: two bodies are the same"
                                    : "no triangle: the bodies are in a line");
    if (measure.throughAxis()) warn("the band touches or crosses the ring's axis");
    if (!measure.noTriangle() && measure.wallTooThin()) {
        std::ostringstream wall;
        wall << "walls under " << RingMeasure::thinnestMetalWall
             << " mm are too thin to cast or print in metal";
        warn(wall.str());
    }
    out << "warnings: " << (warnings.empty() ? "none, ready to print" : warnings) << "\n";
    return out.str();
}

std::string CommandLine::usage() {
    return "usage:\n"
           "  trivolute                      opens the window\n"
           "  trivolute --export FILE        writes the ring from the stored settings as FILE (.stl or "
           ".3mf)\n"
           "  trivolute --info               prints the ring's sheet\n"
           "options, each overriding one stored value:\n"
           "  --settings FILE                read this settings file instead of the user's (never written)\n"
           "  --date YYYY-MM-DD              a day from 1900-01-01 to 2030-12-31\n"
           "  --bodies A,B,C                 sun, mercury (marcury), venus, earth, mars, jupiter, saturn,\n"
           "                                 uranus, neptune, in any case, or an index 0 to 8\n"
           "  --scale MM_PER_AU              triangle scale, 0.2 to 20\n"
           "  --radius MM                    ring radius, 0 to 50\n"
           "  --size ISO|us:N                the radius for this inner size: ISO 41 to 76, US 0 to 16\n"
           "  --mode normal|wave-all|twist|sun|scale\n"
           "  --cycle N                      waves or turns, 0 to 16\n"
           "  --parameter W                  wave amplitude in mm, 0 to 30\n"
           "  --force                        replace FILE if it exists\n"
           "  --help, --version\n";
}

std::string CommandLine::version() { return "trivolute 1.0\n"; }

int CommandLine::run(std::ostream& out, std::ostream& err) {
    if (chosen == Action::Help) {
        out << usage();
        return 0;
    }
    if (chosen == Action::Version) {
        out << version();
        return 0;
    }

    ofxControlPanel panel;
    const std::string labels[3];
    buildParameterTable(panel, labels);
    if (settingsPath.empty()) {
        panel.loadSettings(storedSettingsFile);
    } else {
        // The panel takes a relative name as one inside the data directory; this one is the
        // caller's, relative to where they are.
        std::string path = settingsPath;
        if (path[0] != '/') {
            char here[4096];
            if (::getcwd(here, sizeof here) == nullptr) {
                err << "trivolute: --settings: the current folder cannot be named\n";
                return badInputStatus;
            }
            path = std::string(here) + "/" + path;
        }
        if (::access(path.c_str(), R_OK) != 0) {
            if (errno == ENAMETOOLONG) {
                err << "trivolute: --settings: the path is too long: " << std::strerror(errno) << "\n";
                return badInputStatus;
            }
            err << "trivolute: --settings: cannot read \"" << settingsPath << "\": " << std::strerror(errno)
                << "\n";
            return badInputStatus;
        }
        panel.loadSettings(path);
    }
    if (!applyOverrides(panel) || (sizeGiven && !fitSize(panel))) {
        err << why << "\n";
        return badInputStatus;
    }

    RingSweep sweep;
    buildRing(panel, sweep);
    RingMesh mesh;
    mesh.build(sweep.vertices);
    RingMeasure measure;
    measure.measure(sweep.vertices);
    const std::string refusal = RingExporter::refusalOf(measure, mesh);

    if (chosen == Action::Info) {
        out << sheet(sweep.vertices);
        return 0;
    }

    if (!refusal.empty()) {
        err << "trivolute: --export: not exported: " << refusal << "\n";
        return badInputStatus;
    }
    struct stat info;
    if (!force && ::lstat(exportPath.c_str(), &info) == 0) {
        err << "trivolute: --export: \"" << exportPath << "\" exists (give --force to replace it)\n";
        return badInputStatus;
    }
    RingExporter exporter;
    if (!exporter.write(sweep.vertices, exportPath, force)) {
        err << "trivolute: --export: " << exporter.failure() << "\n";
        return badInputStatus;
    }
    // The file, then the readout as the "triangle settings" panel shows it.
    RingReadout readout;
    readout.update(sweep.vertices);
    out << exportPath << "\n";
    for (int k = 0; k < RingReadout::lineCount; ++k) out << readout.line(k) << "\n";
    return 0;
}
