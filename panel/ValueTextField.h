#pragma once
// The small text field where a value is typed: the text being typed and what a key does to
// it. For a slider's number it accepts digits, one decimal point and a leading minus sign,
// and opens with the shown value selected, so the first character typed replaces it. For a
// text it accepts any character key up to a number of characters (UTF-8) and opens with the
// caret after the text; for a choice, the same keys, opened on the chosen item's key selected,
// so that typing an item's name replaces it. Plain text, no drawing and no knowledge of the
// control.

#include <string>

class ValueTextField {
public:
    enum class Outcome { ignored, edited, take, cancel };

    static constexpr std::size_t maxLength = 16;

    // A number, opened on the slider's shown value.
    void open(const std::string& shownText);
    // A text of at most maxCharacters characters, opened on the control's text.
    void openText(const std::string& text, std::size_t maxCharacters);
    // A choice's item name, opened on the chosen key, selected.
    void openChoice(const std::string& chosenKey, std::size_t maxCharacters);
    // Text or choice: any character key is taken, not only those of a number.
    bool isTextMode() const { return textMode; }
    // Whether a key code is a character a text takes: 32 to 126, and from 160 on (freeglut hands
    // over Latin-1, 160 to 255) any code point but a surrogate and the kit's lifted special
    // keys (OF_KEY_MODIFIER and up to 0x1FF).
    static bool isCharacterKey(int key);
    void close();
    bool isOpen() const { return opened; }

    // Digits, '.', '-' (a text or a choice: character keys) and Backspace edit; Return asks to take the
    // value, Escape to leave without change; every other key is ignored. Does nothing while
    // closed.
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
    bool textMode = false;
    std::size_t textLimit = 0;  // characters, in text mode (a text or a choice)
};
