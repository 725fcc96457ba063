/*
 * Turns a RingDesign into option names and value texts by walking the rows of ParameterTable, and
 * builds the 3MF title and description from the same design. values() first gathers row pointers
 * in output order, then formats each row by its option or its kind. Dates go through
 * CalendarDate's rollover and bodies through RingPipeline::bodiesOf, so the option list and the
 * title agree.
 */
#include "app/DesignOptions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/DecimalNumber.h"
#include "design/ParameterTable.h"
#include "design/RingPipeline.h"
#include "ephemeris/CalendarDate.h"

namespace {

std::string capitalised(std::string name) {
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// The shortest plain decimal that reads back as this double.
std::string shortestDouble(double value) {
    char text[64];
    // For 0.001 the passes give "0", "0.0", "0.00" and then "0.001", which parses back equal and
    // ends the loop. If no pass matches, the text with 20 decimals is what remains.
    for (int decimals = 0; decimals <= 20; ++decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        double back = 0;
        if (DecimalNumber::parse(text, back) && back == value) break;
    }
    return text;
}

// A number as its option takes it: whole numbers as integers, floats by their shortest decimal.
std::string numberText(const ParameterTable::Parameter& row, double value) {
    // The row is recognised by its address, so it must be the table's own object and not a copy.
    // Its value keeps double precision, where other fractional values are narrowed to float.
    if (&row == &ParameterTable::tolerance()) return shortestDouble(value);
    if (row.whole && value == static_cast<double>(static_cast<long long>(value)))
        return std::to_string(static_cast<long long>(value));
    // A float 0.1 held in a double is 0.10000000149..., and narrowing it first lets the text be
    // 0.1.
    return DecimalNumber::shortest(static_cast<float>(value));
}

// The sheet's name of a row: its label without the unit or colon ("radius(mm):" is "radius").
std::string nameOf(const ParameterTable::Parameter& row) {
    // A row with no label is named by its option without the leading dashes, so the option must
    // not be null here; values() skips such rows first.
    if (row.label == nullptr) return std::string(row.option).substr(2);
    const std::string label = row.label;
    return label.substr(0, label.find_first_of("(:"));
}

}  // namespace

std::string DesignOptions::isoDate(const RingDesign& design) {
    return CalendarDate(design.year, design.month, design.day).rolledOver().isoText();
}

std::string DesignOptions::bodyName(int body) {
    const std::vector<std::string>& names = ParameterTable::bodyOptionNames();
    return body >= 0 && body < static_cast<int>(names.size()) ? capitalised(names[body]) : "?";
}

std::vector<DesignOptions::Value> DesignOptions::values(const RingDesign& design, bool everyMakingChoice) {
    std::vector<Value> values;
    // Options already met: rows that share one yield a single entry, at the first row's place.
    std::vector<std::string> done;
    std::vector<const ParameterTable::Parameter*> rows;
    for (const ParameterTable::Parameter& p : ParameterTable::parameters()) rows.push_back(&p);
    rows.push_back(&ParameterTable::tolerance());
    const bool inscribed = !design.inscription.empty();
    if (inscribed)
        for (const ParameterTable::Parameter& p : ParameterTable::inscriptionNumbers()) rows.push_back(&p);
    // Both sides are compared as floats, so a default that differs from the design's value only in
    // digits a float cannot hold does not count as a change.
    for (const ParameterTable::Parameter& p : ParameterTable::makingChoices())
        if (everyMakingChoice || static_cast<float>(p.get(design)) != static_cast<float>(p.defaultValue))
            rows.push_back(&p);
    for (const ParameterTable::Parameter* p : rows) {
        if (p->option == nullptr) continue;
        const std::string option = p->option;
        if (std::find(done.begin(), done.end(), option) != done.end()) continue;
        // Marked before the value is looked at, so a text row that turns out empty still counts as
        // met.
        done.push_back(option);
        if (option == "--date") {
            values.push_back({option, "date", isoDate(design), ""});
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
    // Adds the text here only when no table row has carried that option, which keeps it from
    // appearing twice.
    if (inscribed && std::find(done.begin(), done.end(), "--inscription") == done.end())
        values.push_back({"--inscription", "inscription", design.inscription, ""});
    return values;
}

std::vector<std::pair<std::string, std::string>> DesignOptions::threeMfMetadata(const RingDesign& design) {
    int chosen[3];
    RingPipeline::bodiesOf(design, chosen);
    std::string title = "Ring of " + CalendarDate(design.year, design.month, design.day).rolledOver().longText();
    for (int k = 0; k < 3; ++k) title += ", " + bodyName(chosen[k]);
    std::string description;
    for (const Value& v : values(design, true)) description += v.option.substr(2) + ": " + v.value + "\n";
    if (!description.empty()) description.pop_back();
    return {{"Title", title}, {"Application", application}, {"Description", description}};
}
