#include "panel/settings/StoredNumber.h"

#include <cmath>

#include "kit/ofLog.h"
#include "panel/settings/ofxXmlSettings.h"

std::string StoredNumber::path(const std::string& key, int index) { return key + ":val_" + std::to_string(index); }

float StoredNumber::clamp(float value, float current, float min, float max) {
    if (max == min) return current;
    // NaN would survive both comparisons below.
    if (std::isnan(value)) return current;
    if (value < min) value = min;
    if (value > max) value = max;
    return value;
}

float StoredNumber::take(ofxXmlSettings& settings, const std::string& path, const std::string& key, float current,
                         float min, float max, const std::string& fileName) {
    const double stored = settings.getValue(path, current, 0);
    const float taken = clamp(static_cast<float>(stored), current, min, max);
    // What the file asked for and what it got, when they differ, so that a damaged or hand-edited
    // file does not change a value without a word.
    if (!settings.holdsNumber(path, 0)) {
        ofLog(OF_LOG_WARNING, "%s: %s is not a number: read as 0, which gives %g", fileName.c_str(), key.c_str(),
              static_cast<double>(taken));
    } else if (static_cast<float>(stored) != taken) {
        ofLog(OF_LOG_WARNING, "%s: %s of %g is outside %g to %g: clamped to %g", fileName.c_str(), key.c_str(),
              stored, static_cast<double>(min), static_cast<double>(max), static_cast<double>(taken));
    }
    return taken;
}
