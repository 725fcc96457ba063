// Arbitrary bytes into the settings document: loading must never crash, hang or read out of
// bounds; the nesting the input check counts must bound what TinyXML builds; every key reads as
// a finite number, takes a new value and reads it back; and the bytes a save would write load
// back as the same document with the same values.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "panel/settings/XmlInputGuard.h"
#include "panel/settings/ofxXmlSettings.h"

namespace {

const char* const keys[] = {"YEAR",         "MONTH", "DATE",       "planet_0",   "planet_1",  "planet_2",
                            "PLANET_SCALE", "C_X",   "shape_mode", "WAVE_CYCLE", "WAVE_WIDTH"};
constexpr size_t keyCount = sizeof keys / sizeof keys[0];

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "settings_fuzz: %s\n", what);
        std::abort();
    }
}

size_t depthOf(const TiXmlNode* node) {
    size_t deepest = 0;
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (!child->ToElement()) continue;
        const size_t depth = 1 + depthOf(child);
        if (depth > deepest) deepest = depth;
    }
    return deepest;
}

// What getValue must give after setValue(value): the "%f" text read back.
double printedValue(double value) {
    char text[512];
    std::snprintf(text, sizeof text, "%f", value);
    return std::strtod(text, nullptr);
}

// The input check against TinyXML itself, on the same text the settings parse: line ends
// normalised, what is not UTF-8 text read as U+FFFD, zero padding after.
void checkNestingBound(const char* bytes, size_t size) {
    if (size > XmlInputGuard::maxBytes) return;
    std::string lines;
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] == '\r') {
            lines += '\n';
            if (i + 1 < size && bytes[i + 1] == '\n') ++i;
        } else {
            lines += bytes[i];
        }
    }
    std::string text;
    XmlInputGuard::toText(lines.data(), lines.size(), text);
    require(XmlInputGuard::isValidUtf8(text.data(), text.size()) && !std::memchr(text.data(), 0, text.size()),
            "the text handed to TinyXML is not UTF-8 without NUL");
    // Deep enough to test the count well past the limit, shallow enough for TinyXML's recursion.
    const size_t bound = XmlInputGuard::nestingDepth(text.data(), text.size(), 1000);
    if (bound > 1000) return;
    text.append(8, '\0');
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    require(depthOf(&document) <= bound, "TinyXML nests deeper than the input check counted");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    checkNestingBound(bytes, size);

    ofxXmlSettings settings;
    settings.loadFromBuffer(bytes, size);

    double expected[keyCount];
    for (size_t i = 0; i < keyCount; ++i) {
        const std::string path = std::string(keys[i]) + ":val_0";
        const double value = settings.getValue(path, 12.5, 0);
        require(std::isfinite(value), "getValue gave a number that is not finite");
        const double next = std::fmod(value, 1e9) + static_cast<double>(i) + 0.25;
        settings.setValue(path, next, 0);
        expected[i] = printedValue(next);
        require(settings.getValue(path, -1.0, 0) == expected[i], "setValue did not read back");
    }

    const std::string printed = settings.toString();
    std::string saved;
    std::string reason;
    if (!settings.renderForSave(saved, reason)) return 0;

    // The bytes to save are the loaded ones with the new values, or the printing; either way
    // they load back as the document in memory.
    ofxXmlSettings again;
    require(again.loadFromBuffer(saved.data(), saved.size()), "saved bytes do not load cleanly");
    require(again.toString() == printed, "saved bytes do not load back as the document");
    require(again.hadByteOrderMark() == settings.hadByteOrderMark(), "byte order mark lost");
    for (size_t i = 0; i < keyCount; ++i) {
        const std::string path = std::string(keys[i]) + ":val_0";
        require(again.getValue(path, -1.0, 0) == expected[i], "a saved value did not load back");
    }
    return 0;
}
