#pragma once
// The design document, "designxml", beside the settings file: the values the settings file does
// not hold (texts, choices kept by their item's key, numbers added since), one element a value,
// <KEY value="..." />. An attribute keeps every character of a text, spaces included; a number
// is written in the fewest digits that give back the float, a point in every locale. How a value
// is read, taken into what its control accepts and written, for the panel and for any reader
// without one. No GL, no panel.

#include <cstddef>
#include <string>
#include <vector>

class ofxXmlSettings;

class DesignDocument {
public:
    static constexpr const char* name = "designxml";
    static constexpr const char* attribute = "value";

    // The document beside a settings file of that name: its directory part, then designxml.
    static std::string besideSettings(const std::string& settingsFileName);

    enum class Read {
        missing,  // nothing at the path
        whole,    // read and parsed without a fault
        damaged,  // refused, or parsed up to a fault: what came before it stays in the document
    };
    // Replaces the document with the file (in the data directory when relative), as
    // ofxXmlSettings::loadFile reads it.
    static Read load(ofxXmlSettings& document, const std::string& fileName);

    // Each takes the stored value of `key` into `value` as its control takes it and returns true,
    // or returns false, leaving `value`, when the document does not give the key. A value the
    // control cannot take is logged with the file (`fileName`, as the message names it) and key:
    // a number that is none (plain decimal notation only) keeps `value`; one outside [min, max]
    // is clamped; a choice that names none of `keys` keeps `value`; a text is made valid UTF-8 and
    // cut after maxCharacters characters.
    static bool takeNumber(ofxXmlSettings& document, const std::string& key, float min, float max, float& value,
                           const std::string& fileName);
    static bool takeChoice(ofxXmlSettings& document, const std::string& key, const std::vector<std::string>& keys,
                           std::string& value, const std::string& fileName);
    static bool takeText(ofxXmlSettings& document, const std::string& key, std::size_t maxCharacters,
                         std::string& value, const std::string& fileName);
    // One warning naming the file and the keys that kept their values because it did not give
    // them: missing, or read whole without them. Nothing for a damaged file (its load has said
    // what was wrong and that the values after the fault keep theirs) or one that gave every key.
    static void reportNotGiven(Read read, const std::vector<std::string>& keys, const std::string& fileName);

    // Stores a number, or the text of a text or a choice's key.
    static void putNumber(ofxXmlSettings& document, const std::string& key, float value);
    static void putText(ofxXmlSettings& document, const std::string& key, const std::string& text);
    // A float in the fewest digits that read back as the same float.
    static std::string numberText(float value);
};
