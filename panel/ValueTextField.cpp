#include "panel/ValueTextField.h"

#include <cstdlib>

#include "kit/ofKeys.h"

void ValueTextField::open(const std::string& shownText) {
    text = shownText;
    opened = true;
    selected = true;
}

void ValueTextField::close() {
    opened = false;
    selected = false;
    text.clear();
}

ValueTextField::Outcome ValueTextField::key(int key) {
    if (!opened) return Outcome::ignored;
    if (key == OF_KEY_RETURN) return Outcome::take;
    if (key == OF_KEY_ESC) return Outcome::cancel;
    if (key == OF_KEY_BACKSPACE || key == OF_KEY_DEL) {
        // Backspace on the selected value clears it, as in any text field.
        if (selected) {
            text.clear();
        } else if (!text.empty()) {
            text.pop_back();
        }
        selected = false;
        return Outcome::edited;
    }
    const bool digit = key >= '0' && key <= '9';
    if (!digit && key != '.' && key != '-') return Outcome::ignored;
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

bool ValueTextField::parse(double* out) const {
    if (text.find_first_of("0123456789") == std::string::npos) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') return false;
    *out = v;
    return true;
}
