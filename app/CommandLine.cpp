/*
 * Reads the program's arguments, lays them over the stored settings to get a ring design, and
 * carries out the one action asked for. parse judges each option alone and then how they go
 * together; storedDesign reads the files; designFrom applies the overrides, then solves the scale
 * from a band height and after it the radius from a size. A failure travels as false with its text
 * in why, which run prints before it returns the bad-input status. A batch runs parse and
 * designFrom on a new object for each order, from several threads, so neither may keep state
 * outside its object.
 */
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

#include "app/BatchOrders.h"
#include "app/DecimalNumber.h"
#include "app/DesignOptions.h"
#include "app/RingExporter.h"
#include "app/RingShowing.h"
#include "ephemeris/CalendarDate.h"
#include "ephemeris/PreciseSky.h"
#include "kit/ofConstants.h"
#include "kit/ofLog.h"
#include "kit/ofUtils.h"
#include "panel/settings/DesignDocument.h"
#include "ring/BoreProfile.h"
#include "ring/MakingProcess.h"
#include "ring/Metals.h"
#include "ring/RingLaying.h"
#include "ring/RingVerdict.h"
#include "ring/SizeSystems.h"
#include "panel/settings/StoredNumber.h"
#include "panel/settings/ofxXmlSettings.h"
#include "ring/InscriptionText.h"
#include "ring/RingReadout.h"
#include "ring/RingSize.h"

namespace {

// The window's settings file, in the data directory.
const char* const storedSettingsFile = "controlPanelxml";

// The options that are not parameters of the design; the design's come from the table.
const char* const flagOptions[] = {"--info", "--force", "--help", "--version", "--inscription-suggested"};
// A name listed here that has no row in the parameter tables needs its own branch in takeOption,
// whose last branch takes the option's first row for granted.
const char* const valueOptions[] = {"--export", "--render", "--sheet", "--view",  "--pixels",
                                    "--settings", "--size", "--batch", "--out", "--inscription",
                                    "--band-width"};

// The cast matters: tolower is undefined for the negative values a signed char has above 0x7f.
std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A number in plain decimal notation, the whole text of it, finite, in every locale.
bool parseNumber(const std::string& text, double& number) { return DecimalNumber::parse(text, number); }

// The stream's default format drops trailing zeros: 0.5 and 10 give "0.5 to 10".
std::string formatRange(double min, double max) {
    std::ostringstream out;
    out << min << " to " << max;
    return out.str();
}

// The rows an option sets, in the table's order.
std::vector<const ParameterTable::Parameter*> rowsOf(const std::string& option) {
    // Gives pointers into the tables, not copies: designFrom recognises the sky and the year by
    // their addresses. Several rows can share one option, as --date does with year, month and day;
    // an empty list means that the tables do not know the option.
    std::vector<const ParameterTable::Parameter*> rows;
    // A row without an option has a null pointer there, which must not reach the string
    // comparison.
    for (const ParameterTable::Parameter& p : ParameterTable::parameters())
        if (p.option != nullptr && option == p.option) rows.push_back(&p);
    if (option == ParameterTable::tolerance().option) rows.push_back(&ParameterTable::tolerance());
    for (const ParameterTable::Parameter& p : ParameterTable::inscriptionNumbers())
        if (option == p.option) rows.push_back(&p);
    for (const ParameterTable::Parameter& p : ParameterTable::makingChoices())
        if (option == p.option) rows.push_back(&p);
    return rows;
}

// Decides in parse whether the next argument is swallowed as a value. The list holds C strings,
// but against a std::string the texts are compared, not the pointers.
bool isFlag(const std::string& option) {
    return std::find(std::begin(flagOptions), std::end(flagOptions), option) != std::end(flagOptions);
}

bool isKnown(const std::string& option) {
    return isFlag(option) ||
           std::find(std::begin(valueOptions), std::end(valueOptions), option) != std::end(valueOptions) ||
           !rowsOf(option).empty();
}

// Three names a, b, c with " or " as last give "a, b or c"; a single name gets no separator, and
// ", " as last gives a plain list.
std::string joined(const std::vector<std::string>& names, const char* last) {
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k > 0) text += (k + 1 == names.size()) ? last : ", ";
        text += names[k];
    }
    return text;
}

}  // namespace

// Returns false so that a check can end with "return fail(...)". The batch's reader in run cuts
// this prefix off again by its length, so the two must stay the same.
bool CommandLine::fail(std::string reason) {
    why = "trivolute: " + std::move(reason);
    return false;
}

bool CommandLine::parse(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // Starts at 1, since argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return parse(arguments);
}

// Checks form only; the range is left to designFrom. The override therefore keeps the option and
// the typed text for a message that may come later.
bool CommandLine::takeNumber(const ParameterTable::Parameter& row, const std::string& option,
                             const std::string& text) {
    double number = 0;
    if (!parseNumber(text, number)) return fail(option + ": not a number: \"" + text + "\"");
    // 3 and 3.0 pass for such a row, 3.5 does not.
    if (ParameterTable::holdsWholeNumbers(row) && number != std::floor(number))
        return fail(option + ": accepts a whole number, not \"" + text + "\"");
    overrides.push_back({&row, number, option, text});
    return true;
}

// The override holds the name's position in optionNames, so the order of the names in the table is
// part of their meaning. Only the typed text is lowered: a table name with a capital would never
// match.
bool CommandLine::takeChoice(const ParameterTable::Parameter& row, const std::string& option,
                             const std::string& text) {
    const std::string name = lower(text);
    for (std::size_t k = 0; k < row.optionNames.size(); ++k) {
        if (name == row.optionNames[k]) {
            overrides.push_back({&row, static_cast<double>(k), option, text});
            return true;
        }
    }
    return fail(option + ": accepts " + joined(row.optionNames, " or ") + ", not \"" + text + "\"");
}

namespace {

std::string dayRangeText(int firstYear, int lastYear) {
    return std::to_string(firstYear) + "-01-01 to " + std::to_string(lastYear) + "-12-31";
}

// The days --date accepts: the panel's years for the model, the theory's for the precise sky.
std::string dateRangesText() {
    // The first row of --date is the year; its bounds are the model's, while the precise sky
    // brings its own.
    const ParameterTable::Parameter& year = *rowsOf("--date").front();
    return dayRangeText(static_cast<int>(year.min), static_cast<int>(year.max)) + ", with --sky precise " +
           dayRangeText(PreciseSky::firstYear, PreciseSky::lastYear);
}

}  // namespace

