#pragma once
// The values of one control, by value index: each a float in [min, max] with its truncation
// toward zero (kept as a float), its boolean form, its fraction of the range and a changed
// flag; or a text of UTF-8 characters, at most a given number of them (its number forms are 0
// and its range empty). Values are continuous; how they are shown is the control's business.

#include <cstddef>
#include <string>
#include <vector>

class guiValue {
public:
    // Appends a value; the initial value is taken as given, not clamped.
    void addValue(float value, float min, float max);
    // Appends a text value of at most maxCharacters characters, set as setText sets it.
    void addText(const std::string& text, std::size_t maxCharacters);

    // Clamps into [min, max] and updates the derived forms. Does nothing when the index is
    // out of range or the range is empty (max == min), and ignores a NaN.
    void setValue(float value, int index = 0);
    // A new range for a number, its value clamped into it. Does nothing at an invalid index.
    void setRange(float lo, float hi, int index = 0);
    // Sets the fraction (clamped to [0, 1]) and the value min + (max - min) x fraction.
    void setValueAsPct(float pct, int index = 0);

    // Sets a text value: made valid UTF-8 (a byte that is not becomes U+FFFD) and cut after
    // its first maxCharacters characters. Does nothing at an index that holds no text.
    void setText(const std::string& text, int index = 0);
    bool isText(int index = 0) const;
    // The text at a text index; empty at any other.
    const std::string& getText(int index = 0) const;
    std::size_t getMaxCharacters(int index = 0) const;

    int getNumValues() const { return static_cast<int>(value.size()); }
    bool isValidIndex(int index) const { return index >= 0 && index < getNumValues(); }

    // Read at a valid index (asserted).
    float getValueF(int index = 0) const;
    float getValueI(int index = 0) const;  // the truncation toward zero, as a float
    float getValueB(int index = 0) const;  // 1 when the value is not 0, else 0
    float getPct(int index = 0) const;
    float getMin(int index = 0) const;
    float getMax(int index = 0) const;
    bool hasChanged(int index = 0) const;
    void clearChangedFlag(int index = 0);

private:
    void updateDerived(int index);

    std::vector<float> value;
    std::vector<float> valueI;
    std::vector<float> valueB;
    std::vector<float> min;
    std::vector<float> max;
    std::vector<float> pct;
    std::vector<bool> changed;
    std::vector<std::string> text;  // empty for a number
    std::vector<std::size_t> maxCharacters;  // 0 for a number
};
