/*
 * Builds settings files as text and reads values back out of them. The key list drives both
 * directions: textWith walks it to lay out a file, handing the pairs to text and element, and
 * parse looks up the same names and skips other elements. The file helpers move raw bytes in
 * binary mode, so line ends stay as written, and throw on failure.
 */
#include "tests/e2e/SettingsFile.h"

#include <tinyxml.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace settings {

const std::vector<std::string>& keys() {
    static const std::vector<std::string> k = {"YEAR",       "MONTH",      "DATE",         "planet_0",
                                               "planet_1",   "planet_2",   "PLANET_SCALE", "C_X",
                                               "shape_mode", "WAVE_CYCLE", "WAVE_WIDTH"};
    return k;
}

// Needs an entry for each name in keys(): textWith fetches with at(), which throws
// std::out_of_range on a missing one.
const std::map<std::string, std::string>& defaults() {
    static const std::map<std::string, std::string> d = {
        {"YEAR", "2000.000000"},       {"MONTH", "1.000000"},     {"DATE", "1.000000"},
        {"planet_0", "1.000000"},      {"planet_1", "2.000000"},  {"planet_2", "3.000000"},
        {"PLANET_SCALE", "10.000000"}, {"C_X", "30.000000"},      {"shape_mode", "0.000000"},
        {"WAVE_CYCLE", "3.000000"},    {"WAVE_WIDTH", "3.000000"}};
    return d;
}

std::string element(const std::string& key, const std::string& text) {
    return "<" + key + ">\n    <val_0>" + text + "</val_0>\n</" + key + ">\n";
}

std::string text(const std::vector<std::pair<std::string, std::string>>& values) {
    std::string s;
    for (const auto& kv : values) s += element(kv.first, kv.second);
    return s;
}

std::string textWith(const std::map<std::string, std::string>& overrides) {
    std::vector<std::pair<std::string, std::string>> v;
    for (const auto& k : keys()) {
        // Overrides are looked up by known key, so one under another name never reaches the file.
        auto o = overrides.find(k);
        v.emplace_back(k, o != overrides.end() ? o->second : defaults().at(k));
    }
    return text(v);
}

std::map<std::string, std::string> parse(const std::string& bytes, std::string* error) {
    TiXmlDocument doc;
    doc.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (error) *error = doc.Error() ? doc.ErrorDesc() : "";
    std::map<std::string, std::string> out;
    for (const auto& k : keys()) {
        const TiXmlElement* e = doc.FirstChildElement(k.c_str());
        if (!e) continue;
        const TiXmlElement* v = e->FirstChildElement("val_0");
        if (!v) continue;
        const char* t = v->GetText();
        // GetText returns null for an empty <val_0>; the key is then present with an empty string,
        // unlike a key without the element, which stays absent.
        out[k] = t ? t : "";
    }
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this one check covers both steps.
    if (!f) throw std::runtime_error("cannot write " + path);
}

}  // namespace settings
