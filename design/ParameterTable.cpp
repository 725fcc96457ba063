/*
 * Describes the design's parameters as rows of data, in which a label, a range, a default and
 * usually a command-line option sit beside the functions that read and write one field of a
 * RingDesign. The tables are function-local statics, built on first use and shared by reference.
 * RingDesign::defaults writes the defaults through the rows' own setters, and storedRows gathers
 * the rows with a key into one list. Numbers travel as double, and the setters narrow them to what
 * the design holds.
 */
#include "design/ParameterTable.h"

#include <algorithm>
#include <cassert>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "design/RingPipeline.h"
#include "ring/BoreProfile.h"
#include "ring/InscriptionCut.h"
#include "ring/InscriptionLayout.h"
#include "ring/InscriptionText.h"
#include "ring/MakingProcess.h"
#include "ring/Metals.h"
#include "ring/ShapeModes.h"
#include "ring/SweptSolid.h"

namespace {

// Names come in mode order, so an item's index is the number that shapeMode stores.
std::vector<std::string> shapeItems(bool forOption) {
    std::vector<std::string> names;
    for (int m = 0; m < shapeModeCount(); ++m)
        names.push_back(forOption ? shapeModes()[m].optionName : shapeModes()[m].panelName);
    return names;
}

// Casts each index to a Kind, which relies on the kinds being numbered from 0 without gaps; the
// same index is what the design's bore holds.
std::vector<std::string> boreItems(bool forOption) {
    std::vector<std::string> names;
    for (int k = 0; k < BoreProfile::kindCount; ++k) {
        const auto kind = static_cast<BoreProfile::Kind>(k);
        names.push_back(forOption ? BoreProfile::optionName(kind) : BoreProfile::panelName(kind));
    }
    return names;
}

// The order is the process table's own, since the design stores an index into it; the panel's and
// the option's lists must agree entry for entry.
std::vector<std::string> processItems(bool forOption) {
    std::vector<std::string> names;
    for (int k = 0; k < MakingProcesses::count(); ++k)
        names.push_back(forOption ? MakingProcesses::table()[k].option : MakingProcesses::table()[k].name);
    return names;
}

std::vector<std::string> metalItems(bool forOption) {
    std::vector<std::string> names;
    for (int k = 0; k < Metals::count(); ++k) names.push_back(forOption ? Metals::table()[k].option : Metals::table()[k].name);
    return names;
}

// The panel truncates toward zero what an int control holds; the design holds what the ring is
// built from, so the same truncation is taken here, once.
int whole(double value) { return static_cast<int>(value); }

using P = ParameterTable::Parameter;
using K = ParameterTable::Kind;

// The values are positional and must follow the field order of Parameter; trailing fields left out
// take their defaults. One option can serve several rows: YEAR, MONTH and DATE share --date, and
// the three planets share --bodies, so an option does not identify a row. Text rows have null
// numeric functions, so check the kind before calling get or set.
std::vector<P> makeTable() {
    const std::vector<std::string>& bodies = ParameterTable::bodyItems();
    const std::vector<std::string>& bodyNames = ParameterTable::bodyOptionNames();
    // The highest index a body choice may hold: nine names give 0 to 8.
    const double lastBody = static_cast<double>(bodies.size() - 1);
    const double lastMode = shapeModeCount() - 1;
    std::vector<P> rows = {
        {"YEAR", 0, "year:", K::Number, true, 2000, 1900, 2030, "", "--date", "YYYY-MM-DD", "the day", {}, {},
         [](const RingDesign& d) -> double { return d.year; },
         [](RingDesign& d, double v) { d.year = whole(v); }},
        {"MONTH", 0, "month:", K::Number, true, 1, 1, 12, "", "--date", "YYYY-MM-DD", "the day", {}, {},
         [](const RingDesign& d) -> double { return d.month; },
         [](RingDesign& d, double v) { d.month = whole(v); }},
        {"DATE", 0, "date:", K::Number, true, 1, 1, 31, "", "--date", "YYYY-MM-DD", "the day", {}, {},
         [](const RingDesign& d) -> double { return d.day; }, [](RingDesign& d, double v) { d.day = whole(v); }},
        {"planet_0", 0, "planet 1:", K::Choice, true, 1, 0, lastBody, "", "--bodies", "A,B,C", "the three bodies",
         bodies, bodyNames, [](const RingDesign& d) -> double { return d.bodies[0]; },
         [](RingDesign& d, double v) { d.bodies[0] = whole(v); }},
        {"planet_1", 0, "planet 2:", K::Choice, true, 2, 0, lastBody, "", "--bodies", "A,B,C", "the three bodies",
         bodies, bodyNames, [](const RingDesign& d) -> double { return d.bodies[1]; },
         [](RingDesign& d, double v) { d.bodies[1] = whole(v); }},
        {"planet_2", 0, "planet 3:", K::Choice, true, 3, 0, lastBody, "", "--bodies", "A,B,C", "the three bodies",
         bodies, bodyNames, [](const RingDesign& d) -> double { return d.bodies[2]; },
         [](RingDesign& d, double v) { d.bodies[2] = whole(v); }},
        // The moment's sky, time of day and zone, kept in the design document; a text's max is its
        // most characters.
        {"SKY", 0, "sky:", K::Choice, true, 0, 0, 1, "", "--sky", nullptr, "the sky", {"model", "precise"},
         {"model", "precise"}, [](const RingDesign& d) -> double { return d.sky; },
         [](RingDesign& d, double v) { d.sky = whole(v); }, true},
        {"TIME", 0, "time:", K::Text, false, 0, 0, 5, "", "--time", "HH:MM", "time of day in the zone, 00:00 to 23:59",
         {}, {}, nullptr, nullptr, true, "00:00", [](const RingDesign& d) { return d.time; },
         [](RingDesign& d, const std::string& t) { d.time = t; }, RingPipeline::timeRefusal},
        {"ZONE", 0, "zone:", K::Text, false, 0, 0, 40, "", "--zone", "NAME|+HH:MM",
         "the time's zone: an IANA name (Europe/Paris) or an offset from UTC, -12:00 to +14:00", {}, {}, nullptr,
         nullptr, true, "UTC", [](const RingDesign& d) { return d.zone; },
         [](RingDesign& d, const std::string& t) { d.zone = t; }, RingPipeline::zoneRefusal},
        {"PLANET_SCALE", 1, "triangle scale:", K::Number, false, 10, RingPipeline::lowestScale,
         RingPipeline::highestScale, "mm/AU", "--scale", "MM_PER_AU",
         "triangle scale", {}, {}, [](const RingDesign& d) -> double { return d.scale; },
         [](RingDesign& d, double v) { d.scale = static_cast<float>(v); }},
        {"C_X", 1, "radius(mm):", K::Number, false, 30, 0, 50, "mm", "--radius", "MM", "ring radius", {}, {},
         [](const RingDesign& d) -> double { return d.radius; },
         [](RingDesign& d, double v) { d.radius = static_cast<float>(v); }},
        {"shape_mode", 2, "shape mode:", K::Choice, true, 0, 0, lastMode, "", "--mode", nullptr, "shape mode",
         shapeItems(false), shapeItems(true), [](const RingDesign& d) -> double { return d.shapeMode; },
         [](RingDesign& d, double v) { d.shapeMode = whole(v); }},
        {"WAVE_CYCLE", 2, "cycle:", K::Number, true, 3, 0, 16, "", "--cycle", "N", "waves or turns", {}, {},
         [](const RingDesign& d) -> double { return d.cycle; },
         [](RingDesign& d, double v) { d.cycle = whole(v); }},
        // An int slider read as the float it holds: a drag leaves it between whole numbers.
        {"WAVE_WIDTH", 2, "parameter:", K::Number, true, 3, 0, 30, "mm", "--parameter", "W", "wave amplitude",
         {}, {}, [](const RingDesign& d) -> double { return d.parameter; },
         [](RingDesign& d, double v) { d.parameter = static_cast<float>(v); }},
    };
    return rows;
}

}  // namespace