// One option becomes three overrides. parts is matched to the rows by position, so the table must
// keep year, month and day in this order.
bool CommandLine::takeDate(const std::string& text) {
    const std::vector<const ParameterTable::Parameter*> rows = rowsOf("--date");  // year, month, day
    const std::string accepts = "--date: accepts a calendar day YYYY-MM-DD from " + dateRangesText();
    // Exactly ten characters with dashes at 4 and 7, the rest digits: "1969-07-20" passes,
    // "1969-7-20" is one short.
    bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-';
    for (size_t i = 0; shaped && i < text.size(); ++i) {
        if (i != 4 && i != 7 && !std::isdigit(static_cast<unsigned char>(text[i]))) shaped = false;
    }
    if (!shaped) return fail(accepts + ", not \"" + text + "\"");
    // Only digits are left in these pieces, so stoi has no reason to throw.
    const int year = std::stoi(text.substr(0, 4)), month = std::stoi(text.substr(5, 2)),
              day = std::stoi(text.substr(8, 2));
    // The year's range for the sky chosen is checked with the design: --sky may come later.
    if (!PreciseSky::coversYear(year) || month < 1 || month > 12 || day < 1 ||
        day > CalendarDate::daysInMonth(year, month)) {
        // The month is tested before daysInMonth is asked, which therefore sees only 1 to 12. A
        // day such as 2023-02-30 ends here.
        return fail(accepts + ", not \"" + text + "\"");
    }
    const int parts[3] = {year, month, day};
    for (int k = 0; k < 3; ++k) overrides.push_back({rows[k], static_cast<double>(parts[k]), "--date", text});
    return true;
}

// Gives one override for each of the option's rows, in the order typed. A refused piece leaves the
// earlier ones in overrides, which does no harm as parse then fails as a whole.
bool CommandLine::takeBodies(const std::string& text) {
    const std::vector<const ParameterTable::Parameter*> rows = rowsOf("--bodies");
    const std::vector<std::string>& names = ParameterTable::bodyOptionNames();
    const std::string accepts = "--bodies: accepts three bodies A,B,C, each " + joined(names, ", ") +
                                " (mercury also as marcury) or an index 0 to " + std::to_string(names.size() - 1);
    std::vector<std::string> parts;
    std::string part;
    // getline drops an empty last piece, so "a,b,c," would pass as three bodies; with the added
    // comma it makes four pieces and is refused.
    std::istringstream in(text + ",");
    while (std::getline(in, part, ',')) parts.push_back(part);
    if (parts.size() != rows.size()) return fail(accepts + ", not \"" + text + "\"");
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::string name = lower(parts[k]);
        int body = -1;
        for (std::size_t b = 0; b < names.size(); ++b) {
            if (name == names[b]) body = static_cast<int>(b);
        }
        // The panel's own spelling of Mercury.
        if (name == lower(ParameterTable::bodyItems()[1])) body = 1;
        // A single digit below the number of names: nine names accept 0 to 8. This reading has
        // room for at most ten names.
        if (name.size() == 1 && name[0] >= '0' && name[0] < static_cast<char>('0' + names.size()))
            body = name[0] - '0';
        if (body < 0) return fail(accepts + ", not \"" + parts[k] + "\"");
        overrides.push_back({rows[k], static_cast<double>(body), "--bodies", parts[k]});
    }
    return true;
}

// Only the inner diameter wanted is worked out here. The radius that gives it depends on the whole
// design, so designFrom solves it once the other options are in.
bool CommandLine::takeSize(const std::string& text) {
    const char* accepts = "--size: accepts an ISO size 41 to 76, or us:N for a US size 0 to 16";
    double number = 0;
    // Lowered first, so "US:7.5" counts as well; a text shorter than three characters simply does
    // not match.
    const bool us = lower(text).compare(0, 3, "us:") == 0;
    if (!parseNumber(us ? text.substr(3) : text, number))
        return fail(std::string(accepts) + ", not \"" + text + "\"");
    if (us) {
        // US sizes may have fractions, unlike the ISO sizes below, which must be whole.
        if (number < 0 || number > 16) return fail(std::string(accepts) + ", not \"" + text + "\"");
        sizeInnerDiameter = RingSize::innerDiameterOfUs(number);
    } else {
        if (number != std::floor(number) || number < RingSize::smallestIso || number > RingSize::largestIso) {
            return fail(std::string(accepts) + ", not \"" + text + "\"");
        }
        // The cast loses nothing: the number is whole and within the ISO range by now.
        sizeInnerDiameter = RingSize::innerDiameterOfIso(static_cast<int>(number));
    }
    sizeGiven = true;
    sizeText = text;
    return true;
}

bool CommandLine::takeShowFile(const std::string& option, const std::string& value, const char* extension) {
    if (value.empty()) return fail(option + ": missing file name");
    const std::string ending = extension;
    // The name must be longer than its ending, so ".png" alone is refused, and the same test keeps
    // substr from starting before the text. "Ring.PNG" passes, as the ending is compared in lower
    // case.
    if (value.size() <= ending.size() || lower(value.substr(value.size() - ending.size())) != ending)
        return fail(option + ": accepts a file name ending in " + ending + ", not \"" + value + "\"");
    (option == "--render" ? renderTo : sheetTo) = value;
    return true;
}

