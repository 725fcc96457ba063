/*
 * Turns key codes into edits of one string and reports through Outcome what the caller has to do
 * next. The three ways of opening set the flags key() branches on: textMode chooses between
 * character rules and number rules, and selected makes the next accepted character replace the
 * whole text. Return and Escape leave the field open with its text intact, so the value has to be
 * read through getText() or parse() before close() clears it.
 */
#include "panel/ValueTextField.h"

#include <cstdlib>

#include "kit/ofKeys.h"
#include "panel/settings/Utf8Text.h"

void ValueTextField::open(const std::string& shownText) {
    text = shownText;
    opened = true;
    selected = true;
    textMode = false;
}

void ValueTextField::openText(const std::string& shown, std::size_t maxCharacters) {
    text = shown;
    opened = true;
    selected = false;
    textMode = true;
    textLimit = maxCharacters;
}

void ValueTextField::openChoice(const std::string& chosenKey, std::size_t maxCharacters) {
    openText(chosenKey, maxCharacters);
    // Has to follow openText(), which resets the selection.
    selected = true;
}

void ValueTextField::close() {
    opened = false;
    selected = false;
    textMode = false;
    text.clear();
}

bool ValueTextField::isCharacterKey(int key) {
    if (key >= 32 && key <= 126) return true;
    if (key < 160 || (key >= OF_KEY_MODIFIER && key <= 0x1FF)) return false;
    return key <= 0x10FFFF && !(key >= 0xD800 && key <= 0xDFFF);
}

ValueTextField::Outcome ValueTextField::key(int key) {
    if (!opened) return Outcome::ignored;
    if (key == OF_KEY_RETURN) return Outcome::take;
    if (key == OF_KEY_ESC) return Outcome::cancel;
    if (key == OF_KEY_BACKSPACE || key == OF_KEY_DEL) {
        // Backspace on the selected value clears it, as in any text field.
        if (selected) {
            text.clear();
        } else if (textMode) {
            Utf8Text::removeLastCharacter(text);
        } else if (!text.empty()) {
            // Number keys are ASCII, so one byte is one character here; text mode has to remove a
            // whole UTF-8 sequence instead.
            text.pop_back();
        }
        selected = false;
        return Outcome::edited;
    }
    if (textMode) {
        if (!isCharacterKey(key)) return Outcome::ignored;
        std::string next = selected ? std::string() : text;
        // Counted on the text as it would be after replacing a selection, so a full field that is
        // still selected accepts a character.
        if (Utf8Text::characterCount(next) >= textLimit) return Outcome::ignored;
        Utf8Text::appendCharacter(next, static_cast<unsigned>(key));
        text = next;
        selected = false;
        return Outcome::edited;
    }
    const bool digit = key >= '0' && key <= '9';
    if (!digit && key != '.' && key != '-') return Outcome::ignored;
    // Edits go to a copy, so a refused key leaves both text and selection as they were. With "12"
    // selected, '-' yields "-"; unselected, it is refused.
    std::string next = selected ? std::string() : text;
    // Keys that would make the text something other than a plain decimal are dropped, so
    // that what stands in the field is always what Return takes.
    if (key == '-' && !next.empty()) return Outcome::ignored;
    if (key == '.' && next.find('.') != std::string::npos) return Outcome::ignored;
    if (next.size() >= maxLength) return Outcome::ignored;
    next.push_back(static_cast<char>(key));
    text = next;
    selected = false;
    return Outcome::edited;
}

// The digit test comes first because strtod would also read words such as "inf". After that the
// whole text must be consumed: "-1.5" gives -1.5, "12a" fails. On failure *out is not written.
bool ValueTextField::parse(double* out) const {
    if (text.find_first_of("0123456789") == std::string::npos) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') return false;
    *out = v;
    return true;
}