// An item's position is the number that design.bodies stores, so Earth is 3. Reordering the list
// would change what existing numbers mean.
const std::vector<std::string>& ParameterTable::bodyItems() {
    static const std::vector<std::string> items = {"Sun",     "Marcury", "Venus",  "Earth",  "Mars",
                                                   "Jupiter", "Saturn",  "Uranus", "Neptune"};
    return items;
}

// Must match bodyItems index for index, because choiceIndex turns a name found here into the
// number stored as the body.
const std::vector<std::string>& ParameterTable::bodyOptionNames() {
    static const std::vector<std::string> names = {"sun",     "mercury", "venus",  "earth",  "mars",
                                                   "jupiter", "saturn",  "uranus", "neptune"};
    return names;
}

// Rows refer to their panel by its index in this list. The first three are written as plain
// numbers in makeTable, while inscriptionPanel finds its entry by text, so a reordering or
// renaming here has to be carried through there.
const std::vector<std::string>& ParameterTable::panelNames() {
    static const std::vector<std::string> names = {"planet settings", "triangle settings", "shape settings",
                                                   "making settings", "inscription", "about trivolute.app"};
    return names;
}

// The vector never changes after it is built, which keeps the row pointers given out by byKey,
// byLabel and storedRows valid.
const std::vector<ParameterTable::Parameter>& ParameterTable::parameters() {
    static const std::vector<Parameter> table = makeTable();
    return table;
}