// Called once for each option, in the order given, so it judges an option by itself; rules between
// two options wait until parse has seen them all.
bool CommandLine::takeOption(const std::string& option, const std::string& value) {
    // Nothing to store: parse looks these up in the list of given options.
    if (option == "--info" || option == "--help" || option == "--version") return true;
    if (option == "--force") {
        force = true;
    } else if (option == "--export") {
        if (value.empty()) return fail("--export: missing file name");
        // Judged from the name alone, so that a wrong ending is refused before settings are read
        // or a ring is built.
        if (RingExporter::formatOf(value) == RingExporter::Format::Unknown)
            return fail("--export: accepts a file name ending in .stl or .3mf, not \"" + value + "\"");
        exportTo = value;
    } else if (option == "--render") {
        return takeShowFile(option, value, ".png");
    } else if (option == "--sheet") {
        return takeShowFile(option, value, ".pdf");
    } else if (option == "--view") {
        if (!PictureOptions::parseView(value, view))
            return fail("--view: accepts three-quarter, top, front or inside, not \"" + value + "\"");
    } else if (option == "--pixels") {
        if (!PictureOptions::parsePixels(value, pictureWidth, pictureHeight))
            return fail("--pixels: accepts WxH, each " + std::to_string(PictureOptions::smallestSide) + " to " +
                        std::to_string(PictureOptions::largestSide) + " pixels, not \"" + value + "\"");
    } else if (option == "--settings") {
        if (value.empty()) return fail("--settings: missing file name");
        settingsPath = value;
    } else if (option == "--batch") {
        if (value.empty()) return fail("--batch: missing file name");
        batchPath = value;
    } else if (option == "--out") {
        if (value.empty()) return fail("--out: missing folder name");
        batchFolder = value;
    } else if (option == "--inscription") {
        std::u32string decoded;
        std::string why;
        // The decoding serves only as a check; the text is kept as typed and the decoded
        // characters are dropped.
        if (!InscriptionText::decode(value, decoded, why)) return fail("--inscription: " + why);
        inscription = value;
        // A flag of its own, so that whether the option was given does not hang on what the text
        // holds.
        inscriptionGiven = true;
    } else if (option == "--inscription-suggested") {
        inscriptionSuggested = true;
    } else if (option == "--size") {
        return takeSize(value);
    } else if (option == "--band-width") {
        double width = 0;
        // Written as a negated range, which a NaN would fail too. The narrowest band is above
        // zero, so later code can read bandWidth > 0 as "the option was given".
        if (!parseNumber(value, width) || !(width >= RingPipeline::narrowestBand && width <= RingPipeline::widestBand))
            return fail("--band-width: accepts a band height of 1 to 12 mm, not \"" + value + "\"");
        bandWidth = width;
        bandWidthText = value;
    } else if (option == "--date") {
        return takeDate(value);
    } else if (option == "--bodies") {
        return takeBodies(value);
    } else {
        // parse has let through only known options, and those without a table row are dealt with
        // above, so there is a first row. An option that sets several rows needs a branch of its
        // own, as --date and --bodies have.
        const ParameterTable::Parameter& row = *rowsOf(option).front();
        switch (row.kind) {
            case ParameterTable::Kind::Choice:
                return takeChoice(row, option, value);
            case ParameterTable::Kind::Text: {
                // Characters, not bytes: every byte but a UTF-8 continuation byte starts one.
                const auto characters = std::count_if(value.begin(), value.end(), [](char c) {
                    // A two-byte letter C3 A9 counts once: C3 & C0 is C0, A9 & C0 is 80.
                    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                });
                if (characters > row.max)
                    return fail(option + ": accepts at most " + std::to_string(static_cast<int>(row.max)) +
                                " characters, not " + std::to_string(characters));
                // A row without refusalOf has no form of its own, and only the length limits its
                // text.
                const std::string refusal = row.refusalOf != nullptr ? row.refusalOf(value) : std::string();
                if (!refusal.empty()) return fail(option + ": " + refusal);
                // The number is a filler: designFrom takes the text of such a row and does not
                // look at the value.
                overrides.push_back({&row, 0.0, option, value});
                return true;
            }
            case ParameterTable::Kind::Number:
                return takeNumber(row, option, value);
        }
    }
    return true;
}

// Starts from a fresh object, so nothing of an earlier parse is left. The first mistake ends it,
// with one message in why and the members as far as they were read; after false the object is good
// only for its error.
bool CommandLine::parse(const std::vector<std::string>& arguments) {
    *this = CommandLine();
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (!isKnown(option)) return fail("unknown option \"" + option + "\" (trivolute --help lists the options)");
        // Every option but the flags takes the next argument as its value.
        std::string value;
        if (!isFlag(option)) {
            if (i + 1 >= arguments.size()) return fail(option + ": missing value");
            // Taken whatever it looks like: in "--export --info" the second word becomes the file
            // name and is refused for its ending.
            value = arguments[++i];
        }
        // Checked before the option takes effect, so overrides never holds two values from one
        // option typed twice.
        if (std::find(given.begin(), given.end(), option) != given.end())
            return fail(option + ": given twice (give each option once)");
        given.push_back(option);
        if (!takeOption(option, value)) return false;
    }
    auto has = [&](const char* option) { return std::find(given.begin(), given.end(), option) != given.end(); };
    // The rules between options stand after the loop because the options may come in any order.
    if (sizeGiven && has("--radius")) return fail("--size and --radius: give one of them, the size sets the radius");
    if (bandWidth > 0 && has("--scale"))
        return fail("--band-width and --scale: give one of them, the band's width sets the scale");
    if (inscriptionGiven && inscriptionSuggested)
        return fail("--inscription and --inscription-suggested: give one of them");
    // Kept as bools so that the sums below count how many actions were asked for.
    const bool exporting = has("--export"), informing = has("--info"), batching = has("--batch"),
               rendering = has("--render"), sheeting = has("--sheet");
    // Help comes before the rules about actions, so "--help --export a.stl" shows the help. The
    // checks above still come first: an unknown option beside --help is an error.
    if (has("--help")) {
        chosen = Action::Help;
    } else if (has("--version")) {
        chosen = Action::Version;
    } else if (batching && exporting + informing + rendering + sheeting > 0) {
        return fail("--batch: give it alone, without --export, --info, --render or --sheet");
    } else if (exporting + informing + rendering + sheeting > 1) {
        // The shorter message is for exactly the pair --export and --info; another mix gets the
        // full list.
        return fail(exporting && informing && !rendering && !sheeting
                        ? "--export and --info: give one of them"
                        : "--export, --info, --render and --sheet: give one of them");
    } else if ((has("--view") || has("--pixels")) && !rendering) {
        return fail(std::string(has("--view") ? "--view" : "--pixels") + ": goes with --render FILE.png");
    } else if (has("--out") && !batching) {
        return fail("--out: goes with --batch ORDERS.csv");
    } else if (batching) {
        if (!has("--out")) return fail("--batch: needs --out DIR, the folder the rings go to");
        // The orders' columns set the rings' values; an option beside them would be left unread.
        for (const std::string& option : given) {
            if (option != "--batch" && option != "--out" && option != "--force" && option != "--settings")
                return fail(option + ": not with --batch (a ring's values go in the columns of the orders)");
        }
        chosen = Action::Batch;
    } else if (exporting) {
        chosen = Action::Export;
    } else if (rendering) {
        chosen = Action::Render;
    } else if (sheeting) {
        chosen = Action::Sheet;
    } else if (informing) {
        chosen = Action::Info;
    } else if (!arguments.empty()) {
        // Options were given but no action among them, as in "--date 1969-07-20" alone. With no
        // arguments at all, chosen keeps the value of the fresh object and the parse succeeds.
        return fail(arguments[0] +
                    ": needs --export FILE, --info, --render FILE.png or --sheet FILE.pdf (trivolute alone opens the window)");
    }
    return true;
}

