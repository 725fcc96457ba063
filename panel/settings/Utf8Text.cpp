/*
 * Handles UTF-8 by character: every function but appendCharacter walks the string from its start
 * with decodeAt, which yields a code point and how far to advance. That step is at least 1, so the
 * loops end even on malformed input, where bad bytes pass one at a time. No state is kept between
 * calls.
 */
#include "panel/settings/Utf8Text.h"

#include "panel/settings/XmlInputGuard.h"

namespace Utf8Text {

namespace {

// The code point of the character at text[i] and its length in bytes; length 1 and a code
// point of -1 for a byte that starts no valid character.
long decodeAt(const std::string& text, std::size_t i, std::size_t* length) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    std::size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // The size test comes first, so a character cut off by the end of the string is rejected
    // before its missing bytes are read.
    if (n == 0 || i + n > text.size() || !XmlInputGuard::isValidUtf8(text.data() + i, n)) {
        *length = 1;
        return -1;
    }
    *length = n;
    if (n == 1) return lead;
    // Keeps the lead byte's payload bits: for C3 A9, n is 2, the mask 0x1F leaves 3, and (3 << 6)
    // | 0x29 gives 0xE9.
    long cp = lead & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return cp;
}

}  // namespace

std::size_t characterCount(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t i = 0, n = 0; i < text.size(); i += n, ++count) decodeAt(text, i, &n);
    return count;
}

std::string firstCharacters(const std::string& text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; i < text.size() && count > 0; i += n, --count) decodeAt(text, i, &n);
    return text.substr(0, i);
}

bool appendCharacter(std::string& text, unsigned cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp < 0x80) {
        text.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        text.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        text.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return true;
}

void removeLastCharacter(std::string& text) {
    std::size_t last = 0;
    // Walking from the front keeps this in step with characterCount: a stray trailing byte goes
    // alone. Empty text leaves last at 0, where erase is harmless.
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
        last = i;
        decodeAt(text, i, &n);
    }
    text.erase(last);
}

std::string valid(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
        const long cp = decodeAt(text, i, &n);
        // Catches both -1 and NUL. Each such byte grows to three, so the result can outgrow the
        // reserved size.
        if (cp <= 0) {
            appendCharacter(out, 0xFFFD);
        } else {
            out.append(text, i, n);
        }
    }
    return out;
}

std::string bitmapForm(const std::string& text) {
    std::string out;
    for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
        const long cp = decodeAt(text, i, &n);
        // A malformed byte's -1 falls outside both ranges, so it needs no separate test.
        const bool drawn = (cp >= 32 && cp <= 126) || (cp >= 160 && cp <= 255);
        out.push_back(drawn ? static_cast<char>(cp) : '?');
    }
    return out;
}

}  // namespace Utf8Text