// Searches parameters() alone: the keys of the making, band width and inscription rows give null
// here, though storedRows has them.
const ParameterTable::Parameter* ParameterTable::byKey(const std::string& key) {
    for (const Parameter& p : parameters())
        if (p.key != nullptr && key == p.key) return &p;
    return nullptr;
}

// The label must match exactly, colon included, as in "year:". Like byKey, it does not look beyond
// parameters().
const ParameterTable::Parameter* ParameterTable::byLabel(const std::string& label) {
    for (const Parameter& p : parameters())
        if (label == p.label) return &p;
    return nullptr;
}

// Finds out by trial whether the setter drops fractions, since the row's whole flag alone does not
// tell. YEAR is given 1900.5 and reads back 1900, so the answer is true; WAVE_WIDTH is flagged
// whole too, but its float keeps 0.5, so the answer is false.
bool ParameterTable::holdsWholeNumbers(const Parameter& row) {
    if (row.kind != Kind::Number || !row.whole) return false;
    RingDesign design = RingDesign::defaults();
    // A half is exact in float at these sizes, so a difference on reading back comes from
    // truncation and not from narrowing.
    const double half = row.min + 0.5;
    row.set(design, half);
    return row.get(design) != half;
}

// Matches the option's spelling exactly, case included: "mars" in a planet row gives 4. The result
// is -1 for an unknown name and for a row without option names, so test it before storing it.
int ParameterTable::choiceIndex(const Parameter& row, const std::string& key) {
    for (std::size_t k = 0; k < row.optionNames.size(); ++k)
        if (row.optionNames[k] == key) return static_cast<int>(k);
    return -1;
}

namespace {

// For keys known to be in parameters(). The assert is the only check, and it is gone when NDEBUG
// is defined, so a key renamed in makeTable must be renamed in the callers below.
const ParameterTable::Parameter& rowOfKey(const char* key) {
    const ParameterTable::Parameter* row = ParameterTable::byKey(key);
    assert(row != nullptr && "the table has this row");
    return *row;
}

}  // namespace

const ParameterTable::Parameter& ParameterTable::sky() { return rowOfKey("SKY"); }
const ParameterTable::Parameter& ParameterTable::time() { return rowOfKey("TIME"); }
const ParameterTable::Parameter& ParameterTable::zone() { return rowOfKey("ZONE"); }

// Stands apart from parameters() with a null key and panel -1, so storedRows does not list it and
// defaults() has to set it separately.
const ParameterTable::Parameter& ParameterTable::tolerance() {
    static const Parameter row = {
        nullptr, -1, "tolerance:", Kind::Number, false, SweptSolid::defaultTolerance, SweptSolid::finestTolerance,
        SweptSolid::coarsestTolerance, "mm",
        "--tolerance", "MM", "how far the file may stray from the design", {}, {},
        [](const RingDesign& d) -> double { return d.tolerance; },
        [](RingDesign& d, double v) { d.tolerance = v; }};
    return row;
}