// Fills the design in layers: the defaults, the settings file, then the design document. It gives
// false only over a file named with --settings; trouble with the user's own settings file does not
// stop it.
bool CommandLine::storedDesign(RingDesign& design) {
    ofxXmlSettings settings;
    std::string fileName = storedSettingsFile;
    if (!settingsPath.empty()) {
        // The settings layer takes a relative name as one inside the data directory; this one is
        // the caller's, relative to where they are.
        fileName = settingsPath;
        // There is a first character: takeOption refuses an empty name.
        if (fileName[0] != '/') {
            char here[4096];
            // Fails when the folder has been removed or its path does not fit the buffer.
            if (::getcwd(here, sizeof here) == nullptr) return fail("--settings: the current folder cannot be named");
            fileName = std::string(here) + "/" + fileName;
        }
        // Asked before loading, so that the message can carry the system's own reason.
        if (::access(fileName.c_str(), R_OK) != 0) {
            if (errno == ENAMETOOLONG) return fail(std::string("--settings: the path is too long: ") + std::strerror(errno));
            return fail("--settings: cannot read \"" + settingsPath + "\": " + std::strerror(errno));
        }
    }
    if (settingsPath.empty()) {
        settings.loadFile(fileName);
    } else {
        // A file named on purpose is used whole or not at all: read quietly, and judged.
        const ofLogLevel level = ofGetLogLevel();
        // Raised for this one load, as its problem is reported below as an error. Without the
        // restoring call after it, warnings about the design document would stay silent too.
        ofSetLogLevel(OF_LOG_ERROR);
        settings.loadFile(fileName);
        ofSetLogLevel(level);
        if (!settings.loadProblem().empty()) {
            return fail("--settings: \"" + settingsPath + "\" " +
                        (settings.loadCutShort() ? "cannot be read whole: " : "") + settings.loadProblem());
        }
    }
    // First, so that a value no file gives is still defined.
    design = RingDesign::defaults();
    for (const ParameterTable::Parameter& p : ParameterTable::parameters()) {
        // A row without a key is not stored at all; the design document's rows are read in the
        // second loop.
        if (p.key == nullptr || p.designDocument) continue;
        p.set(design, StoredNumber::take(settings, StoredNumber::path(p.key, 0), p.key, static_cast<float>(p.defaultValue),
                                         static_cast<float>(p.min), static_cast<float>(p.max), fileName));
    }
    // The values added since the settings file's eleven, from the design document beside it, as
    // the panel takes them.
    ofxXmlSettings values;
    // Derived from the settings file in use, so a file given with --settings brings the document
    // beside it, not the user's.
    const std::string designName = DesignDocument::besideSettings(fileName);
    std::vector<std::string> keys, notGiven;
    for (const ParameterTable::Parameter* row : ParameterTable::storedRows())
        if (row->designDocument) keys.emplace_back(row->key);
    if (keys.empty()) return true;
    const DesignDocument::Read read = DesignDocument::load(values, designName);
    for (const ParameterTable::Parameter* row : ParameterTable::storedRows()) {
        const ParameterTable::Parameter& p = *row;
        if (!p.designDocument) continue;
        // Each branch hands in the design's present value and sets the design only when the
        // document gave one, so a missing entry keeps the default.
        bool given = false;
        if (p.kind == ParameterTable::Kind::Number && p.listStep > 0) {
            // A number the window offers as a list, kept by its item's key.
            std::string key = ParameterTable::listKey(p, p.get(design));
            given = DesignDocument::takeChoice(values, p.key, ParameterTable::listKeys(p), key, designName);
            if (given) p.set(design, ParameterTable::listValue(p, key));
        } else if (p.kind == ParameterTable::Kind::Number) {
            float number = static_cast<float>(p.get(design));
            // The lower bound is the table's lowest stored value, asked for apart from p.min, by
            // which designFrom judges an option.
            given = DesignDocument::takeNumber(values, p.key, static_cast<float>(ParameterTable::lowestStored(p)),
                                               static_cast<float>(p.max), number, designName);
            if (given) p.set(design, number);
        } else if (p.kind == ParameterTable::Kind::Choice) {
            // The design holds the choice as an index, the document as a name; the index picks the
            // name to start from, and choiceIndex turns the name found back into an index.
            std::string key = p.optionNames[static_cast<std::size_t>(p.get(design))];
            given = DesignDocument::takeChoice(values, p.key, p.optionNames, key, designName);
            if (given) p.set(design, ParameterTable::choiceIndex(p, key));
        } else {
            std::string text = p.getText(design);
            given = DesignDocument::takeText(values, p.key, static_cast<std::size_t>(p.max), text, designName);
            // A text can be present and still break its row's rule. It is then logged and left
            // out, but given stays true, so the key is not listed as missing as well.
            const std::string refusal = given && p.refusalOf != nullptr ? p.refusalOf(text) : std::string();
            if (!refusal.empty()) {
                ofLog(OF_LOG_WARNING, "%s: %s: %s: kept as \"%s\"", designName.c_str(), p.key, refusal.c_str(),
                      p.getText(design).c_str());
            } else if (given) {
                p.setText(design, text);
            }
        }
        if (!given) notGiven.emplace_back(p.key);
    }
    // Nothing to say on a first start, when neither file is there yet, as the window says nothing.
    struct stat info;
    // The default name is relative to the data directory, so it has to be resolved before stat can
    // find it.
    const bool settingsPresent = ::stat(ofToDataPath(fileName).c_str(), &info) == 0;
    if (read != DesignDocument::Read::missing || settingsPresent)
        DesignDocument::reportNotGiven(read, notGiven, designName);
    return true;
}

