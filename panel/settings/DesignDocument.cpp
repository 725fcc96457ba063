/*
 * Moves single values between an XML settings document and the variables of a panel, one attribute
 * per key, and logs what had to be changed on the way in. A caller builds the path with
 * besideSettings, loads the document, then offers each key to the take function of its kind. A
 * false return means the key was not given; the caller can collect such keys and pass them, with
 * the load's result, to reportNotGiven. The put functions write the same attribute back. There is
 * no state here: everything lives in the caller's document and values.
 */
#include "panel/settings/DesignDocument.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>

#include "kit/ofLog.h"
#include "kit/ofUtils.h"
#include "panel/settings/StoredNumber.h"
#include "panel/settings/Utf8Text.h"
#include "panel/settings/ofxXmlSettings.h"

namespace {

// The whole text as a finite number in plain decimal notation, the same in every locale.
bool readNumber(const std::string& text, double* out) {
    double v = 0.0;
    const char* end = text.data() + text.size();
    const std::from_chars_result r = std::from_chars(text.data(), end, v, std::chars_format::general);
    // Three checks are needed: the parse fails on empty text or a leading space, the end pointer
    // rejects leftovers such as "12px", and isfinite rejects "inf" and "nan", which from_chars
    // accepts.
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

std::string joined(const std::vector<std::string>& names) {
    std::string all;
    // The separator goes in only once something has been collected, so "A" and "B" give "A, B" and
    // an empty list gives an empty string.
    for (const std::string& n : names) all += (all.empty() ? "" : ", ") + n;
    return all;
}

}  // namespace

std::string DesignDocument::besideSettings(const std::string& settingsFileName) {
    // The directory part, up to and including the last "/"; a lone leading "/" is no directory
    // of its own, as the panel reads a settings file's name.
    const std::size_t slash = settingsFileName.find_last_of('/');
    // "conf/a.xml" gives "conf/designxml", while "a.xml" and "/a.xml" both give plain "designxml".
    const std::string directory =
        (slash == std::string::npos || slash == 0) ? std::string() : settingsFileName.substr(0, slash + 1);
    return directory + name;
}

DesignDocument::Read DesignDocument::load(ofxXmlSettings& document, const std::string& fileName) {
    struct stat info;
    // A failed stat decides the result alone: loadFile still runs, but its outcome is then
    // ignored.
    const bool present = ::stat(ofToDataPath(fileName).c_str(), &info) == 0;
    // An empty file is read whole, though it holds no document.
    const bool whole = document.loadFile(fileName) || document.loadProblem().empty();
    if (!present) return Read::missing;
    return whole ? Read::whole : Read::damaged;
}

std::string DesignDocument::numberText(float value) {
    char text[64];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the end pointer sets the length. Passing a float,
    // not a double, keeps 0.1f as "0.1".
    return std::string(text, r.ptr);
}

bool DesignDocument::takeNumber(ofxXmlSettings& document, const std::string& key, float min, float max,
                                float& value, const std::string& fileName) {
    std::string stored;
    if (!document.getAttribute(key, attribute, &stored)) return false;
    double number = 0.0;
    if (!readNumber(stored, &number)) {
        ofLog(OF_LOG_WARNING, "%s: %s of \"%s\" is not a number: kept at %s", fileName.c_str(), key.c_str(),
              stored.c_str(), numberText(value).c_str());
        // True although nothing was taken: the key was present and has had its warning, so it must
        // not also count as not given.
        return true;
    }
    const float taken = StoredNumber::clamp(static_cast<float>(number), value, min, max);
    // Both sides are floats on purpose. Compared as a double, an in-range "0.1" would differ from
    // its float and be reported as clamped.
    if (taken != static_cast<float>(number)) {
        ofLog(OF_LOG_WARNING, "%s: %s of %s is outside %g to %g: clamped to %s", fileName.c_str(), key.c_str(),
              stored.c_str(), static_cast<double>(min), static_cast<double>(max), numberText(taken).c_str());
    }
    value = taken;
    return true;
}

bool DesignDocument::takeChoice(ofxXmlSettings& document, const std::string& key,
                                const std::vector<std::string>& keys, std::string& value,
                                const std::string& fileName) {
    std::string stored;
    if (!document.getAttribute(key, attribute, &stored)) return false;
    for (const std::string& k : keys) {
        // The match is exact, case included, so value only ever receives one of the listed keys.
        if (k == stored) {
            value = stored;
            return true;
        }
    }
    ofLog(OF_LOG_WARNING, "%s: %s of \"%s\" is none of %s: kept at %s", fileName.c_str(), key.c_str(),
          stored.c_str(), joined(keys).c_str(), value.c_str());
    return true;
}

bool DesignDocument::takeText(ofxXmlSettings& document, const std::string& key, std::size_t maxCharacters,
                              std::string& value, const std::string& fileName) {
    std::string stored;
    if (!document.getAttribute(key, attribute, &stored)) return false;
    value = Utf8Text::firstCharacters(Utf8Text::valid(stored), maxCharacters);
    if (value != stored) {
        ofLog(OF_LOG_WARNING, "%s: %s is longer than %zu characters: cut to \"%s\"", fileName.c_str(), key.c_str(),
              maxCharacters, value.c_str());
    }
    return true;
}

void DesignDocument::reportNotGiven(Read read, const std::vector<std::string>& keys, const std::string& fileName) {
    const std::string names = joined(keys);
    const bool one = keys.size() == 1;
    const char* keep = one ? "keeps its value" : "keep their values";
    if (read == Read::missing) {
        if (!keys.empty()) ofLog(OF_LOG_WARNING, "%s is missing: %s %s", fileName.c_str(), names.c_str(), keep);
    } else if (read == Read::damaged) {
        // The load has said what was wrong, where, and that the values after it keep theirs.
    } else if (!keys.empty()) {
        ofLog(OF_LOG_WARNING, "%s does not give %s: %s", fileName.c_str(), names.c_str(),
              one ? "it keeps its value" : "they keep their values");
    }
}

void DesignDocument::putNumber(ofxXmlSettings& document, const std::string& key, float value) {
    // The number is stored as text that readNumber can parse again, whatever the locale.
    document.setAttribute(key, attribute, numberText(value));
}

void DesignDocument::putText(ofxXmlSettings& document, const std::string& key, const std::string& text) {
    // Text is made valid on writing as well as in takeText, but no length limit applies here.
    document.setAttribute(key, attribute, Utf8Text::valid(text));
}