// Gives 4 with the present list. Were the text absent, std::find would return end and the result
// would be the list's size, one past the last panel.
int ParameterTable::inscriptionPanel() {
    const std::vector<std::string>& names = panelNames();
    return static_cast<int>(std::find(names.begin(), names.end(), "inscription") - names.begin());
}

// A default may lie below the row's range to mark an automatic or free value, and a stored number
// must be allowed to reach it. The letter height's range starts at 0.8 and its default is 0, so
// the lowest stored value is 0.
double ParameterTable::lowestStored(const Parameter& row) { return std::min(row.min, row.defaultValue); }

// The depth and angle setters store what they are given without clamping it to the row's min and
// max; a caller that needs the range kept has to check it first.
const std::vector<ParameterTable::Parameter>& ParameterTable::inscriptionNumbers() {
    const int panel = inscriptionPanel();
    static const std::vector<Parameter> rows = {
        // A slider dragged below the lowest height is the automatic height, 0, as the stored 0 is;
        // the command line takes 0.8 to 3 alone.
        {"INSCRIPTION_HEIGHT", panel, "letter height:", Kind::Number, false, 0, InscriptionLayout::lowestLetterHeight,
         InscriptionLayout::highestLetterHeight, "mm", "--inscription-height", "MM",
         "capitals' height (default: band less 1 mm, at most 2)", {}, {},
         [](const RingDesign& d) -> double { return d.inscriptionHeight; },
         [](RingDesign& d, double v) {
             // So 0.5 becomes 0 and 2 stays 2. There is no matching cut at the upper end.
             d.inscriptionHeight = v < InscriptionLayout::lowestLetterHeight ? 0.0f : static_cast<float>(v);
         },
         true},
        {"INSCRIPTION_DEPTH", panel, "letter depth:", Kind::Number, false, 0.3, InscriptionPlacement::shallowestDepth,
         InscriptionPlacement::deepestDepth, "mm", "--inscription-depth", "MM", "how deep it is cut", {}, {},
         [](const RingDesign& d) -> double { return d.inscriptionDepth; },
         [](RingDesign& d, double v) { d.inscriptionDepth = static_cast<float>(v); }, true},
        {"INSCRIPTION_ANGLE", panel, "inscription angle:", Kind::Number, false, 0, -360, 360, "degrees",
         "--inscription-angle", "DEG", "where it is centred, 0 facing Ring:front", {}, {},
         [](const RingDesign& d) -> double { return d.inscriptionAngle; },
         [](RingDesign& d, double v) { d.inscriptionAngle = static_cast<float>(v); }, true},
    };
    return rows;
}

// Option and value name are null, so code that walks the rows for their options must test for
// that. No refusal function is given either, and the setter stores the text as it comes, without
// measuring it against max.
const ParameterTable::Parameter& ParameterTable::inscriptionText() {
    static const Parameter row = {"INSCRIPTION", inscriptionPanel(), "inscription:", Kind::Text, false, 0, 0,
                                  static_cast<double>(InscriptionText::longestText), "", nullptr, nullptr,
                                  "the text cut into the inside of the band", {}, {}, nullptr, nullptr, true, "",
                                  [](const RingDesign& d) { return d.inscription; },
                                  [](RingDesign& d, const std::string& t) { d.inscription = t; }};
    return row;
}

// The vector is a fresh copy on each call, but its pointers lead to static rows and outlive it.
// The text comes first, then the three numbers in table order.
std::vector<const ParameterTable::Parameter*> ParameterTable::inscriptionRows() {
    std::vector<const Parameter*> rows = {&inscriptionText()};
    for (const Parameter& p : inscriptionNumbers()) rows.push_back(&p);
    return rows;
}