// Works on a copy of the stored design, in an order that matters: sky, other overrides, instant,
// inscription, scale, radius, where later steps read what earlier ones set. After false the design
// is only partly filled and must not be built.
bool CommandLine::designFrom(const RingDesign& stored, RingDesign& design) {
    design = stored;
    // The sky first: it decides the years --date may name.
    for (const Override& o : overrides)
        if (o.row == &ParameterTable::sky()) o.row->set(design, o.value);
    // Kept by address to tell the year from the other overrides, since its bounds hang on the sky
    // while the month and the day go by their rows' bounds.
    const ParameterTable::Parameter& year = *rowsOf("--date").front();
    for (const Override& o : overrides) {
        // Before the range check, which would otherwise judge the filler number of a text.
        if (o.row->kind == ParameterTable::Kind::Text) {
            o.row->setText(design, o.text);
            continue;
        }
        if (o.row == &year) {
            const bool precise = design.sky == RingPipeline::precise;
            const int first = precise ? PreciseSky::firstYear : static_cast<int>(year.min);
            const int last = precise ? PreciseSky::lastYear : static_cast<int>(year.max);
            if (o.value < first || o.value > last) {
                return fail("--date: accepts a calendar day YYYY-MM-DD from " + dateRangesText() + ", not \"" +
                            o.text + "\"");
            }
            year.set(design, o.value);
            continue;
        }
        // Compared before any rounding: a value outside by less than a float's step is outside.
        if (!DecimalNumber::within(o.value, static_cast<float>(o.row->min), static_cast<float>(o.row->max))) {
            // Quotes the typed text, not the number: printed with the stream's six digits,
            // 12.0000001 would read as 12 and the refusal would make no sense.
            return fail(o.option + ": " + o.text + " is out of range (accepts " + formatRange(o.row->min, o.row->max) +
                        ")");
        }
        o.row->set(design, o.value);
    }
    UtcInstant instant;
    std::string problem;
    // Asked only for its refusal: the day, the time and the zone have to fit together, which can
    // be told only after the overrides are in. The instant itself is not used here.
    if (!RingPipeline::instant(design, instant, problem)) return fail(problem);
    if (inscriptionGiven) design.inscription = inscription;
    if (inscriptionSuggested) {
        int bodies[3];
        RingPipeline::bodiesOf(design, bodies);
        // Made after the overrides, so that it names the day and bodies of this ring and not the
        // stored ones.
        design.inscription = InscriptionText::suggestion(design.year, design.month, design.day, bodies);
    }
    // The band's width: the one given, else the one the stored design holds, unless a scale is given.
    if (bandWidth > 0) {
        design.bandWidth = static_cast<float>(bandWidth);
    } else if (std::find(given.begin(), given.end(), "--scale") != given.end()) {
        // Zero switches off the solving below, so the scale given on the command line stands.
        design.bandWidth = 0;
    }
    // A stored band height counts as well: an order that changes only the bodies gets a new scale
    // that keeps the height.
    if (design.bandWidth > 0) {
        const RingPipeline::BandScale fitted = RingPipeline::scaleForBandHeight(design, design.bandWidth);
        if (!fitted.reached) {
            std::ostringstream reason;
            reason.setf(std::ios::fixed);
            reason.precision(1);
            // Somebody who gave no --band-width has to be told that the number comes from the
            // stored design.
            if (bandWidth > 0) {
                reason << "--band-width: " << bandWidthText;
            } else {
                reason << "band width: the stored " << design.bandWidth;
            }
            reason << " mm is not reached at any scale from "
                   << formatRange(RingPipeline::lowestScale, RingPipeline::highestScale) << " mm/AU (the band is "
                   << fitted.lowest << " to " << fitted.highest << " mm high)";
            return fail(reason.str());
        }
        // Set before the size is solved, because the triangle used for the radius is made from the
        // design with this scale.
        design.scale = static_cast<float>(fitted.scale);
    }
    if (!sizeGiven) return true;
    const ParameterTable::Parameter& radius = *rowsOf("--radius").front();
    const RingTriangle triangle = RingPipeline::triangle(design, RingPipeline::positions(design));
    // Solving the size can make the file's solid along the way; it is kept in swept, and run or
    // the batch's reader hands it on to the build with takeSwept.
    const double wanted = RingPipeline::radiusForInnerDiameter(design, triangle, sizeInnerDiameter, &swept);
    const float fitted = static_cast<float>(wanted);
    // The float is compared, as that is what the design will hold. The negated form refuses a NaN
    // as well.
    if (!(fitted >= radius.min && fitted <= radius.max)) {
        std::ostringstream reason;
        reason.setf(std::ios::fixed);
        reason.precision(1);
        reason << "--size: " << sizeText << " needs a radius of " << wanted << " mm, outside the radius range "
               << formatRange(radius.min, radius.max);
        return fail(reason.str());
    }
    radius.set(design, fitted);
    return true;
}

