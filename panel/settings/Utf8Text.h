#pragma once
// The few things the panel does with UTF-8 text: count and cut it by characters, add a typed
// character, take the last one off, and turn it into the bytes the kit's bitmap font draws.
// Plain functions on strings; no drawing.

#include <cstddef>
#include <string>

namespace Utf8Text {

// The characters of valid UTF-8 text; a byte that starts no character counts as one.
std::size_t characterCount(const std::string& text);
// The text cut after its first `count` characters (whole characters only).
std::string firstCharacters(const std::string& text, std::size_t count);
// Appends the UTF-8 bytes of a code point; false (nothing appended) for a surrogate, or above
// U+10FFFF.
bool appendCharacter(std::string& text, unsigned codePoint);
// Removes the last character (all of its bytes); nothing when the text is empty.
void removeLastCharacter(std::string& text);
// The text valid UTF-8: every byte that starts or continues no character, and NUL, becomes
// U+FFFD.
std::string valid(const std::string& text);
// One byte per character for the bitmap font, which draws Latin-1 (32 to 126 and 160 to 255):
// each of those characters as its byte, every other one (and every byte that is not UTF-8) as
// '?'.
std::string bitmapForm(const std::string& text);

}  // namespace Utf8Text