// BORE, PROCESS and METAL store table indexes, so their ranges end at the count less one. The
// defaults for process and metal are looked up through cast() and sterlingSilver(), and so follow
// those entries if the tables are reordered.
const std::vector<ParameterTable::Parameter>& ParameterTable::makingChoices() {
    const int making = ParameterTable::makingPanel;
    static const std::vector<Parameter> rows = {
        {"BORE", making, "bore:", K::Choice, true, 0, 0, BoreProfile::kindCount - 1, "", "--bore", nullptr,
         "the inside: the triangle's own, a cylinder of the size, or domed", boreItems(false), boreItems(true),
         [](const RingDesign& d) -> double { return d.bore; }, [](RingDesign& d, double v) { d.bore = whole(v); },
         true},
        {"DOME", making, "dome:", K::Number, false, BoreProfile::defaultDome, BoreProfile::smallestDome,
         BoreProfile::largestDome, "mm", "--dome", "MM", "how far a comfort bore is domed toward the finger", {}, {},
         [](const RingDesign& d) -> double { return d.dome; },
         [](RingDesign& d, double v) { d.dome = static_cast<float>(v); }, true},
        {"PROCESS", making, "made by:", K::Choice, true, static_cast<double>(MakingProcesses::cast()), 0,
         static_cast<double>(MakingProcesses::count() - 1), "",
         "--process", nullptr, "how it is made, for the verdict", processItems(false), processItems(true),
         [](const RingDesign& d) -> double { return d.process; }, [](RingDesign& d, double v) { d.process = whole(v); },
         true},
        {"METAL", making, "metal:", K::Choice, true, static_cast<double>(Metals::sterlingSilver()), 0,
         static_cast<double>(Metals::count() - 1), "", "--metal",
         nullptr, "the material, for the weight", metalItems(false), metalItems(true),
         [](const RingDesign& d) -> double { return d.metal; }, [](RingDesign& d, double v) { d.metal = whole(v); },
         true},
        {"SHRINKAGE", making, "shrinkage:", K::Number, false, 0, 0, 3, "%", "--shrinkage", "PERCENT",
         "casting: the pattern scaled up by what the metal shrinks", {}, {},
         [](const RingDesign& d) -> double { return d.shrinkage; },
         [](RingDesign& d, double v) { d.shrinkage = static_cast<float>(v); }, true},
    };
    return rows;
}

// The default 0 stands for a width that is not held, which the list functions below write as
// "free". The row is built in a lambda so that listStep can be set by name while the static itself
// stays const.
const ParameterTable::Parameter& ParameterTable::bandWidth() {
    static const Parameter row = [] {
        Parameter p = {"BAND_WIDTH", ParameterTable::makingPanel, "band width:", K::Number, false, 0, RingPipeline::narrowestBand,
                       RingPipeline::widestBand, "mm", "--band-width", "MM", "the scale for this band height", {},
                       {}, [](const RingDesign& d) -> double { return d.bandWidth; },
                       [](RingDesign& d, double v) { d.bandWidth = static_cast<float>(v); }, true};
        // listSteps divides by this, so a row handed to the list functions needs a step above
        // zero.
        p.listStep = 0.5;
        return p;
    }();
    return row;
}

// The order is fixed: the main parameters, the making choices, the band width, then the
// inscription. The pointers lead into the static tables, so no row is copied.
const std::vector<const ParameterTable::Parameter*>& ParameterTable::storedRows() {
    static const std::vector<const Parameter*> rows = [] {
        std::vector<const Parameter*> out;
        for (const Parameter& p : parameters())
            if (p.key != nullptr) out.push_back(&p);
        for (const Parameter& p : makingChoices()) out.push_back(&p);
        out.push_back(&bandWidth());
        // The loop keeps the returned vector alive until it ends, and what is kept from it are
        // pointers to static rows.
        for (const Parameter* p : inscriptionRows()) out.push_back(p);
        return out;
    }();
    return rows;
}