// Writes the ring's properties, one to a line. It serves --info and also goes into the content for
// the picture and the PDF. --info prints it for a refused ring too, so no line may take a solid, a
// verdict or a size for granted.
std::string CommandLine::sheet(const RingBuild& build) {
    const RingMeasure& measure = build.measure;
    std::ostringstream out;
    out.setf(std::ios::fixed);
    out.precision(2);
    const double d = measure.innerDiameter();
    out << "inner diameter: " << d << " mm, circumference " << ofPi * d << " mm\n";
    const std::string noSize = SizeSystems::noSize(d, measure.throughAxis());
    // Comes before the size systems: past the bangle limit no ring size is worked out.
    if (RingSize::bangle(d)) {
        out << "sizes: bangle (over " << RingSize::bangleInnerDiameter << " mm)\n";
    } else if (!noSize.empty()) {
        // No system sizes it: said in words, not as a size below a system's first.
        out << "sizes: none, " << noSize << "\n";
    } else {
        // BS 6820's letters, as the UK and Australia size rings.
        std::string uk = SizeSystems::sizeText(SizeSystems::System::ukAu, d, false);
        // The label already says UK/AU, so "UK L" is shortened to "L". rfind with position 0 only
        // tests whether the text begins so.
        if (uk.rfind("UK ", 0) == 0) uk = uk.substr(3);
        out << "sizes: ISO " << RingSize::iso(d) << ", US " << RingSize::usText(RingSize::us(d)) << ", UK/AU " << uk
            << ", Japan " << RingSize::japanese(d) << ", Switzerland " << RingSize::swiss(d) << "\n";
    }
    out << "band: " << measure.bandHeight() << " mm high x " << measure.radialThickness() << " mm thick\n";
    {
        const BoreProfile::Kind kind = BoreProfile::kindOf(build.design.bore);
        out << "bore: " << BoreProfile::panelName(kind);
        if (kind == BoreProfile::Kind::comfort)
            out << ", domed " << build.design.dome << " mm toward the finger";
        if (kind == BoreProfile::Kind::asDrawn) out << " (the triangle's own side)";
        out << "\n";
    }
    // Through the metal, in three dimensions, when the solid was judged; the section through the
    // axis otherwise (a ring refused before it was judged).
    out << "thinnest wall: " << RingVerdict::wallText(build.facts, measure.thinnestWall()) << "\n";
    const Metal& material = RingPipeline::materialOf(build.design);
    // A degenerate triangle or a band through the axis encloses no volume, so neither a volume nor
    // a weight is printed.
    if (measure.noTriangle() || measure.throughAxis()) {
        out << "volume: none, the ring is no solid\n";
    } else {
        // The cast ring's (the file may be its larger pattern).
        const double volume = build.problems.empty() && build.verdict.empty() ? build.solid.signedVolume()
                                                                              : build.facts.volume;
        // The volume comes from the mesh only while there is neither a verdict nor a problem; once
        // the ring has been judged, it is the one in the facts.
        out << "volume: " << volume << " mm^3\n";
        out << "weight (an estimate): " << material.name << " " << Metals::weight(volume, material) << " g; in";
        bool first = true;
        for (int m = 0; m < Metals::count(); ++m) {
            const Metal& other = Metals::table()[m];
            // Compared by address: the chosen metal is skipped because it is the table's own
            // entry. A copy would be listed a second time.
            if (&other == &material) continue;
            out << (first ? " " : ", ") << other.name << " " << Metals::weight(volume, other) << " g";
            first = false;
        }
        out << "\n";
    }
    {
        // The process is used as an index, so it is held inside the table: with three processes, 7
        // becomes 2 and -1 becomes 0.
        const int p = std::min(std::max(build.design.process, 0), MakingProcesses::count() - 1);
        out << "made by: " << MakingProcesses::table()[p].name << ", in " << material.name;
        if (p == MakingProcesses::cast() && build.design.shrinkage > 0)
            out << ", the pattern " << build.design.shrinkage << " % larger for the metal's shrinking";
        out << "\n";
    }
    {
        // A stream of its own: four decimals suit the small deviation, and out keeps its two for
        // the lines that follow.
        std::ostringstream file;
        file << "file: " << build.solid.samples << " samples, " << build.solid.triangles.size()
             << " triangles, within ";
        file.precision(4);
        file.setf(std::ios::fixed);
        file << build.solid.deviation << " mm of the design (tolerance " << build.solid.tolerance << " mm)\n";
        out << file.str();
    }
    // How the file lies on a printer's bed (the files are laid so; the design's frame is the views').
    if (!measure.noTriangle() && !measure.throughAxis() && !build.solid.vertices.empty())
        out << RingLaying::line(RingLaying::choose(build.solid)) << "\n";
    if (!build.design.inscription.empty()) {
        std::ostringstream text;
        text.setf(std::ios::fixed);
        text.precision(2);
        text << "inscription: \"" << build.design.inscription << "\"";
        const RingInscription& cut = build.inscription;
        if (cut.cut) {
            text << ", letters " << cut.letterHeight << " mm high, " << cut.depth << " mm deep, " << cut.area
                 << " mm^2 (" << cut.removedVolume << " mm^3 cut away), thinnest stroke " << cut.thinnestStroke
                 << " mm";
        } else if (build.refusal.rfind("inscription: ", 0) == 0) {
            // The line already begins with "inscription:", so the same words are cut from the
            // front of the refusal.
            text << ", not cut: " << build.refusal.substr(std::string("inscription: ").size());
        } else {
            text << ", not cut";
        }
        out << text.str() << "\n";
    }
    // What stands in the way, worst first: a ring that is no triangle or passes through its
    // axis, a file coarser than its tolerance, then every rule of the verdict that fails.
    std::vector<std::string> warnings;
    // The order of these pushes counts: when there is no verdict, the last line of the sheet
    // quotes the first warning as the reason.
    if (measure.noTriangle())
        warnings.emplace_back(measure.equalCorners() ? "no triangle: two bodies are the same"
                                                     : "no triangle: the bodies are in a line");
    if (measure.throughAxis()) warnings.emplace_back("the band touches or crosses the ring's axis");
    // Added only when nothing else explains the refusal, so that one cause is not listed twice.
    if (!build.refusal.empty() && build.problems.empty() && !measure.noTriangle() && !measure.throughAxis())
        warnings.push_back(build.refusal);
    // Measured against the tolerance, not against a refusal, so the warning appears whether or not
    // the ring was refused.
    if (build.solid.deviation > build.solid.tolerance) {
        std::ostringstream fine;
        fine << "the file strays more than the tolerance: the design needs more than " << SweptSolid::mostSamples
             << " samples";
        warnings.push_back(fine.str());
    }
    warnings.insert(warnings.end(), build.problems.begin(), build.problems.end());
    std::string joinedWarnings;
    for (const std::string& w : warnings) joinedWarnings += (joinedWarnings.empty() ? "" : "; ") + w;
    out << "warnings: " << (joinedWarnings.empty() ? "none" : joinedWarnings) << "\n";
    // An empty verdict means that the ring was not judged. The worst warning is then given as the
    // reason, or the bare refusal when there is no warning.
    out << "verdict: " << (build.verdict.empty() ? "not made: " + (warnings.empty() ? build.refusal : warnings.front())
                                                 : build.verdict)
        << "\n";
    return out.str();
}

