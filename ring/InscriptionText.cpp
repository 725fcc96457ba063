/*
 * Turns UTF-8 text into code points for an inscription, refusing whatever falls outside a fixed
 * set, and composes a suggested text from a date and three bodies. decode takes one character at a
 * time, first checking its bytes and then asking accepted, and looks at the length last. One
 * symbol table serves both accepted and bodySymbol, so the symbols that suggestion writes also
 * pass decode.
 */
#include "ring/InscriptionText.h"

#include <cassert>
#include <cstdio>

namespace {

// The Sun, Mercury, Venus, Earth, Mars, Jupiter, Saturn, Uranus, Neptune.
constexpr char32_t bodySymbols[9] = {0x2609, 0x263F, 0x2640, 0x2641, 0x2642, 0x2643, 0x2644, 0x2645, 0x2646};

// Punctuation beyond ASCII that inscriptions use: inverted marks, guillemets, the middle dot,
// dashes, curly quotes, the ellipsis.
constexpr char32_t extraPunctuation[] = {0x00A1, 0x00AB, 0x00B7, 0x00BB, 0x00BF, 0x2013,
                                         0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2026};

std::string codePointName(char32_t c) {
    char buffer[16];
    // Pads to four digits, so a tab reads U+0009; even a full 32-bit value takes 11 bytes with its
    // terminator.
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

}  // namespace

bool InscriptionText::accepted(char32_t c) {
    if (c >= 0x20 && c <= 0x7E) return true;  // ASCII letters, digits, space and punctuation
    // Latin-1 letters, Latin Extended-A and -B, without the multiplication and division signs.
    if (c >= 0xC0 && c <= 0x24F) return c != 0xD7 && c != 0xF7;
    for (char32_t p : extraPunctuation) {
        if (c == p) return true;
    }
    for (char32_t s : bodySymbols) {
        if (c == s) return true;
    }
    return false;
}

// Written out by hand: a change to accepted or bodySymbols has to be repeated here, or decode's
// messages would describe another set.
const char* InscriptionText::acceptedSet() {
    return "Latin letters, digits, spaces, common punctuation and the symbols \u2609 \u263F \u2640 "
           "\u2641 \u2642 \u2643 \u2644 \u2645 \u2646";
}

// The lead byte gives the length and each later byte carries six bits, so U+00B7 becomes C2 B7.
// Expects a valid code point; decode calls it only after ruling out surrogates and values past
// U+10FFFF.
std::string InscriptionText::utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

bool InscriptionText::decode(const std::string& utf8Text, std::u32string& out, std::string& why) {
    out.clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8Text.data());
    const std::size_t n = utf8Text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = bytes[i];
        int extra = 0;
        // least is the smallest value that needs this many bytes. C0 80 would decode to 0, below
        // 0x80, and so is refused.
        char32_t c = 0, least = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, c = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, c = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, c = b & 0x07, least = 0x10000;
        } else {
            // A continuation byte without a lead (80 to BF) or a byte from F8 up cannot begin a
            // character.
            extra = -1;
        }
        bool valid = extra >= 0;
        for (int k = 1; valid && k <= extra; ++k) {
            // The end is tested first, so a sequence cut short by the end of the text fails
            // without a read past it.
            if (i + k >= n || (bytes[i + k] & 0xC0) != 0x80) {
                valid = false;
            } else {
                // For E2 98 BF, c goes from 0x2 to 0x98 to 0x263F, the symbol of Mercury.
                c = (c << 6) | (bytes[i + k] & 0x3F);
            }
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8 either.
        if (valid && (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)) valid = false;
        if (!valid) {
            char buffer[96];
            // The byte and offset are those of the lead byte, even when a later byte of the
            // sequence is the wrong one.
            std::snprintf(buffer, sizeof buffer, "byte 0x%02X at offset %zu is not UTF-8", b, i);
            why = buffer;
            out.clear();
            return false;
        }
        if (!accepted(c)) {
            // Control characters are named by number alone, since quoting them would put a raw
            // control code into the message.
            const bool printable = c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0);
            why = "character " + (printable ? "\"" + utf8(c) + "\" " : std::string()) + "(" +
                  codePointName(c) + ") is not one the inscription can cut; it takes " + acceptedSet();
            out.clear();
            return false;
        }
        out += c;
        i += extra + 1;
    }
    // Comes after the loop, so a character that is refused anywhere is reported ahead of the
    // length. An empty text passes.
    if (static_cast<int>(out.size()) > longestText) {
        why = "the text is " + std::to_string(out.size()) + " characters long; it takes at most " +
              std::to_string(longestText);
        out.clear();
        return false;
    }
    return true;
}

const char* InscriptionText::bodySymbol(int body) {
    assert(body >= 0 && body < 9 && "bodySymbol: body 0 (the Sun) to 8 (Neptune)");
    // Built on the first call and kept until the program ends, so the returned pointer stays valid
    // for callers that hold on to it.
    static const std::string symbols[9] = {utf8(bodySymbols[0]), utf8(bodySymbols[1]), utf8(bodySymbols[2]),
                                           utf8(bodySymbols[3]), utf8(bodySymbols[4]), utf8(bodySymbols[5]),
                                           utf8(bodySymbols[6]), utf8(bodySymbols[7]), utf8(bodySymbols[8])};
    return symbols[body].c_str();
}

std::string InscriptionText::suggestion(int year, int month, int day, const int bodies[3]) {
    assert(month >= 1 && month <= 12 && "suggestion: month 1 to 12");
    static const char* const roman[12] = {"I",   "II",   "III", "IV", "V",  "VI",
                                          "VII", "VIII", "IX",  "X",  "XI", "XII"};
    const std::string dot = utf8(0x00B7);
    // Month 7 picks roman[6], "VII". With bodies 3, 4 and 2, the header's example comes to 15
    // characters, well under longestText.
    std::string s = std::to_string(day) + dot + roman[month - 1] + dot + std::to_string(year) + " ";
    for (int k = 0; k < 3; ++k) s += bodySymbol(bodies[k]);
    return s;
}