namespace {

// A list number's value as its key writes it: the fewest digits, "6" or "6.5".
std::string numberKey(double value) {
    // With %g a number has at most six significant digits, which fits easily and also hides tiny
    // errors of binary arithmetic, so that equal steps give equal keys.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Counts intervals, not values: a span of 4 in steps of 0.5 gives 8, and the loops below run to 8
// inclusive for nine values. Rounding guards against a quotient that falls just short of a whole
// number, where a plain cast would lose the last entry.
int listSteps(const ParameterTable::Parameter& row) {
    return static_cast<int>(std::lround((row.max - row.min) / row.listStep));
}

// Both the stored key and the shown item for no fixed value; it is first in both lists.
const char* const notHeld = "free";

}  // namespace

// Each value is worked out from min rather than by repeated adding, so rounding errors do not
// build up. With min 2 and step 0.5 the keys begin "free", "2", "2.5".
std::vector<std::string> ParameterTable::listKeys(const Parameter& row) {
    std::vector<std::string> keys = {notHeld};
    for (int k = 0; k <= listSteps(row); ++k) keys.push_back(numberKey(row.min + k * row.listStep));
    return keys;
}

// Must stay parallel to listKeys, so that an item's index picks its key; only the numbers carry
// the unit, as in "2.5 mm".
std::vector<std::string> ParameterTable::listItems(const Parameter& row) {
    std::vector<std::string> items = {notHeld};
    for (int k = 0; k <= listSteps(row); ++k)
        items.push_back(numberKey(row.min + k * row.listStep) + " " + row.unit);
    return items;
}

// Compares text, not numbers, so "2.50" does not match "2.5". The results 0 for "free" and -1 for
// an unknown key mean different things, and the caller must keep them apart.
double ParameterTable::listValue(const Parameter& row, const std::string& key) {
    if (key == notHeld) return 0;
    for (int k = 0; k <= listSteps(row); ++k)
        if (key == numberKey(row.min + k * row.listStep)) return row.min + k * row.listStep;
    return -1;
}

// Gives the nearest listed value, never one outside the list. With min 2, step 0.5 and a max above
// 6.5, the value 6.3 is 8.6 steps up, which rounds to 9 and gives "6.5".
std::string ParameterTable::listKey(const Parameter& row, double value) {
    // The negated test also catches NaN, which fails every comparison, and so keeps it from
    // reaching lround.
    if (!(value >= row.min)) return notHeld;
    const long step = std::lround((std::min(value, row.max) - row.min) / row.listStep);
    return numberKey(row.min + static_cast<double>(step) * row.listStep);
}

// Must not be called while one of the tables is being built: it reads them all, and entering a
// static's initialiser again from within itself is undefined behaviour.
RingDesign RingDesign::defaults() {
    RingDesign design;
    for (const ParameterTable::Parameter& p : ParameterTable::parameters()) {
        // Text rows have no numeric setter, so calling set on one would go through null.
        if (p.kind == ParameterTable::Kind::Text) {
            p.setText(design, p.defaultText);
        } else {
            p.set(design, p.defaultValue);
        }
    }
    // Rows outside parameters() are set table by table, and a new table needs its own line here.
    // The inscription's text row is not among them, so that field keeps the value RingDesign
    // starts with.
    ParameterTable::tolerance().set(design, ParameterTable::tolerance().defaultValue);
    for (const ParameterTable::Parameter& p : ParameterTable::inscriptionNumbers()) p.set(design, p.defaultValue);
    for (const ParameterTable::Parameter& p : ParameterTable::makingChoices()) p.set(design, p.defaultValue);
    ParameterTable::bandWidth().set(design, ParameterTable::bandWidth().defaultValue);
    return design;
}

// Fields are listed by hand: one added to RingDesign but not here would let two differing designs
// compare equal. Floating-point fields are compared exactly, with no margin, so a value that went
// through rounded text may differ, and a NaN makes a design unequal even to itself.
bool RingDesign::operator==(const RingDesign& o) const {
    return year == o.year && month == o.month && day == o.day && bodies[0] == o.bodies[0] &&
           bodies[1] == o.bodies[1] && bodies[2] == o.bodies[2] && scale == o.scale && radius == o.radius &&
           shapeMode == o.shapeMode && cycle == o.cycle && parameter == o.parameter && tolerance == o.tolerance &&
           inscription == o.inscription && inscriptionHeight == o.inscriptionHeight &&
           inscriptionDepth == o.inscriptionDepth && inscriptionAngle == o.inscriptionAngle && time == o.time &&
           zone == o.zone && sky == o.sky && bore == o.bore && dome == o.dome && process == o.process &&
           metal == o.metal && shrinkage == o.shrinkage && bandWidth == o.bandWidth;
}