// The second half of what --info prints: the sky used, the moment, the bodies' positions and how
// far the two skies differ. It reads the finished build; only TT - UTC is asked for anew, from the
// build's instant.
std::string CommandLine::skySheet(const RingBuild& build) {
    const RingDesign& design = build.design;
    const SkyMoment& moment = build.moment;
    std::ostringstream out;
    out.setf(std::ios::fixed);
    const bool precise = design.sky == RingPipeline::precise;
    out << "sky: " << (precise ? "precise (VSOP87 through libnova)" : "model (mean elements of 1979, Kepler)");
    out.precision(1);
    out << ", at " << moment.instant.text() << " (" << design.time << " " << design.zone << "), TT - UTC "
        << RingPipeline::ttMinusUtc(moment.instant) << " s\n";
    out << "positions (AU, heliocentric, mean ecliptic and equinox of B1950.0; x toward longitude 270, y toward 0, "
           "z north):\n";
    int bodies[3];
    RingPipeline::bodiesOf(design, bodies);
    // Nine decimals of an AU are steps of about 150 m. The precision goes back to one decimal
    // below for the scale.
    out.precision(9);
    for (int k = 0; k < 3; ++k) {
        // A body chosen for two corners is printed once: bodies 2, 2, 4 give the rows of 2 and 4.
        if ((k > 0 && bodies[k] == bodies[0]) || (k > 1 && bodies[k] == bodies[1])) continue;
        // The rows are indexed by body, not by corner.
        const double* row = build.positions.rows[bodies[k]];
        std::string name = PreciseSky::bodyName(bodies[k]);
        // Pads the name so that the columns line up: five letters get three spaces. A name of more
        // than eight would be cut.
        name.resize(8, ' ');
        out << "  " << name << " x " << row[0] << "  y " << row[1] << "  z " << row[2] << "\n";
    }
    out.precision(1);
    out << moment.offset.text();
    if (!moment.offset.modelMissing) out << " (its corners against the precise sky's, at " << design.scale << " mm/AU)";
    out << "\n";
    return out.str();
}

// The options that have a table row are described from the table, so a new row appears by itself.
// Those outside it are written by hand here and need a line when one is added.
std::string CommandLine::usage() {
    std::ostringstream out;
    auto line = [&out](const std::string& left, const std::string& right) {
        out << "  " << left;
        if (right.empty()) {
            out << "\n";
            return;
        }
        // The right column starts at 33, two blanks and 31 places. A left part of 30 characters
        // leaves one blank; from 31 on, the explanation moves to the next line, as it does for
        // --view.
        if (left.size() < 31) {
            out << std::string(31 - left.size(), ' ');
        } else {
            out << "\n" << std::string(33, ' ');
        }
        out << right << "\n";
    };
    out << "usage:\n";
    line("trivolute", "opens the window");
    line("trivolute --export FILE", "writes the ring from the stored settings as FILE (.stl or .3mf)");
    line("trivolute --info", "prints the ring's sheet");
    line("trivolute --render FILE.png", "draws the ring as FILE (no display needed)");
    line("  --view three-quarter|top|front|inside", "the view, three-quarter unless given");
    line("  --pixels WxH", "the picture's size, " + std::to_string(PictureOptions::defaultWidth) + "x" +
                               std::to_string(PictureOptions::defaultHeight) + " unless given");
    line("trivolute --sheet FILE.pdf", "writes the ring's one-page product sheet (A4) as FILE");
    line("trivolute --batch ORDERS.csv --out DIR", "makes a ring for each row of ORDERS.csv, in DIR");
    out << "options, each overriding one stored value:\n";
    line("--settings FILE", "read this settings file instead of the user's (never written)");
    std::vector<std::string> shown;
    // Remembers what it has shown: the three rows of --date and those of --bodies reach it one by
    // one, but each option is described once.
    auto describe = [&](const ParameterTable::Parameter& p) {
        if (p.option == nullptr || std::find(shown.begin(), shown.end(), p.option) != shown.end()) return;
        shown.emplace_back(p.option);
        const std::string option = p.option;
        if (option == "--date") {
            const std::vector<const ParameterTable::Parameter*> rows = rowsOf(option);
            line("--date YYYY-MM-DD", "a day from " + dayRangeText(static_cast<int>(rows[0]->min),
                                                                   static_cast<int>(rows[0]->max)));
            line("", "(with --sky precise " + dayRangeText(PreciseSky::firstYear, PreciseSky::lastYear) + ")");
        } else if (option == "--bodies") {
            const std::vector<std::string>& names = ParameterTable::bodyOptionNames();
            // Splits the names over two lines; nine would go four and five.
            const std::size_t half = names.size() / 2;
            line("--bodies A,B,C", joined({names.begin(), names.begin() + half}, ", ") + " (or marcury),");
            line("", joined({names.begin() + half, names.end()}, ", ") + ", in any case, or an index 0 to " +
                         std::to_string(names.size() - 1));
        } else if (p.kind == ParameterTable::Kind::Text) {
            // A text with its own form (a time, a zone) says it in its help.
            line(option + " " + p.optionValue,
                 std::string(p.help) + (p.refusalOf != nullptr ? std::string()
                                                               : ", at most " + std::to_string(static_cast<int>(p.max)) +
                                                                     " characters"));
        } else if (p.kind == ParameterTable::Kind::Choice) {
            std::string names;
            for (const std::string& n : p.optionNames) names += (names.empty() ? "" : "|") + n;
            line(option + " " + names, p.help);
        } else {
            // An empty unit means a bare number. The test reads its first character, so a number's
            // row needs a unit text even when it is empty.
            line(option + " " + p.optionValue, std::string(p.help) + ", " + formatRange(p.min, p.max) +
                                                   (p.unit[0] != '\0' ? std::string(" ") + p.unit : ""));
        }
        // Not a table row, so it is hung on the row of the value it solves; --band-width follows
        // --scale in the same way.
        if (option == "--radius")
            line("--size ISO|us:N", "the radius for this inner size: ISO 41 to 76, US 0 to 16");
        if (option == "--scale") line("--band-width MM", "the scale for this band height: 1 to 12 mm");
    };
    for (const ParameterTable::Parameter& p : ParameterTable::parameters()) describe(p);
    describe(ParameterTable::tolerance());
    line("--inscription TEXT", "cut TEXT into the inside of the band: up to " +
                                   std::to_string(InscriptionText::longestText) + " characters,");
    line("", "Latin letters, digits, punctuation, the symbols of the Sun and planets");
    line("--inscription-suggested", "cut the design's own: the day, Roman month, year, the bodies' symbols");
    for (const ParameterTable::Parameter& p : ParameterTable::inscriptionNumbers()) describe(p);
    for (const ParameterTable::Parameter& p : ParameterTable::makingChoices()) describe(p);
    line("--force", "replace FILE if it exists");
    line("--help, --version", "");
    out << "A batch's first row names the options of its columns, without \"--\" (date,bodies,size,...),\n"
           "and its column \"file\" the ring's file name inside DIR.\n";
    return out.str();
}

