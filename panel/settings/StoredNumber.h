#pragma once
// One stored number taken into a control's range, as every reader of the settings file takes it:
// a missing value keeps the current one, a text that is not a number counts as 0, then the value
// is clamped into [min, max] (NaN keeps the current value, an empty range changes nothing); each
// change of what the file asked for is logged with its key. No GL, no panel.

#include <string>

class ofxXmlSettings;

class StoredNumber {
public:
    // Where value `index` of the control stored under `key` lives in the document: "KEY:val_0".
    static std::string path(const std::string& key, int index);
    // The value at `path` (key `key`, for the log) of the document loaded from `fileName`.
    static float take(ofxXmlSettings& settings, const std::string& path, const std::string& key, float current,
                      float min, float max, const std::string& fileName);
    // The clamp alone, as a control applies it to any value it is given.
    static float clamp(float value, float current, float min, float max);
};
