#pragma once
// The small text field that takes a typed number for a slider: the text being typed and what
// a key does to it. It accepts digits, one decimal point and a leading minus sign; it opens
// with the slider's shown value selected, so the first character typed replaces it. Plain
// text, no drawing and no knowledge of the slider or its range.

#include <string>

class ValueTextField {
public:
    enum class Outcome { ignored, edited, take, cancel };

    static constexpr std::size_t maxLength = 16;

    void open(const std::string& shownText);
    void close();
    bool isOpen() const { return opened; }

    // Digits, '.', '-' and Backspace edit; Return asks to take the number, Escape to leave
    // without change; every other key is ignored. Does nothing while closed.
    Outcome key(int key);

    const std::string& getText() const { return text; }
    // True until the first edit: the shown value is still selected as a whole.
    bool isSelected() const { return selected; }
    // The number typed; false when the text is none ("", "-", ".", "-.").
    bool parse(double* out) const;

private:
    std::string text;
    bool opened = false;
    bool selected = false;
};