// The columns a batch accepts. --inscription-suggested is not among them: run in the batch hands
// each column's option a value, and a flag takes none, so the value would be read as an unknown
// option.
std::vector<std::string> CommandLine::designOptions() {
    std::vector<std::string> options;
    auto add = [&options](const char* option) {
        // Rows may have no option, and rows that share one, such as the date's, must give a single
        // entry.
        if (option != nullptr && std::find(options.begin(), options.end(), option) == options.end())
            options.emplace_back(option);
    };
    for (const ParameterTable::Parameter& p : ParameterTable::parameters()) add(p.option);
    // These have no row in the tables and are added by hand.
    add("--size");
    add("--band-width");
    add(ParameterTable::tolerance().option);
    add("--inscription");
    for (const ParameterTable::Parameter& p : ParameterTable::inscriptionNumbers()) add(p.option);
    for (const ParameterTable::Parameter& p : ParameterTable::makingChoices()) add(p.option);
    return options;
}

std::string CommandLine::version() { return std::string(DesignOptions::application) + "\n"; }

// Draws the picture or writes the PDF, whichever action was chosen. The refusal and an existing
// file are dealt with before the drawing library is asked for.
int CommandLine::show(const RingBuild& build, std::ostream& out, std::ostream& err) {
    const bool picture = chosen == Action::Render;
    const std::string option = picture ? "--render" : "--sheet";
    const std::string& path = picture ? renderTo : sheetTo;
    if (!build.refusal.empty()) {
        err << "trivolute: " << option << ": not drawn: " << build.refusal << "\n";
        return badInputStatus;
    }
    struct stat info;
    // lstat does not follow a link, so a link that leads nowhere still counts as an existing file.
    if (!force && ::lstat(path.c_str(), &info) == 0) {
        err << "trivolute: " << option << ": \"" << path << "\" exists (give --force to replace it)\n";
        return badInputStatus;
    }
    std::string error;
    // When there is no library, both branches below are passed over, written stays false, and the
    // reason in error is printed.
    const RingShowing::Library* library = RingShowing::library(error);
    bool written = false;
    if (library != nullptr && picture) {
        // The content is made whole, sheets included, but a picture uses only its mesh and metal.
        const SheetContent content = RingShowing::sheetContent(build, sheet(build), skySheet(build), version());
        written = library->writePicture(content.mesh, content.metal, view, pictureWidth, pictureHeight, {path, force},
                                        error);
    } else if (library != nullptr) {
        written = library->writeSheet(RingShowing::sheetContent(build, sheet(build), skySheet(build), version()), {path, force}, error);
    }
    if (!written) {
        err << "trivolute: " << option << ": " << error << "\n";
        return badInputStatus;
    }
    out << path << "\n";
    return 0;
}

// Returns the program's exit status. Results go to out and refusals to err, so a caller can read
// the output by itself.
int CommandLine::run(std::ostream& out, std::ostream& err) {
    // Help and version come before the settings are read, so they work even when the file named
    // with --settings cannot be used.
    if (chosen == Action::Help) {
        out << usage();
        return 0;
    }
    if (chosen == Action::Version) {
        out << version();
        return 0;
    }
    // Standard output holds the results: what the settings say about themselves goes with the
    // refusals.
    ofSetLogWarningsToStandardError(true);
    RingDesign stored, design;
    if (!storedDesign(stored)) {
        err << why << "\n";
        return badInputStatus;
    }
    // The stored design is read once and serves as the base of each order; the orders' own options
    // are laid over copies of it.
    if (chosen == Action::Batch) {
        // Each order is read as this command line's own options would be.
        BatchOrders::OrderReader reader;
        reader.options = designOptions();
        reader.designOf = [](const std::vector<std::string>& arguments, const RingDesign& base, RingDesign& ring,
                             SweptRing& swept, std::string& refusal) {
            // A new object for each call: parse and designFrom write to its members, and the
            // workers call this at the same time. The lambda captures nothing for the same reason.
            CommandLine line;
            const bool read = line.parse(arguments) && line.designFrom(base, ring);
            // Both steps report false through fail, so the text is at least as long as the prefix
            // cut off here; a false without a message would make substr throw.
            if (!read) refusal = line.error().substr(std::string("trivolute: ").size());
            // Taken before the object goes out of scope, or the solid made while solving the size
            // would be lost and the build would have to do without it.
            swept = line.takeSwept();
            return read;
        };
        return BatchOrders::run(batchPath, batchFolder, force, stored, reader, out, err) ? 0 : badInputStatus;
    }
    if (!designFrom(stored, design)) {
        err << why << "\n";
        return badInputStatus;
    }
    // An export needs neither the other sky, the model's offset nor the wall through the metal,
    // which --info, the picture and the sheet show.
    const RingBuild build = chosen == Action::Export ? RingPipeline::buildForFile(design, takeSwept())
                                                     : RingPipeline::build(design, takeSwept());
    // Before the refusal is looked at: a ring that cannot be made still gets its sheet, with the
    // reason in it, and the status is 0.
    if (chosen == Action::Info) {
        out << sheet(build) << skySheet(build);
        return 0;
    }
    if (chosen == Action::Render || chosen == Action::Sheet) return show(build, out, err);
    if (!build.refusal.empty()) {
        err << "trivolute: --export: not exported: " << build.refusal << "\n";
        return badInputStatus;
    }
    struct stat info;
    // An existing name, even a link that leads nowhere, is refused here with a message that names
    // --force; the exporter is given force as well.
    if (!force && ::lstat(exportTo.c_str(), &info) == 0) {
        err << "trivolute: --export: \"" << exportTo << "\" exists (give --force to replace it)\n";
        return badInputStatus;
    }
    RingExporter exporter;
    if (!exporter.write(build, exportTo, force)) {
        err << "trivolute: --export: " << exporter.failure() << "\n";
        return badInputStatus;
    }
    // The file, then the readout as the "triangle settings" panel shows it, but for the
    // verdict, which an export does not work out (--info does): its last line is the weight.
    RingReadout readout;
    readout.measured(build.measure, RingPipeline::revolvesUncut(build));
    readout.weighed(*build.facts.metal, build.facts.volume);
    // Printed only after the write has succeeded, so a path on standard output means that the file
    // was written.
    out << exportTo << "\n";
    for (int k = 0; k < RingReadout::lineCount; ++k) out << readout.line(k) << "\n";
    return 0;
}
