#pragma once
// One value of a parameter as the panel holds it, records it for undo and stores it: a number,
// a choice (the key text of the chosen item, such as "comfort") or a text (UTF-8). A number
// converts from a float without a cast, so lists of the numbers the panel has always held
// read as they did: `panel.setValues({2000, 1, 1})`. Two values are equal when they are of one
// kind and hold the same number or the same bytes.

#include <string>
#include <vector>

class ParameterValue {
public:
    enum class Kind { number, choice, text };

    ParameterValue(float value = 0.0f) : valueKind(Kind::number), numberValue(value) {}  // NOLINT
    static ParameterValue choice(std::string key) { return ParameterValue(Kind::choice, std::move(key)); }
    static ParameterValue text(std::string text) { return ParameterValue(Kind::text, std::move(text)); }

    Kind kind() const { return valueKind; }
    bool isNumber() const { return valueKind == Kind::number; }
    // The number; 0 for a choice or a text.
    float number() const { return numberValue; }
    // The choice's key or the text; empty for a number.
    const std::string& str() const { return textValue; }

    bool operator==(const ParameterValue& other) const {
        return valueKind == other.valueKind && numberValue == other.numberValue && textValue == other.textValue;
    }
    bool operator!=(const ParameterValue& other) const { return !(*this == other); }

private:
    ParameterValue(Kind kind, std::string text) : valueKind(kind), textValue(std::move(text)) {}

    Kind valueKind;
    float numberValue = 0.0f;
    std::string textValue;
};

// Every value of a panel, in the order of its associations (ofxControlPanel::getValues).
using PanelValues = std::vector<ParameterValue>;
